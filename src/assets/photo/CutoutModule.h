#pragma once

#include "assets/photo/CutoutEngine.h"

// The cutout engine as a run-time module (dozel-cutout): OpenCV and its LAPACK are mapped only
// once a photo is cut out.
struct CutoutModule {
    static constexpr char moduleName[] = "dozel-cutout";
    static constexpr char entryPoint[] = "dozelCutoutModule";

    decltype(&CutoutEngine::foregroundMask) foregroundMask;
};
