#pragma once

#include <cmath>
#include <optional>

// Wall-clock instants are seconds since the Unix epoch; durations and ages are seconds.
// Every timed operation takes the current instant from its caller, so nothing here reads a clock.
using Instant = double;
using Seconds = double;

namespace InstantMath {

// Periodic motion (breathing, floating) is phased from 1 January 2001, 00:00 UTC, so the same
// instant draws the same picture everywhere.
inline constexpr double referenceEpochOffset = 978307200.0;

inline double referenceSeconds(Instant instant) {
    return instant - referenceEpochOffset;
}

// The age of an animation that started at `start`, as seen at `now`; absent when it never began.
inline std::optional<Seconds> age(std::optional<Instant> start, Instant now) {
    if (!start)
        return std::nullopt;
    return now - *start;
}

// An absent, negative or non-finite age means the animation is not running.
inline bool isRunning(std::optional<Seconds> age) {
    return age && std::isfinite(*age) && *age >= 0;
}

} // namespace InstantMath
