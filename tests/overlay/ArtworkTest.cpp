// The drawn cat's and the animal artwork's rules: which pose and instant a frame takes, which
// branch is drawn, and when their schedules run.

#include "OverlayTestSupport.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/CatArtwork.h"
#include "overlay/MotionEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace ModelTest;

// Checks the picture decisions as plain values first: a static frameAt turns fields, an instant
// and a reduced-motion flag into a frame, so the pose, hue or branch can be compared without
// painting. Tests with live widgets then ask isScheduleRunning() while visibility, fields and the
// motion setting change. Artwork that depends on the chosen animal reads it from the Harness
// model, whose clock the test moves by hand. The reduced-motion setting sits in the shared
// MotionEnvironment, so tests with live widgets open a Scope with a known value before they rely
// on it.
constexpr Instant someInstant = 1'000'000'123.25;

// Both frames must carry the given pose unchanged, although an entry stamp is set too; the
// one-second gap between them may show in the time alone.
TEST(CatArtwork, AFixedPoseIsDrawnExactlyAndOnlyTheTextStillMoves) {
    CatPose stretched;
    stretched.state = CatMotionState::stretching;
    stretched.pawReach = 20;
    stretched.eyeOpen = 0.7;
    CatArtworkFields fields;
    fields.animated = true;
    fields.fixedPose = stretched;
    // An entry begun 0.1 before the sampled instant would still be under way, so equal poses show
    // that the fixed pose wins over the stamps.
    fields.entryStarted = someInstant - 0.1;
    const CatArtwork::Frame a = CatArtwork::frameAt(fields, someInstant, false);
    const CatArtwork::Frame b = CatArtwork::frameAt(fields, someInstant + 1, false);
    EXPECT_EQ(a.pose, stretched);
    EXPECT_EQ(b.pose, stretched);
    EXPECT_NE(a.time, b.time) << "animated, the letters keep bobbing";
}

// The reduced-motion argument is false here, so the stillness has to come from animated being
// false.
TEST(CatArtwork, AStillIsSampledWithReducedMotionAtTimeZero) {
    CatArtworkFields fields;
    fields.animated = false;
    fields.wiggleStarted = someInstant - 0.3;
    const CatArtwork::Frame frame = CatArtwork::frameAt(fields, someInstant, false);
    EXPECT_EQ(frame.time, 0);
    // The wiggle stamp still picks the state, while paw reach and breath stay at 0: a still shows
    // which state it is, not how far the movement has come.
    EXPECT_EQ(frame.pose.state, CatMotionState::stretching);
    EXPECT_EQ(frame.pose.pawReach, 0);
    EXPECT_EQ(frame.pose.breath, 0);
}

// A departure pose may be set before the cat leaves, and it must have no effect until leaveStarted
// is stamped.
TEST(CatArtwork, TheDeparturePoseBlendsOnlyWhileLeaving) {
    CatPose lifted;
    lifted.headLift = 30;
    CatArtworkFields fields;
    fields.animated = true;
    fields.departurePose = lifted;
    const CatArtwork::Frame asleep = CatArtwork::frameAt(fields, someInstant, false);
    EXPECT_EQ(asleep.pose.headLift, 0) << "no leave stamp: nothing to blend";

    // Only 0.05 into the leave, most of the frozen lift of 30 must remain; a jump to the leaving
    // pose's own lift would fail the bound of 20.
    fields.leaveStarted = someInstant - 0.05;
    const CatArtwork::Frame leaving = CatArtwork::frameAt(fields, someInstant, false);
    EXPECT_EQ(leaving.pose.state, CatMotionState::leaving);
    EXPECT_GT(leaving.pose.headLift, 20) << "still close to the frozen pose";
}

