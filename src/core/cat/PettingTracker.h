#pragma once

#include "core/Instant.h"

#include <cstdint>
#include <optional>

// Decides, from successive pointer samples over the animal, when a run of strokes deserves a
// purr. It only measures travel, in whatever units the caller passes (the model passes art-space
// points, so the thresholds do not depend on the display). It reads no clock: every sample
// carries its own time.
class PettingTracker {
public:
    static constexpr Seconds largestGap = 0.35;       // longer gaps between samples restart
    static constexpr double largestSpeed = 1400;      // faster jumps (units per second) restart
    static constexpr double smallestMove = 2;         // shorter moves do not count
    static constexpr double travelForPurr = 28;       // counted travel a purr needs
    static constexpr std::int64_t strokesForPurr = 2; // counted moves a purr needs
    static constexpr Seconds purrSpacing = 0.65;      // least time between two purrs

    // Feeds one pointer sample; true exactly when a purr should start now.
    bool sample(double x, double y, bool inside, Instant at);

    // Forgets the current run but not the last purr, so purrs stay spaced across a reset.
    void reset();

private:
    struct Sample {
        double x;
        double y;
        Instant time;
    };

    void restartRun();

    std::optional<Sample> previous;
    double distance = 0;
    std::int64_t strokes = 0;
    std::optional<Instant> lastPurr;
    std::optional<Instant> lastMotion;
};
