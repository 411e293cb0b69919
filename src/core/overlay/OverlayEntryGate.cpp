/*
 * Opens once the clamped duration has passed: with 0.6 s and a start at 10, input at 10.5 is
 * refused and at 10.7 allowed.
 */
#include "core/overlay/OverlayEntryGate.h"

#include "core/FiniteClamp.h"

OverlayEntryGate::OverlayEntryGate(Instant startedAt, Seconds duration)
    : startedAt(startedAt)
    , duration(finiteClamp(duration, minimumDuration, maximumDuration, minimumDuration)) {}

bool OverlayEntryGate::allowsInteraction(Instant at) const {
    return at - startedAt >= duration;
}
