// The screen overlay's clicks, help text and repaint regions.

#include "overlay/ScreenOverlayView.h"

#include "OverlayTestSupport.h"
#include "overlay/ArtSpace.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelTest;
using OverlayTest::click;

const ScreenOverlayLayout display(QRectF(0, 0, 1920, 1080));

void startBreak(Harness& h, bool completeBreak = false) {
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    SessionSettings settings = h.model->settings();
    settings.completeBreak = completeBreak;
    h.model->setSettings(settings);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    h.clock->advance(3);
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
}

TEST(ScreenOverlayView, AClickOnTheAnimalWigglesAndOneOnThePlateEndsTheBreak) {
    Harness h;
    startBreak(h);
    ScreenOverlayView view(h.model.get(), display);
    click(view, view.frame().animalCanvas().center());
    EXPECT_TRUE(h.model->wiggleStarted());

    click(view, QPointF(5, 1075)); // outside every layer
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::resting);

    click(view, display.dismiss.center());
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::leaving);
}

TEST(ScreenOverlayView, InACompleteBreakThePlateIsNoButton) {
    Harness h;
    startBreak(h, true);
    ScreenOverlayView view(h.model.get(), display);
    click(view, display.dismiss.center());
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::resting);
    EXPECT_EQ(view.dismissalLabel(), "On a break");
    EXPECT_EQ(view.dismissalHelp(), "Full break; stop or quit from the tray icon");
}

TEST(ScreenOverlayView, FollowsTheSnapshotAndRepaintsOnlyWhatMoved) {
    Harness h;
    startBreak(h);
    h.clock->advance(10);
    h.model->tick();
    ScreenOverlayView view(h.model.get(), display);
    const Instant at = h.clock->now();
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{at, false});
    const ScreenOverlayFrame before = view.frame();
    EXPECT_EQ(before.instant, at);

    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{at + 0.033, false});
    const ScreenOverlayFrame after = view.frame();
    EXPECT_EQ(after.instant, at + 0.033);

    const QRegion breathing = view.changedRegion(before, after);
    qint64 area = 0;
    for (const QRect& rect : breathing)
        area += qint64(rect.width()) * rect.height();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 1920 * 1080 / 10) << "a breath is a thin band, not the panel";
    EXPECT_FALSE(breathing.intersects(display.countdown.toAlignedRect()));
    EXPECT_FALSE(breathing.intersects(display.dismiss.toAlignedRect()));

    // A second later the countdown's text changes: its card is repainted too.
    h.clock->advance(1);
    h.model->tick();
    EXPECT_TRUE(
        view.changedRegion(after, view.frame()).intersects(display.countdown.toAlignedRect()));
}

TEST(ScreenOverlayView, EnteringFadesTheWholeAnimalAndNothingElse) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    ScreenOverlayView view(h.model.get(), display);
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now() + 0.1, false});
    const ScreenOverlayFrame before = view.frame();
    h.model->setScreenPresentationSnapshot(
        ScreenPresentationSnapshot{h.clock->now() + 0.133, false});
    const QRegion region = view.changedRegion(before, view.frame());
    const QRectF cat =
        ArtSpace::into(view.frame().animalCanvas()).mapRect(view.frame().animal.bounds());
    EXPECT_TRUE(region.contains(cat.center().toPoint()));
    EXPECT_FALSE(region.intersects(display.dismiss.toAlignedRect()));
}

} // namespace
