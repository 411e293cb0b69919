#pragma once

#include "core/Instant.h"
#include "core/cat/CatMotionState.h"

#include <QTransform>

#include <optional>

// The drawn cat at one instant: a handful of numbers computed from the clock and the ages of the
// short animations. Drawing and hit testing use the same pose, so they agree for an instant.
// Coordinates are art-space points (600 x 330, y down), angles radians.
struct CatPose {
    CatMotionState state = CatMotionState::sleeping;
    double breath = 0;    // points by which the top of the body rises
    double headLift = 0;  // points by which the head is raised (towards smaller y)
    double headTilt = 0;  // head rotation about the head pivot
    double tailAngle = 0; // tail rotation about the tail root
    double pawReach = 0;  // points by which the front paw reaches towards smaller x
    double eyeOpen = 0;   // 0 closed, 1 fully open

    // Lengths of the four animations; an age at or beyond its length means it has finished.
    static constexpr Seconds leaveDuration = 0.7;
    static constexpr Seconds entryDuration = 0.6;
    static constexpr Seconds stretchDuration = 0.8;
    static constexpr Seconds petDuration = 1.4;

    // `time` is seconds since the 2001 reference date (phases the breathing); each age is the
    // time since that animation began, absent when it never did. The first running animation in
    // the order leave, entry, stretch, petting alone shapes the pose. With reduced motion the
    // state is chosen the same way but every number is 0.
    static CatPose sample(double time, std::optional<Seconds> entryAge,
                          std::optional<Seconds> petAge, std::optional<Seconds> stretchAge,
                          std::optional<Seconds> leaveAge, bool reducedMotion);

    // Blends from the pose frozen when the departure began (`from`) towards this pose over the
    // first 0.55 s of the departure; the state is always this pose's.
    CatPose departing(const CatPose& from, Seconds age, bool reducedMotion) const;

    // The part transforms of the art space; the default pose gives the identity for all five.
    QTransform bodyTransform() const;     // vertical scale about the body's bottom edge, y = 276
    QTransform headTransform() const;     // tilt about (173, 250), then lift
    QTransform tailTransform() const;     // rotation about the tail root (441, 207)
    QTransform frontPawTransform() const; // slides by -pawReach in x
    QTransform backPawTransform() const;  // slides by +0.3 pawReach in x

    bool operator==(const CatPose&) const = default;
};
