#include "core/overlay/OverlayEntryGate.h"

#include <algorithm>
#include <cmath>

OverlayEntryGate::OverlayEntryGate(Instant startedAt, Seconds duration)
    : startedAt(startedAt)
    , duration(std::isfinite(duration) ? std::clamp(duration, minimumDuration, maximumDuration)
                                       : minimumDuration) {}

bool OverlayEntryGate::allowsInteraction(Instant at) const {
    return at - startedAt >= duration;
}

bool OverlayEntryGate::allowsPointer(Instant at, bool onControl) const {
    return onControl || allowsInteraction(at);
}
