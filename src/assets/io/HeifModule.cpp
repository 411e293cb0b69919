/*
 * Hands the loader a static table of the HEIF decoder's functions.
 */
#include "assets/io/HeifModule.h"

#include "assets/io/RuntimeModule.h"

DOZEL_MODULE_ENTRY(HeifModule) dozelHeifModule() {
    static constexpr HeifModule module{&HeifDecoder::pixelSize, &HeifDecoder::decode};
    return &module;
}
