// The values the screen overlay derives once per redraw: which instant it draws, whether motion
// is reduced, how the animal fades, and the texts and sizes of the card and the plate.

#include "overlay/ScreenOverlayFrame.h"

#include "OverlayTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelTest;

// Shared by the tests below, and const so that none can change the geometry for another.
const ScreenOverlayLayout desktop(QRectF(0, 0, 1440, 850));

// With no request given, the defaults apply, so a test sets only the fields it is about.
ScreenOverlayFrame frameOf(const DozelModel& model, ScreenOverlayFrame::Request request = {}) {
    return ScreenOverlayFrame::make(model, desktop, request);
}

// Builds up the sources of the instant one by one, from weakest to strongest. The snapshot is
// still set when the review date is added, so the last check proves that the review date wins over
// it.
TEST(ScreenOverlayFrame, DrawsTheReviewDateElseTheSnapshotElseNow) {
    Harness h;
    h.model->callCat();
    const Instant now = h.model->now();
    EXPECT_EQ(frameOf(*h.model).instant, now);

    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{now + 2, true});
    EXPECT_EQ(frameOf(*h.model).instant, now + 2);
    EXPECT_TRUE(frameOf(*h.model).reduced) << "the snapshot's flag, not the environment's";

    ScreenOverlayFrame::Request review;
    review.reviewDate = now + 7;
    EXPECT_EQ(frameOf(*h.model, review).instant, now + 7);
}

// Each step overrides the one before. The request's flag turns reduction on, a snapshot saying
// false turns it off again, and the review flag beats the snapshot.
TEST(ScreenOverlayFrame, ReducedMotionComesFromTheRequestTheSnapshotOrTheSystem) {
    Harness h;
    h.model->callCat();
    ScreenOverlayFrame::Request request;
    EXPECT_FALSE(frameOf(*h.model, request).reduced);
    request.reduceMotion = true;
    EXPECT_TRUE(frameOf(*h.model, request).reduced);

    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.model->now(), false});
    EXPECT_FALSE(frameOf(*h.model, request).reduced) << "the snapshot's flag wins";
    request.reviewReducedMotion = true;
    EXPECT_TRUE(frameOf(*h.model, request).reduced);
    // Clearing the request drops both flags, and the snapshot still says false, so the reduction
    // can only come from the picture not being animated.
    request = {};
    request.animated = false;
    EXPECT_TRUE(frameOf(*h.model, request).reduced);
}

// The dismissal comes 0.1 seconds after the presentation, so the stamps alone would put an
// animated card in the middle of a fade. A still picture must ignore them.
TEST(ScreenOverlayFrame, AStillPictureIsFullyShownWhateverTheStamps) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.model->now());
    h.clock->advance(0.1);
    h.model->dismiss();
    ScreenOverlayFrame::Request still;
    still.animated = false;
    const ScreenOverlayFrame frame = frameOf(*h.model, still);
    EXPECT_EQ(frame.presentation.opacity, 1);
    EXPECT_EQ(frame.presentation.offsetY, 0);
    EXPECT_FALSE(frame.artworkFields.animated);
}

TEST(ScreenOverlayFrame, CountdownAndLabelSizesFollowTheirRectangles) {
    // Both sizes are 0.54 of the rectangle's height: 100 gives 54 and 40 gives 21.6.
    EXPECT_DOUBLE_EQ(ScreenOverlayFrame::countdownFontSize(QRectF(0, 0, 190, 100), 5), 54);
    EXPECT_NEAR(ScreenOverlayFrame::countdownFontSize(QRectF(0, 0, 100, 40), 5), 21.6, 1e-9);
    // A text of no characters must still give a size above zero, since Qt accepts no font of size
    // 0.
    EXPECT_GT(ScreenOverlayFrame::countdownFontSize(QRectF(0, 0, 100, 40), 0), 0);
    EXPECT_DOUBLE_EQ(ScreenOverlayFrame::dismissalFontSize(QRectF(0, 0, 120, 40)), 13);
    // At 20 high the size is 0.38 of the height, 7.6. The same share of 40 would be 15.2, but 13
    // is expected above, so the label does not keep growing with its plate.
    EXPECT_NEAR(ScreenOverlayFrame::dismissalFontSize(QRectF(0, 0, 120, 20)), 7.6, 1e-9);
}