TEST(CatArtwork, TheScheduleRunsOnlyWhileVisibleAnimatedAndNotReduced) {
    CatArtworkFields fields;
    fields.animated = true;
    // Fixes the shared setting before the widget exists, so the result does not hang on the
    // machine's own preference.
    MotionEnvironment::Scope motion(false);
    CatArtwork cat(fields);
    EXPECT_FALSE(cat.isScheduleRunning());
    cat.show();
    EXPECT_TRUE(cat.isScheduleRunning());
    // Changes the environment and not the fields: a cat that is already shown has to notice by
    // itself.
    MotionEnvironment::shared().setReduceMotion(true);
    EXPECT_FALSE(cat.isScheduleRunning());
    MotionEnvironment::shared().setReduceMotion(false);
    EXPECT_TRUE(cat.isScheduleRunning());
    cat.hide();
    EXPECT_FALSE(cat.isScheduleRunning());
    // Showing it again brings back a running schedule, so the stop expected below is due to
    // setFields and not to the earlier hide.
    cat.show();
    fields.animated = false;
    cat.setFields(fields);
    EXPECT_FALSE(cat.isScheduleRunning());
}

// Closed eyes have lids only: the pupils appear above an opening of 0.25.
TEST(CatArtwork, PupilsShowOnlyAboveAQuarterOpen) {
    // Renders one cat with the given eye opening and answers the red channel of a single pixel:
    // high on the light muzzle, low on dark ink.
    const auto pupilInk = [](double eyeOpen) {
        CatArtworkFields fields;
        CatPose pose;
        pose.state = CatMotionState::entering; // no sleep letters
        pose.eyeOpen = eyeOpen;
        fields.fixedPose = pose;
        CatArtwork cat(fields);
        const QImage image = OverlayTest::render(cat, QSize(600, 330));
        // The centre of the left pupil, above the lid's curve at a quarter open.
        return qRed(image.pixel(140, 207));
    };
    // Exactly 0.25 still counts as closed; the pupil needs an opening above it.
    EXPECT_GT(pupilInk(0.25), 200) << "the muzzle's cream shows, no ink";
    EXPECT_LT(pupilInk(1), 60) << "the ink of the pupil";
}

// Fields as a host fills them that fixes the instant and the motion setting itself. A set
// fixedReducedMotion outranks the flag passed to frameAt, as the rainbow test shows.
AnimalArtworkFields hostFields(Instant at) {
    AnimalArtworkFields fields;
    fields.animated = true;
    fields.sampledDate = at;
    fields.fixedReducedMotion = false;
    return fields;
}

// The steps build on one another: the default is a pack, an import switches to the photo, and
// choosing the drawn cat wins although a photo was imported before.
TEST(AnimalArtwork, DrawsThePackThePhotoOrTheDrawnCat) {
    Harness h;
    const Instant at = h.clock->now();
    EXPECT_TRUE(std::holds_alternative<AnimalFrame::PackImage>(
        AnimalArtwork::frameAt(*h.model, hostFields(at), at, false).content));

    h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
    EXPECT_TRUE(std::holds_alternative<AnimalFrame::PhotoImage>(
        AnimalArtwork::frameAt(*h.model, hostFields(at), at, false).content));

    h.model->selectBuiltinCat(BuiltinCat::drawn);
    EXPECT_TRUE(std::holds_alternative<CatArtwork::Frame>(
        AnimalArtwork::frameAt(*h.model, hostFields(at), at, false).content));
}

TEST(AnimalArtwork, ACloseUpFillsTheStageWithTheClipsVisiblePixels) {
    Harness h;
    const Instant at = h.clock->now();
    AnimalArtworkFields fields = hostFields(at);
    const auto canvas = std::get<AnimalFrame::PackImage>(
        AnimalArtwork::frameAt(*h.model, fields, at, false).content);
    fields.closeUpAnimal = true;
    const auto closeUp = std::get<AnimalFrame::PackImage>(
        AnimalArtwork::frameAt(*h.model, fields, at, false).content);
    // Without the close-up the whole canvas stays within the 600 by 330 stage; the extra 0.001
    // allows for rounding.
    EXPECT_LE(canvas.rect.height(), 330.001);
    EXPECT_LE(canvas.rect.width(), 600.001);
    // The clip's visible pixels fitted into the 528 by 290.4 stage.
    const bool fitsOneSide = std::abs(closeUp.visible.width() - 528) < 1.5 ||
                             std::abs(closeUp.visible.height() - 290.4) < 1.5;
    // The fit keeps the proportions, so one side reaching its limit is enough. The limits are 88
    // percent of the stage: 0.88 × 600 = 528 and 0.88 × 330 = 290.4.
    EXPECT_TRUE(fitsOneSide) << closeUp.visible.width() << " x " << closeUp.visible.height();
    // 300 and 165 are half of 600 and 330: it is the visible pixels that are centred, not the
    // clip's canvas with its empty margins.
    EXPECT_NEAR(closeUp.visible.center().x(), 300, 1);
    EXPECT_NEAR(closeUp.visible.center().y(), 165, 1);
}

