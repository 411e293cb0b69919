/*
 * Turns elapsed seconds into a hue: 7 s gives 0.7 + 0.55 = 1.25 turns, whose fraction 0.25 is
 * returned.
 */
#include "core/photo/RainbowEdge.h"

#include <algorithm>
#include <cmath>

double RainbowEdge::hue(Seconds elapsed, bool reducedMotion) {
    constexpr double start = 0.55;
    if (reducedMotion || !std::isfinite(elapsed))
        return start;
    const double turns = std::max(elapsed, 0.0) / 10 + start;
    return turns - std::floor(turns);
}
