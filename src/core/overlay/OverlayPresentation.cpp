#include "core/overlay/OverlayPresentation.h"

#include <algorithm>
#include <cmath>

namespace {

// Progress through a fade from an age: 0 before it and for an age that is not a number, 1
// from its end on.
double progress(double age) {
    if (!std::isfinite(age) || age < 0)
        return 0;
    return std::min(age / OverlayPresentation::fadeDuration, 1.0);
}

double easeOut(double progress) {
    return 1 - std::pow(1 - progress, 3);
}

} // namespace

OverlayPresentation::OverlayPresentation(std::optional<Seconds> entryAge,
                                         std::optional<Seconds> leaveAge, bool reducedMotion) {
    if (!leaveAge) {
        opacity = entryAge ? easeOut(progress(*entryAge)) : 1;
    } else {
        // The fade-in stops where it stood when the departure began.
        const double entered = entryAge ? easeOut(progress(*entryAge - *leaveAge)) : 1;
        const double left = progress(*leaveAge);
        opacity = entered * (1 - std::pow(left, 3));
    }
    offsetY = reducedMotion ? 0 : slideDistance * (1 - opacity);
}
