/*
 * Checks how CatPose::sample turns a clock time and the ages of four animations into a state and a
 * set of pose numbers, and how those numbers are used afterwards. One animation at a time shapes
 * the pose, while breathing depends on the clock alone. departing then blends a frozen pose into
 * the leaving one, and the transforms turn the numbers into movements of body parts. Angles are in
 * radians, and y grows downward.
 */
#include "core/cat/CatPose.h"

#include "NonFinite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

namespace {

// The members start out empty, so a case names just the animations that it runs and the others
// count as not started.
struct Ages {
    std::optional<double> entry, pet, stretch, leave;
};

CatPose sampleAt(double time, Ages ages, bool reducedMotion = false) {
    return CatPose::sample(time, ages.entry, ages.pet, ages.stretch, ages.leave, reducedMotion);
}

// Leaves out state and breath, which the callers check themselves because their rules differ.
void expectNumbers(const CatPose& pose, double headLift, double headTilt, double tailAngle,
                   double pawReach, double eyeOpen) {
    EXPECT_NEAR(pose.headLift, headLift, 1e-12);
    EXPECT_NEAR(pose.headTilt, headTilt, 1e-12);
    EXPECT_NEAR(pose.tailAngle, tailAngle, 1e-12);
    EXPECT_NEAR(pose.pawReach, pawReach, 1e-12);
    EXPECT_NEAR(pose.eyeOpen, eyeOpen, 1e-12);
}

} // namespace