TEST(AnimalArtwork, TheHostsInstantFreezesPackAndPhotoButNotTheCatsSchedule) {
    Harness h;
    const Instant at = h.clock->now();
    AnimalArtwork pack(h.model.get(), hostFields(at));
    pack.show();
    EXPECT_FALSE(pack.isScheduleRunning()) << "a sampled date pauses the pack";
    pack.setSampledDate(std::nullopt);
    EXPECT_TRUE(pack.isScheduleRunning());

    h.model->selectBuiltinCat(BuiltinCat::drawn);
    // The same widget now draws the cat, because the branch follows the model's choice; the
    // sampled date that paused the pack no longer stops the schedule.
    pack.setSampledDate(at);
    EXPECT_TRUE(pack.isScheduleRunning()) << "the drawn cat keeps its own schedule";
    // The environment stops the schedule even though the host's fields still say
    // fixedReducedMotion is false.
    MotionEnvironment::Scope reduced(true);
    EXPECT_FALSE(pack.isScheduleRunning());
}

// The setting is read from the environment while the view is shown: no host rebuilds it.
TEST(AnimalArtwork, AShownArtworkFollowsTheEnvironmentsReduceMotionLive) {
    Harness h;
    MotionEnvironment::Scope motion(false);
    // fixedReducedMotion is left alone here, so the view has to take the setting from the
    // environment.
    AnimalArtworkFields fields;
    fields.animated = true;
    AnimalArtwork pack(h.model.get(), fields);
    pack.show();
    ASSERT_TRUE(pack.isScheduleRunning());
    MotionEnvironment::shared().setReduceMotion(true);
    EXPECT_TRUE(pack.reduceMotion());
    EXPECT_FALSE(pack.isScheduleRunning());
    MotionEnvironment::shared().setReduceMotion(false);
    EXPECT_TRUE(pack.isScheduleRunning());

    // A view made while motion is reduced starts still.
    MotionEnvironment::shared().setReduceMotion(true);
    AnimalArtwork later(h.model.get(), fields);
    later.show();
    EXPECT_FALSE(later.isScheduleRunning());
}

TEST(AnimalArtwork, TheRainbowHoldsItsHueWithReducedMotion) {
    Harness h;
    h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
    h.model->setRainbowOutline(true);
    h.model->callCat();
    // The hue moves with time, so the clock is set to a known distance from the call: after 4
    // seconds it is 0.95, which is 0.4 past the held value of 0.55.
    h.clock->advance(4);
    const Instant at = h.clock->now();
    AnimalArtworkFields fields = hostFields(at);
    auto photo = std::get<AnimalFrame::PhotoImage>(
        AnimalArtwork::frameAt(*h.model, fields, at, false).content);
    ASSERT_TRUE(photo.outline);
    EXPECT_NEAR(photo.hue, 0.95, 1e-9);
    // The outline surrounds the photo, so its rectangle has to reach further left.
    EXPECT_LT(photo.outlineRect.left(), photo.rect.left());

    // The argument to frameAt stays false; the field alone must hold the hue.
    fields.fixedReducedMotion = true;
    photo = std::get<AnimalFrame::PhotoImage>(
        AnimalArtwork::frameAt(*h.model, fields, at, false).content);
    EXPECT_DOUBLE_EQ(photo.hue, 0.55);
}

TEST(AnimalArtwork, APurringPackShowsThePurrAtTheTopCentre) {
    Harness h;
    h.model->callCat();
    h.clock->advance(2);
    h.purrNow();
    const Instant at = h.clock->now();
    const AnimalFrame frame = AnimalArtwork::frameAt(*h.model, hostFields(at), at, false);
    EXPECT_TRUE(frame.purrText);
    // The frame's bounds have to take in the purr text as well as the animal.
    EXPECT_TRUE(frame.bounds().contains(AnimalFrame::purrCentre));
}

} // namespace
