/*
 * Turns animation ages into the numbers of a pose, and those numbers into the transforms that
 * place each part. Sampling lets one running animation shape the pose, adds the breathing
 * whichever it was, and under reduced motion keeps nothing but the state. The departure blend
 * mixes the pose it is called on with an earlier one, number by number, so the transforms are
 * built from an already blended pose.
 */
#include "core/cat/CatPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The blend into the departure and the leave pose itself complete before the leave ends, so the
// last moments hold still.
constexpr Seconds departureSettle = 0.55;

bool runs(std::optional<Seconds> age, Seconds length) {
    return InstantMath::isRunning(age) && *age < length;
}

double square(double value) {
    return value * value;
}

} // namespace

CatPose CatPose::sample(double time, std::optional<Seconds> entryAge, std::optional<Seconds> petAge,
                        std::optional<Seconds> stretchAge, std::optional<Seconds> leaveAge,
                        bool reducedMotion) {
    using std::numbers::pi;
    CatPose pose;
    // A leave age of 0.7 or more fails this test, and the choice falls through to the other
    // animations or to the default sleeping pose.
    if (runs(leaveAge, leaveDuration)) {
        // t reaches 1 at 0.55 s and stays there, which holds the head at 14 points and the eyes
        // open while the tail, having swung out and back, is at rest.
        const double t = std::min(*leaveAge / departureSettle, 1.0);
        pose.state = CatMotionState::leaving;
        pose.headLift = 14 * t;
        pose.tailAngle = -0.12 * std::sin(pi * t);
        pose.eyeOpen = t;
    } else if (runs(entryAge, entryDuration)) {
        const double u = *entryAge / entryDuration;
        // Falls from 1 to 0 with no slope at either end, so the cat settles without a jerk. At 0.3
        // s both u and k are 0.5 and the head is 8 points up.
        const double k = 1 - u * u * (3 - 2 * u);
        pose.state = CatMotionState::entering;
        pose.headLift = 16 * k;
        pose.headTilt = -0.08 * k;
        pose.eyeOpen = k;
    } else if (runs(stretchAge, stretchDuration)) {
        // The squared sine is 0 at both ends and 1 in the middle: at 0.4 s the paw is out its full
        // 32 points.
        const double w = square(std::sin(pi * *stretchAge / stretchDuration));
        pose.state = CatMotionState::stretching;
        pose.headLift = 20 * w;
        pose.headTilt = -0.1 * w;
        pose.tailAngle = -0.16 * w;
        pose.pawReach = 32 * w;
        pose.eyeOpen = 0.7 * w;
    } else if (runs(petAge, petDuration)) {
        const double p = square(std::sin(pi * *petAge / petDuration));
        const double q = std::sin(7 * *petAge);
        pose.state = CatMotionState::petted;
        pose.headLift = 3 * p;
        pose.headTilt = 0.025 * q * p;
        pose.tailAngle = 0.13 * q * p;
    }
    // The sine of an infinite time is not a number and would spoil the body transform.
    pose.breath = std::isfinite(time) ? 2.2 * std::sin(1.5 * time) : 0;

    if (reducedMotion) {
        // Keep which animation runs; draw the cat still in its resting outline.
        CatPose still;
        still.state = pose.state;
        return still;
    }
    return pose;
}

CatPose CatPose::departing(const CatPose& from, Seconds age, bool reducedMotion) const {
    if (reducedMotion)
        return *this;
    double r = age / departureSettle;
    // An undefined ratio fails both range comparisons, so it needs its own test to count as 0.
    if (std::isnan(r) || r < 0)
        r = 0;
    else if (r > 1)
        r = 1;
    const double e = r * r * (3 - 2 * r);
    const auto blend = [e](double start, double end) { return start + (end - start) * e; };

    CatPose blended = *this;
    blended.breath = blend(from.breath, breath);
    blended.headLift = blend(from.headLift, headLift);
    blended.headTilt = blend(from.headTilt, headTilt);
    blended.tailAngle = blend(from.tailAngle, tailAngle);
    blended.pawReach = blend(from.pawReach, pawReach);
    blended.eyeOpen = blend(from.eyeOpen, eyeOpen);
    return blended;
}

QTransform CatPose::bodyTransform() const {
    // A point 164 above the fixed edge, at y = 112, rises by exactly the breath.
    const double m = 1 + breath / 164;
    return QTransform(1, 0, 0, m, 0, 276 * (1 - m));
}

QTransform CatPose::headTransform() const {
    const double c = std::cos(headTilt);
    const double s = std::sin(headTilt);
    // The translation terms keep the pivot in place under the rotation. The lift is subtracted
    // afterwards, so it goes straight up whatever the tilt.
    return QTransform(c, s, -s, c, 173 * (1 - c) + 250 * s, 250 * (1 - c) - 173 * s - headLift);
}

QTransform CatPose::tailTransform() const {
    const double c = std::cos(tailAngle);
    const double s = std::sin(tailAngle);
    return QTransform(c, s, -s, c, 441 * (1 - c) + 207 * s, 207 * (1 - c) - 441 * s);
}

QTransform CatPose::frontPawTransform() const {
    return QTransform::fromTranslate(-pawReach, 0);
}

QTransform CatPose::backPawTransform() const {
    return QTransform::fromTranslate(0.3 * pawReach, 0);
}
