#pragma once

#include "core/Instant.h"

// The instant the screen overlay draws and hit-tests, with the reduce-motion setting of that
// moment, so drawing and pointer tests share one instant.
struct ScreenPresentationSnapshot {
    Instant date = 0;
    bool reducedMotion = false;

    bool operator==(const ScreenPresentationSnapshot&) const = default;
};
