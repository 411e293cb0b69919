#pragma once

#include "core/Instant.h"

// Holds pointer input on the animal back for a moment after the overlay appears, so that a
// click or stroke meant for the desktop does not land on the arriving animal. Controls answer
// at once.
struct OverlayEntryGate {
    Instant startedAt = 0;
    Seconds duration = minimumDuration; // always within 0.6...5

    static constexpr Seconds minimumDuration = 0.6;
    static constexpr Seconds maximumDuration = 5;

    // The duration is clamped to 0.6...5 s; a non-finite one becomes 0.6.
    OverlayEntryGate(Instant startedAt, Seconds duration);

    bool allowsInteraction(Instant at) const;
};