TEST(CatPose, FirstRunningAnimationAloneShapesThePose) {
    // At a sixth of the way smoothstep gives 1/36 * (3 - 1/3) = 0.074, so 0.926 of the waking pose
    // is left: a head lift of 16 * 0.926 = 14.8.
    const double entryAtSixth = 1 - (1.0 / 36) * (3 - 2.0 / 6); // smoothstep at 0.1 / 0.6
    struct Case {
        const char* name;
        Ages ages;
        CatMotionState state;
        double headLift, headTilt, tailAngle, pawReach, eyeOpen;
    };
    // Leaving rises in a straight line over 0.55 s: at 0.3 the share is 0.545 and the head lift 14
    // * 0.545 = 7.6. It still holds its end pose at 0.6 but has given way by 0.7. Ages that are
    // negative, infinite or undefined count as not running, so the next animation takes over.
    const Case cases[] = {
        {"nothing runs", {}, CatMotionState::sleeping, 0, 0, 0, 0, 0},
        {"leave wins over entry",
         {.entry = 0.1, .leave = 0.3},
         CatMotionState::leaving,
         14 * (0.3 / 0.55),
         0,
         -0.12 * std::sin(std::numbers::pi * 0.3 / 0.55),
         0,
         0.3 / 0.55},
        {"leave holds its end pose before it finishes",
         {.leave = 0.6},
         CatMotionState::leaving,
         14,
         0,
         -0.12 * std::sin(std::numbers::pi),
         0,
         1},
        {"finished leave gives way to entry",
         {.entry = 0.1, .leave = 0.7},
         CatMotionState::entering,
         16 * entryAtSixth,
         -0.08 * entryAtSixth,
         0,
         0,
         entryAtSixth},
        {"negative leave gives way to stretch",
         {.stretch = 0.4, .leave = -0.01},
         CatMotionState::stretching,
         20,
         -0.1,
         -0.16,
         32,
         0.7},
        {"infinite leave gives way to petting",
         {.pet = 0.7, .leave = infinity},
         CatMotionState::petted,
         3,
         0.025 * std::sin(4.9),
         0.13 * std::sin(4.9),
         0,
         0},
        {"undefined ages run nothing",
         {.entry = undefined, .pet = undefined, .stretch = undefined, .leave = undefined},
         CatMotionState::sleeping,
         0,
         0,
         0,
         0,
         0},
        {"entry begins awake", {.entry = 0}, CatMotionState::entering, 16, -0.08, 0, 0, 1},
        {"entry halfway", {.entry = 0.3}, CatMotionState::entering, 8, -0.04, 0, 0, 0.5},
        {"finished entry gives way to petting",
         {.entry = 0.6, .pet = 0.7},
         CatMotionState::petted,
         3,
         0.025 * std::sin(4.9),
         0.13 * std::sin(4.9),
         0,
         0},
        {"stretch wins over petting",
         {.pet = 0.7, .stretch = 0.4},
         CatMotionState::stretching,
         20,
         -0.1,
         -0.16,
         32,
         0.7},
        {"finished stretch and petting sleep",
         {.pet = 1.4, .stretch = 0.8},
         CatMotionState::sleeping,
         0,
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CatPose pose = sampleAt(0, c.ages);
        EXPECT_EQ(pose.state, c.state);
        // The breath is 0 at time 0, which keeps it out of the numbers compared in this table.
        EXPECT_EQ(pose.breath, 0);
        expectNumbers(pose, c.headLift, c.headTilt, c.tailAngle, c.pawReach, c.eyeOpen);
    }
}

TEST(CatPose, BreathingFollowsTheClockAndStopsForAnUndefinedTime) {
    // Breathing is the same with and without a running animation, here 2.2 at a time of pi / 3.
    EXPECT_DOUBLE_EQ(sampleAt(std::numbers::pi / 3, {}).breath, 2.2);
    EXPECT_DOUBLE_EQ(sampleAt(std::numbers::pi / 3, {.stretch = 0.4}).breath, 2.2);
    // A time that is not finite stops just the breath. The stretch depends on its own age and
    // keeps its full reach.
    for (double time : {infinity, -infinity, undefined}) {
        const CatPose pose = sampleAt(time, {.stretch = 0.4});
        EXPECT_EQ(pose.breath, 0);
        EXPECT_EQ(pose.state, CatMotionState::stretching);
        EXPECT_DOUBLE_EQ(pose.pawReach, 32);
    }
}

TEST(CatPose, ReducedMotionFreezesEveryNumberButKeepsTheState) {
    const struct {
        Ages ages;
        CatMotionState state;
    } cases[] = {
        {{.pet = 0.5}, CatMotionState::petted},
        {{.stretch = 0.4}, CatMotionState::stretching},
        {{.entry = 0.1, .leave = 0.3}, CatMotionState::leaving},
        {{.entry = 0}, CatMotionState::entering},
        {{}, CatMotionState::sleeping},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toRaw(c.state).toStdString());
        // At this time the breath would be 2.2, and the stretch at 0.4 would reach 32, so the
        // zeros below come from reduced motion and not from the chosen moment.
        const CatPose pose = sampleAt(std::numbers::pi / 3, c.ages, true);
        EXPECT_EQ(pose.state, c.state);
        EXPECT_EQ(pose.breath, 0);
        // The eyes are frozen at 0 as well, even for an entry at age 0, which otherwise has them
        // fully open.
        expectNumbers(pose, 0, 0, 0, 0, 0);
    }
}

