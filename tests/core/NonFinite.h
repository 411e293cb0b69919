#pragma once

#include <limits>

// Numbers no caller should pass but every timed or geometric input has to survive.
inline constexpr double undefined = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();
