/*
 * Hands out the engine's mask function through a constant table.
 */
#include "assets/photo/CutoutModule.h"

#include "assets/io/RuntimeModule.h"

DOZEL_MODULE_ENTRY(CutoutModule) dozelCutoutModule() {
    // Static, so the returned pointer outlives the call.
    static constexpr CutoutModule module{&CutoutEngine::foregroundMask};
    return &module;
}
