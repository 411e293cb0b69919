#pragma once

#include "core/Instant.h"

#include <optional>

// How far the overlay's animal has faded and slid in or out: an ease-out fade-in over 0.55 s
// after the overlay appears and an ease-in fade-out over 0.55 s when the departure begins,
// starting from wherever the fade-in stood.
struct OverlayPresentation {
    double opacity = 1; // 0 to 1
    double offsetY = 0; // points the animal is moved down while not fully shown

    static constexpr Seconds fadeDuration = 0.55;
    static constexpr double slideDistance = 35;

    // The ages are the seconds since the overlay appeared and since the departure began.
    // Reduced motion keeps the fade and drops the slide.
    OverlayPresentation(std::optional<Seconds> entryAge, std::optional<Seconds> leaveAge,
                        bool reducedMotion);
};