TEST(CatPose, DepartingBlendsFromTheFrozenPoseAndKeepsTheTargetState) {
    // Frozen and target differ in each field, so a value taken from the wrong pose or the wrong
    // field shows up.
    CatPose frozen;
    frozen.state = CatMotionState::stretching;
    frozen.breath = 2;
    frozen.headLift = 20;
    frozen.headTilt = -0.1;
    frozen.tailAngle = -0.16;
    frozen.pawReach = 32;
    frozen.eyeOpen = 0.7;
    CatPose target;
    target.state = CatMotionState::leaving;
    target.breath = -2;
    target.headLift = 10;
    target.headTilt = 0.3;
    target.tailAngle = 0.2;
    target.pawReach = 0;
    target.eyeOpen = 1;

    // The share is age / 0.55, limited to 0 through 1, so 0.275 is halfway: the head lift is 20 +
    // (10 - 20) * 0.5 = 15 and the reach 16. An undefined age stays at the frozen pose, while an
    // infinite one has arrived at the target.
    const struct {
        double age;
        double share; // of the way from the frozen pose to the target
    } cases[] = {{0, 0}, {0.275, 0.5}, {-1, 0}, {undefined, 0}, {0.55, 1}, {10, 1}, {infinity, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        const CatPose pose = target.departing(frozen, c.age, false);
        // The state is not blended: it is already the target's at age 0, while the numbers are
        // still those of the frozen pose.
        EXPECT_EQ(pose.state, CatMotionState::leaving);
        const auto expected = [&](double from, double to) { return from + (to - from) * c.share; };
        EXPECT_NEAR(pose.breath, expected(2, -2), 1e-12);
        expectNumbers(pose, expected(20, 10), expected(-0.1, 0.3), expected(-0.16, 0.2),
                      expected(32, 0), expected(0.7, 1));
    }

    // Reduced motion skips the blend and shows the target at once, although the age is halfway.
    const CatPose reduced = target.departing(frozen, 0.275, true);
    EXPECT_EQ(reduced.state, CatMotionState::leaving);
    EXPECT_EQ(reduced.breath, -2);
    expectNumbers(reduced, 10, 0.3, 0.2, 0, 1);
}

TEST(CatPose, TransformsMovePartsAboutTheirPivots) {
    // With all numbers at 0 no part may move, so the resting outlines can be used as they are.
    const CatPose rest;
    for (const QTransform& transform :
         {rest.bodyTransform(), rest.headTransform(), rest.tailTransform(),
          rest.frontPawTransform(), rest.backPawTransform()})
        EXPECT_TRUE(transform.isIdentity());

    CatPose pose;
    pose.breath = 2.2;
    pose.headTilt = -0.1;
    pose.headLift = 20;
    pose.tailAngle = 0.5;
    pose.pawReach = 10;
    const auto expectPoint = [](QPointF actual, QPointF expected) {
        EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
        EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    };
    // The body's bottom edge stays on y = 276 while its top (y = 112) rises by the breath.
    expectPoint(pose.bodyTransform().map(QPointF(300, 276)), {300, 276});
    expectPoint(pose.bodyTransform().map(QPointF(300, 112)), {300, 109.8});
    // The head turns about (173, 250), clockwise on screen for a positive angle, then rises.
    expectPoint(pose.headTransform().map(QPointF(173, 250)), {173, 230});
    // Ten to the right of the pivot, a tilt of -0.1 raises the point by about 1, and the lift adds
    // 20: it ends near (182.95, 229.0). Lifting before turning about the fixed pivot would also
    // shift it sideways.
    expectPoint(pose.headTransform().map(QPointF(183, 250)),
                {173 + 10 * std::cos(-0.1), 250 + 10 * std::sin(-0.1) - 20});
    // The tail's pivot must stay in place, or the tail would come off the body as it sways.
    expectPoint(pose.tailTransform().map(QPointF(441, 207)), {441, 207});
    // A positive angle moves this point down the screen, to about (449.8, 211.8).
    expectPoint(pose.tailTransform().map(QPointF(451, 207)),
                {441 + 10 * std::cos(0.5), 207 + 10 * std::sin(0.5)});
    expectPoint(pose.frontPawTransform().map(QPointF(200, 260)), {190, 260});
    // The back paw moves the other way and less far: a reach of 10 shifts it 3 to the right.
    expectPoint(pose.backPawTransform().map(QPointF(400, 260)), {403, 260});
}

// The states are written out by hand, so a new one is covered only once it is added to this list.
TEST(CatMotionState, RawTextsAreTheCaseNames) {
    for (CatMotionState state :
         {CatMotionState::entering, CatMotionState::sleeping, CatMotionState::petted,
          CatMotionState::stretching, CatMotionState::leaving})
        EXPECT_EQ(catMotionStateFromRaw(toRaw(state)), state);
    EXPECT_EQ(toRaw(CatMotionState::stretching), "stretching");
    EXPECT_EQ(catMotionStateFromRaw("Sleeping"), std::nullopt);
    EXPECT_EQ(catMotionStateFromRaw(""), std::nullopt);
}
