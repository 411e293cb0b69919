#include "overlay/desktop/DesktopOverlayController.h"

#include "controller/ControllerFixture.h"
#include "overlay/ScreenOverlayView.h"

#include <QBitmap>
#include <QImage>
#include <QWidget>

using Style = DesktopOverlayStyle;

class DesktopOverlayControllerTest : public ControllerFixture {};

TEST_F(DesktopOverlayControllerTest, PresentStampsTheModelAndStartsTheTimerOnce) {
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_EQ(controller->panel()->objectName(), QStringLiteral("org.dozel.overlay-panel"));
    EXPECT_EQ(model().overlayPresentedAt(), harness.clock->now());
    ASSERT_TRUE(model().screenPresentationSnapshot());
    EXPECT_EQ(model().screenPresentationSnapshot()->date, harness.clock->now());
    EXPECT_TRUE(controller->isTimerRunning());
    EXPECT_EQ(controller->timerInterval(), 33);
    EXPECT_EQ(recorder->prepared, 1);
    EXPECT_TRUE(recorder->preparedBeforeShow);
    EXPECT_TRUE(controller->clickThrough());

    QWidget* panel = controller->panel();
    harness.clock->advance(1);
    controller->present();
    EXPECT_EQ(controller->panel(), panel);
    EXPECT_EQ(recorder->prepared, 1);
    EXPECT_EQ(model().overlayPresentedAt(), harness.clock->now() - 1);

    auto compact = make(Style::compact);
    compact->present();
    EXPECT_EQ(compact->timerInterval(), 40);
    EXPECT_FALSE(compact->screenLayout());
    ASSERT_TRUE(compact->layout());
    EXPECT_EQ(compact->layout()->frame, OverlayLayout(leftFrame).frame);
}