TEST(ScreenOverlayFrame, TextsFollowThePhase) {
    Harness h;
    h.model->callCat();
    ScreenOverlayFrame frame = frameOf(*h.model);
    EXPECT_TRUE(frame.interactive);
    EXPECT_EQ(frame.dismissalLabel, "End break");
    EXPECT_EQ(frame.dismissalHelp, "The cat leaves and ends this break");
    EXPECT_EQ(frame.countdownText, h.model->countdown());
    EXPECT_EQ(frame.countdownAccessibleText, h.model->countdown() + " left in break");

    h.model->dismiss();
    // A frame holds values derived once, so it has to be made again to see the new phase.
    frame = frameOf(*h.model);
    EXPECT_FALSE(frame.interactive);
    EXPECT_EQ(frame.dismissalLabel, "Leaving");
    EXPECT_EQ(frame.dismissalHelp, "The cat is leaving, hold on");
    EXPECT_EQ(frame.countdownText, QStringLiteral("…"));
    EXPECT_EQ(frame.countdownAccessibleText, h.model->countdown() + " left in break");
    // The size follows the length of the countdown, not of the single ellipsis shown, so the type
    // does not jump when the cat starts to leave.
    EXPECT_EQ(frame.countdownSize, ScreenOverlayFrame::countdownFontSize(
                                       desktop.countdown, h.model->countdown().size()));

    Harness complete;
    SessionSettings settings = complete.model->settings();
    settings.completeBreak = true;
    complete.model->setSettings(settings);
    complete.model->callCat();
    frame = frameOf(*complete.model);
    // The cat has not been dismissed here; the complete break alone takes the plate's
    // interactivity away.
    EXPECT_FALSE(frame.interactive);
    EXPECT_EQ(frame.dismissalLabel, "On a break");
    EXPECT_EQ(frame.dismissalHelp, "Full break; stop or quit from the tray icon");
    // Where no tray shows our icon, the settings window is the way in.
    ScreenOverlayFrame::Request noTray;
    noTray.trayAvailable = false;
    frame = frameOf(*complete.model, noTray);
    EXPECT_EQ(frame.dismissalHelp, "Full break; stop or quit from the settings window");
}

// How the animal fades in and out depends on whether a pack plays its own entry and departure.
TEST(ScreenOverlayFrame, PresentationFadesOnlyWhereNoClipShowsTheMotion) {
    struct Row {
        const char* name;
        bool pack;
        int leaveFrames;
        bool leaving;
        bool reduced;
        bool fades;
    };
    // A fade is expected without a pack, under reduced motion, or when a pack leaves with 0 leave
    // frames. Otherwise the pack's own clip shows the motion and the opacity stays at 1.
    const Row rows[] = {
        {"drawn cat entering", false, 0, false, false, true},
        {"drawn cat leaving", false, 0, true, false, true},
        {"pack entering", true, 3, false, false, false},
        {"pack entering, reduced", true, 3, false, true, true},
        {"pack leaving with a leave clip", true, 3, true, false, false},
        {"pack leaving with a leave clip, reduced", true, 3, true, true, true},
        {"pack leaving without a leave clip", true, 0, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        if (row.pack) {
            PackSpec spec;
            spec.leaveFrames = row.leaveFrames;
            h.model->importAnimationPack(makePack(h.path("packs"), spec));
            ASSERT_TRUE(h.model->animationPack());
        } else {
            h.model->selectBuiltinCat(BuiltinCat::drawn);
        }
        h.model->callCat();
        h.model->setOverlayPresentedAt(h.model->now());
        // An entering animal is caught 0.2 seconds after its presentation, inside the fade. A
        // leaving one first gets a full second, so that its entry is over and a lowered opacity
        // can only come from the departure 0.2 seconds earlier.
        h.clock->advance(row.leaving ? 1 : 0.2);
        if (row.leaving) {
            h.model->dismiss();
            h.clock->advance(0.2);
        }
        h.model->tick();
        ScreenOverlayFrame::Request request;
        request.reduceMotion = row.reduced;
        const ScreenOverlayFrame frame = frameOf(*h.model, request);
        EXPECT_EQ(frame.presentation.opacity < 1, row.fades);
        // Reduced motion may change the opacity but must never move the animal.
        if (row.reduced) {
            EXPECT_EQ(frame.presentation.offsetY, 0);
        }
    }
}

TEST(ScreenOverlayFrame, OnlyAPhotoMovesWithItsOwnEffectAndOnlyTheCatHasAFixedPose) {
    Harness h;
    h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
    h.model->selectPhotoEffect(PhotoEffect::roam);
    h.model->callCat();
    ScreenOverlayFrame frame = frameOf(*h.model);
    EXPECT_EQ(frame.effect, PhotoEffect::roam);
    EXPECT_FALSE(frame.artworkFields.fixedCatPose);
    // The artwork has to be sampled at the frame's own instant, or the animal would be drawn at
    // another moment than the rest of the overlay.
    EXPECT_EQ(frame.artworkFields.sampledDate, frame.instant);

    Harness cat;
    cat.model->selectBuiltinCat(BuiltinCat::drawn);
    cat.model->callCat();
    frame = frameOf(*cat.model);
    EXPECT_EQ(frame.effect, PhotoEffect::breathe);
    // ASSERT rather than EXPECT, because the next line dereferences the pose. It must equal the
    // model's pose at the same instant, so that picture and model agree.
    ASSERT_TRUE(frame.artworkFields.fixedCatPose);
    EXPECT_EQ(*frame.artworkFields.fixedCatPose, cat.model->catPose(frame.instant, false));

    // A new harness already shows an animation pack, so nothing is selected here. Like the cat, it
    // reports breathe rather than a moving effect.
    Harness pack;
    frame = frameOf(*pack.model);
    EXPECT_EQ(frame.effect, PhotoEffect::breathe);
}

} // namespace
