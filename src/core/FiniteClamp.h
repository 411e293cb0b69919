#pragma once

#include <algorithm>
#include <cmath>

// `value` held within lower...upper, or `fallback` when it is not a finite number (std::clamp
// alone would let a NaN through and turn an infinity into a bound).
inline double finiteClamp(double value, double lower, double upper, double fallback) {
    return std::isfinite(value) ? std::clamp(value, lower, upper) : fallback;
}