TEST_F(DesktopOverlayControllerTest, HideClearsEverythingAlsoWhenNothingIsShown) {
    auto controller = make(Style::screen);
    model().setOverlayPresentedAt(5);
    model().setScreenPresentationSnapshot(ScreenPresentationSnapshot{5, false});
    controller->hide();
    EXPECT_FALSE(model().overlayPresentedAt());
    EXPECT_FALSE(model().screenPresentationSnapshot());

    model().callCat();
    controller->present();
    QPointer<QWidget> panel = controller->panel();
    controller->hide();
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_FALSE(controller->isTimerRunning());
    EXPECT_FALSE(controller->displayID());
    EXPECT_FALSE(controller->screenLayout());
    EXPECT_FALSE(controller->entryGate());
    EXPECT_FALSE(model().overlayPresentedAt());
    // Deleted later, so a hide() from the panel's own click handler is safe.
    EXPECT_FALSE(panel.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

TEST_F(DesktopOverlayControllerTest, NoDisplayMeansNoPanelAndNoStamps) {
    screens.clear();
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_FALSE(model().overlayPresentedAt());
    EXPECT_EQ(recorder->prepared, 0);
}

// Packs cannot hold entries over 5 s; the gate's own clamp above 5 is tested with the gate.
TEST_F(DesktopOverlayControllerTest, EntryGateFollowsThePacksEntryClampedToItsLimits) {
    struct Case {
        int entryFrames;
        double fps;
        Seconds expected;
    };
    for (const Case c : {Case{0, 10, 0.6}, Case{24, 10, 2.4}, Case{3, 10, 0.6}}) {
        ModelTest::PackSpec spec;
        spec.entryFrames = c.entryFrames;
        spec.fps = c.fps;
        model().importAnimationPack(ModelTest::makePack(harness.folder.path(), spec));
        model().callCat();
        auto controller = make(Style::screen);
        controller->present();
        ASSERT_TRUE(controller->entryGate()) << c.entryFrames;
        EXPECT_DOUBLE_EQ(controller->entryGate()->duration, c.expected) << c.entryFrames;
        EXPECT_EQ(controller->entryGate()->startedAt, harness.clock->now());
        controller->hide();
        model().stop();
    }
    model().selectBuiltinCat(BuiltinCat::drawn);
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    EXPECT_DOUBLE_EQ(controller->entryGate()->duration, 0.6);
}

TEST_F(DesktopOverlayControllerTest, ChoosesAndFollowsDisplays) {
    model().callCat();
    auto controller = make(Style::screen);
    screens.movePointer({1500, 300}); // on the right display
    controller->present();
    EXPECT_EQ(controller->displayID(), std::optional<QString>(QStringLiteral("HDMI-1")));
    EXPECT_EQ(controller->screenLayout()->frame, rightFrame);
    // Qt's y-down geometry of the y-up frame, in a space whose primary is 800 high.
    EXPECT_EQ(controller->panel()->geometry(), QRect(1280, 32, 1024, 768));

    // The panel stays on its display while that exists, wherever the pointer goes.
    screens.movePointer({100, 100});
    controller->reposition(false);
    EXPECT_EQ(controller->displayID(), std::optional<QString>(QStringLiteral("HDMI-1")));

    // Its display unplugged: the pointer's display.
    screens.unplug(QStringLiteral("HDMI-1"));
    controller->reposition(false);
    EXPECT_EQ(controller->displayID(), std::optional<QString>(QStringLiteral("DP-1")));

    // The pointer on no display: the first one.
    screens.set({FakeScreens::display(rightFrame, std::nullopt),
                 FakeScreens::display(leftFrame, QStringLiteral("DP-2"))});
    screens.movePointer({-500, -500});
    controller->reposition(false);
    ASSERT_TRUE(controller->displayID());
    EXPECT_EQ(*controller->displayID(), std::nullopt); // the first has no number
    // A display without a number is found again while no number is stored.
    screens.movePointer({100, 100});
    controller->reposition(false);
    EXPECT_EQ(*controller->displayID(), std::nullopt);

    // No display left: hidden, and the stamps are gone.
    screens.clear();
    controller->reposition(false);
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_FALSE(model().overlayPresentedAt());

    // Displays back during the rest: presented again.
    screens.add(FakeScreens::display(leftFrame, QStringLiteral("DP-1")));
    controller->reposition(false);
    EXPECT_NE(controller->panel(), nullptr);
    EXPECT_EQ(controller->displayID(), std::optional<QString>(QStringLiteral("DP-1")));
}

// The pointer is the top-left corner of its pixel, so on a seam it stands on the display whose
// first column or row that pixel is. Here one display lies right of the primary and one below it.
TEST_F(DesktopOverlayControllerTest, OnASeamThePanelGoesToTheDisplayOfThePointersPixel) {
    const QRectF belowFrame{0, -400, 1280, 400};
    screens.add(FakeScreens::display(belowFrame, QStringLiteral("DP-3")));
    struct Case {
        QPointF pointer;
        const char* display;
    };
    for (const Case c : {Case{{1279, 300}, "DP-1"}, Case{{1280, 300}, "HDMI-1"},
                         Case{{100, 1}, "DP-1"}, Case{{100, 0}, "DP-3"}, Case{{0, 800}, "DP-1"}}) {
        model().callCat();
        auto controller = make(Style::screen);
        screens.movePointer(c.pointer);
        controller->present();
        EXPECT_EQ(controller->displayID(), std::optional<QString>(QString::fromLatin1(c.display)))
            << c.pointer.x() << ", " << c.pointer.y();
        controller->hide();
        model().stop();
    }
}

TEST_F(DesktopOverlayControllerTest, NoPanelOutsideARestOnReposition) {
    auto controller = make(Style::screen);
    controller->reposition(false);
    EXPECT_EQ(controller->panel(), nullptr);
}

TEST_F(DesktopOverlayControllerTest, TheCatWaitsForTheGateTheDismissalDoesNot) {
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    const QPointF art = pointOnAnimal();
    const auto placement = [&] {
        return ScreenPhotoPlacement(*controller->screenLayout(), PhotoEffect::breathe, 0, false);
    };
    const QPointF onCat = screenPointOf(*controller, art, placement());
    const QRectF dismiss = controller->screenLayout()->dismiss;
    const QRectF frame = controller->screenLayout()->frame;
    const QPointF onDismiss(frame.x() + dismiss.center().x(),
                            frame.y() + frame.height() - dismiss.center().y());

    controller->updatePointer(onCat);
    EXPECT_TRUE(controller->clickThrough()) << "held back by the entry gate";
    controller->updatePointer(onDismiss);
    EXPECT_FALSE(controller->clickThrough()) << "the plate takes clicks at once";

    harness.clock->advance(0.7);
    model().setScreenPresentationSnapshot(ScreenPresentationSnapshot{harness.clock->now(), false});
    controller->updatePointer(onCat);
    EXPECT_FALSE(controller->clickThrough());
    controller->updatePointer({frame.x() + 2, frame.y() + frame.height() - 2});
    EXPECT_TRUE(controller->clickThrough());

    // The input region goes out only when it changes.
    const std::vector<QRegion> writes = recorder->inputRegions;
    for (int i = 0; i < 5; ++i)
        controller->updatePointer({frame.x() + 2, frame.y() + frame.height() - 2});
    EXPECT_EQ(recorder->inputRegions, writes);

    // Without a snapshot the panel lets clicks through and pointer sampling resets.
    model().setScreenPresentationSnapshot(std::nullopt);
    controller->updatePointer(onDismiss);
    EXPECT_TRUE(controller->clickThrough());
}

// The window system routes a click by the input region it holds when the click comes, which
// may be before the next pointer sample: the region holds whatever takes clicks at that moment,
// wherever the pointer was last seen.
TEST_F(DesktopOverlayControllerTest, TheInputRegionHoldsWhatTakesClicksWhereverThePointerIs) {
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    const ScreenOverlayLayout& layout = *controller->screenLayout();
    const ScreenPhotoPlacement placement(layout, PhotoEffect::breathe, 0, false);
    const QPoint cat = (placement.canvas.topLeft() + pointOnAnimal() * placement.scale).toPoint();
    const QPoint plate = layout.dismiss.center().toPoint();
    const QPoint nothing(int(layout.width() / 2), 150);
    const QPointF away{leftFrame.x() + 2, leftFrame.y() + 2};
    const auto sampleAt = [&](Seconds at) {
        harness.clock->advance(at - (harness.clock->now() - *model().overlayPresentedAt()));
        model().setScreenPresentationSnapshot(
            ScreenPresentationSnapshot{harness.clock->now(), false});
        controller->updatePointer(away);
        return controller->inputRegion();
    };
    struct Case {
        const char* moment;
        Seconds at;
        bool cat;
        bool plate;
    };
    for (const Case c : {Case{"entry gate", 0.1, false, true}, Case{"gate over", 0.7, true, true},
                         Case{"later", 2.5, true, true}}) {
        const QRegion input = sampleAt(c.at);
        EXPECT_EQ(input.contains(cat), c.cat) << c.moment;
        EXPECT_EQ(input.contains(plate), c.plate) << c.moment;
        EXPECT_FALSE(input.contains(nothing)) << c.moment;
        EXPECT_TRUE(controller->clickThrough()) << c.moment << ": the pointer is away";
        ASSERT_FALSE(recorder->inputRegions.empty());
        EXPECT_EQ(recorder->inputRegions.back(), input) << c.moment;
    }
    model().dismiss();
    EXPECT_TRUE(sampleAt(3).isEmpty()) << "nothing takes clicks while leaving";
    EXPECT_TRUE(recorder->inputRegions.back().isEmpty());
}

TEST_F(DesktopOverlayControllerTest, ReducedMotionLetsTheCatTakeClicksAtOnce) {
    MotionEnvironment::shared().setReduceMotion(true);
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    EXPECT_TRUE(model().screenPresentationSnapshot()->reducedMotion);
    const QPointF onCat = screenPointOf(
        *controller, pointOnAnimal(),
        ScreenPhotoPlacement(*controller->screenLayout(), PhotoEffect::breathe, 0, true));
    // Long before the gate would let it, as soon as its fade-in shows it at least half opaque.
    harness.clock->advance(0.2);
    model().setScreenPresentationSnapshot(ScreenPresentationSnapshot{harness.clock->now(), true});
    controller->updatePointer(onCat);
    EXPECT_FALSE(controller->clickThrough());
}

TEST_F(DesktopOverlayControllerTest, LeavingNeverTakesTheMouse) {
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    harness.clock->advance(1);
    model().dismiss();
    ASSERT_EQ(model().machine().phase(), SessionPhase::leaving);
    model().setScreenPresentationSnapshot(ScreenPresentationSnapshot{harness.clock->now(), false});
    const QRectF dismiss = controller->screenLayout()->dismiss;
    const QRectF frame = controller->screenLayout()->frame;
    controller->updatePointer(
        {frame.x() + dismiss.center().x(), frame.y() + frame.height() - dismiss.center().y()});
    EXPECT_TRUE(controller->clickThrough());
}

TEST_F(DesktopOverlayControllerTest, CompactControlsAreTheRoundedStrip) {
    model().callCat();
    auto controller = make(Style::compact);
    controller->present();
    const OverlayLayout& layout = *controller->layout();
    // The y-up screen point of a canvas point.
    const auto screenOf = [&](QPointF canvas) {
        return QPointF(layout.frame.x() + canvas.x() * layout.scale,
                       layout.frame.y() + layout.frame.height() - canvas.y() * layout.scale);
    };
    struct Case {
        QPointF canvas;
        bool clickThrough;
    };
    for (const Case c : {Case{{1, 1}, true}, Case{{85, 348}, true}, Case{{320, 380}, false},
                         Case{{300, 30}, true}}) {
        controller->updatePointer(screenOf(c.canvas));
        EXPECT_EQ(controller->clickThrough(), c.clickThrough)
            << c.canvas.x() << ", " << c.canvas.y();
    }
}

// The cut is renewed only where the view repaints; after the animal (the pack's, or the drawn
// cat, whose breath is repainted along its picture's edges) moved for a while it is still exactly
// the pixels a measure of the whole panel finds at least half opaque.
class RenewedCut : public ControllerFixture, public testing::WithParamInterface<bool> {
protected:
    // Three seconds of timer firings with the pointer away from everything.
    void moveForAWhile(DesktopOverlayController& controller) {
        const QPointF away{leftFrame.x() + 5, leftFrame.y() + 5};
        for (int firing = 0; firing < 12; ++firing) {
            harness.clock->advance(0.25);
            model().setScreenPresentationSnapshot(
                ScreenPresentationSnapshot{harness.clock->now(), false});
            controller.updatePointer(away);
        }
    }
};

TEST_P(RenewedCut, IsWhatAWholeMeasureFinds) {
    recorder->compositor = false;
    if (GetParam())
        model().selectBuiltinCat(BuiltinCat::drawn);
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    ASSERT_TRUE(controller->shaping());
    moveForAWhile(*controller);
    QWidget* content = controller->content();
    QImage whole(content->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    content->render(&whole, QPoint(), QRegion(content->rect()), QWidget::DrawChildren);
    const QRegion measured(QBitmap::fromImage(whole.createAlphaMask(Qt::ThresholdAlphaDither)));
    EXPECT_FALSE(measured.isEmpty());
    EXPECT_TRUE((controller->shape() ^ measured).isEmpty());
    ASSERT_TRUE(recorder->shapes.back());
    EXPECT_TRUE((*recorder->shapes.back() ^ measured).isEmpty());
}

// With a compositor nothing is cut, but the animal's part of the input region comes from the
// same measure, renewed where the view repaints: after a while of motion it is still what a
// measure of the whole panel finds.
TEST_P(RenewedCut, GivesTheAnimalsClicksWithACompositorToo) {
    if (GetParam())
        model().selectBuiltinCat(BuiltinCat::drawn);
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    ASSERT_FALSE(controller->shaping());
    moveForAWhile(*controller);
    auto* view = static_cast<ScreenOverlayView*>(controller->content());
    QImage whole(view->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    view->render(&whole, QPoint(), QRegion(view->rect()), QWidget::DrawChildren);
    const QRegion measured(QBitmap::fromImage(whole.createAlphaMask(Qt::ThresholdAlphaDither)));
    const QRegion animal =
        QRegion(view->frame().animalCanvas().toAlignedRect()) -
        controller->screenLayout()->dismiss.toAlignedRect().adjusted(-1, -1, 1, 1);
    EXPECT_FALSE((measured & animal).isEmpty());
    EXPECT_TRUE(((controller->inputRegion() ^ measured) & animal).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PackAndDrawnCat, RenewedCut, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "drawnCat" : "pack");
                         });

// A resting cat's breath and letters move a fraction of a pixel at each firing: without a
// compositor the cut changes only at the firings that move them by a whole pixel.
TEST_F(DesktopOverlayControllerTest, ARestingCatsCutChangesAtAFewFiringsOnly) {
    recorder->compositor = false;
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    const QPointF away{leftFrame.x() + 5, leftFrame.y() + 5};
    const auto fire = [&] {
        harness.clock->advance(1.0 / 30);
        model().setScreenPresentationSnapshot(
            ScreenPresentationSnapshot{harness.clock->now(), false});
        controller->updatePointer(away);
    };
    for (int firing = 0; firing < 30; ++firing) // past the entry
        fire();
    constexpr int firings = 90;
    int cutChanges = 0;
    for (int firing = 0; firing < firings; ++firing) {
        const std::size_t sent = recorder->shapes.size();
        fire();
        if (recorder->shapes.size() != sent)
            ++cutChanges;
    }
    EXPECT_GT(cutChanges, 0) << "the cat breathes";
    EXPECT_LT(cutChanges, firings / 2);
}

TEST_F(DesktopOverlayControllerTest, WithoutACompositorThePanelIsCutToWhatItDraws) {
    recorder->compositor = false;
    model().callCat();
    auto controller = make(Style::screen);
    controller->present();
    EXPECT_TRUE(controller->shaping());
    ASSERT_FALSE(recorder->shapes.empty());
    ASSERT_TRUE(recorder->shapes.back());
    const QRegion shape = *recorder->shapes.back();
    const QRect panel = controller->panel()->rect();
    EXPECT_FALSE(shape.isEmpty());
    // Far less than the whole panel, and nothing of the empty middle above the animal.
    qint64 area = 0;
    for (const QRect& r : shape)
        area += qint64(r.width()) * r.height();
    EXPECT_LT(area, qint64(panel.width()) * panel.height() / 4);
    const QRectF countdown = controller->screenLayout()->countdown;
    EXPECT_TRUE(shape.intersects(countdown.toAlignedRect()));
    EXPECT_TRUE(shape.intersects(controller->screenLayout()->dismiss.toAlignedRect()));

    // Cut, every pixel it keeps is opaque: the panel has no alpha channel for the X server to
    // blend onto the screen at every repaint.
    QPointer<QWidget> cutPanel = controller->panel();
    EXPECT_FALSE(cutPanel->testAttribute(Qt::WA_TranslucentBackground));

    // A compositor appears: the next repositioning puts a translucent panel, uncut, in its
    // place, with the break's stamps and entry gate as they were.
    const auto presented = model().overlayPresentedAt();
    const auto gate = controller->entryGate();
    const std::size_t shapesSent = recorder->shapes.size();
    recorder->compositor = true;
    harness.clock->advance(0.5);
    controller->reposition(false);
    EXPECT_FALSE(controller->shaping());
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_NE(controller->panel(), cutPanel.data());
    EXPECT_TRUE(controller->panel()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_EQ(recorder->shapes.size(), shapesSent);
    EXPECT_EQ(recorder->prepared, 2);
    EXPECT_TRUE(recorder->preparedBeforeShow);
    EXPECT_EQ(model().overlayPresentedAt(), presented);
    ASSERT_TRUE(controller->entryGate());
    EXPECT_EQ(controller->entryGate()->startedAt, gate->startedAt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cutPanel.isNull());

    // And it goes away again: a panel without alpha, cut before it shows.
    recorder->compositor = false;
    controller->reposition(false);
    EXPECT_TRUE(controller->shaping());
    EXPECT_FALSE(controller->panel()->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_GT(recorder->shapes.size(), shapesSent);
    ASSERT_TRUE(recorder->shapes.back());
    EXPECT_FALSE(recorder->shapes.back()->isEmpty());

    // The compact card the tools show keeps its translucent panel, cut.
    auto compact = make(Style::compact);
    compact->present();
    EXPECT_TRUE(compact->shaping());
    EXPECT_TRUE(compact->panel()->testAttribute(Qt::WA_TranslucentBackground));
}
