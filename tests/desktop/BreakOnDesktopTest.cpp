// A real break on a real X desktop: the controller's panel over an ordinary window, clicked and
// stroked with XTest input, with and without a compositor, under Openbox.
#include "core/photo/ScreenPhotoPlacement.h"
#include "desktop/DesktopTest.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/OverlayView.h"
#include "overlay/desktop/DesktopOverlayController.h"
#include "platform/SystemScreens.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

// The drawn cat on the system clock, with reduced motion so it holds still and answers the
// pointer at once (the entry gate is the unit tests' business).
class BreakOnDesktop : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session->startWindowManager());
        if (GetParam()) {
            ASSERT_TRUE(session->startCompositor());
        }
        model = std::make_unique<DozelModel>(nullptr, false, std::make_shared<SystemClock>(),
                                             std::nullopt, catalog);
        model->setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        model->selectBuiltinCat(BuiltinCat::drawn);

        below.setGeometry(QRect(QPoint(0, 0), screenSize));
        below.show();
        ASSERT_TRUE(waitFor([&] { return below.windowHandle()->isExposed(); }));
        below.activateWindow();
        ASSERT_TRUE(waitFor([&] { return session->activeWindow() == below.winId(); }));

        controller =
            std::make_unique<DesktopOverlayController>(*model, DesktopOverlayStyle::screen);
        model->callCat();
        controller->present();
        ASSERT_NE(controller->panel(), nullptr);
        ASSERT_TRUE(waitFor([&] { return controller->panel()->windowHandle()->isExposed(); }));
        settle();
    }

    void TearDown() override {
        if (controller)
            controller->hide();
    }

    // Qt's global position of a y-up screen point.
    static QPoint global(QPointF screenPoint) {
        return ScreenSpace::current().toQt(screenPoint).toPoint();
    }

    QPointF placementPoint(QPointF art) const {
        const ScreenOverlayLayout& layout = *controller->screenLayout();
        const ScreenPhotoPlacement placement(layout, PhotoEffect::breathe, 0, true);
        const QPointF local = placement.canvas.topLeft() + art * placement.scale;
        return {layout.frame.x() + local.x(), layout.frame.y() + layout.frame.height() - local.y()};
    }

    // The middle of the drawn cat's body, in Qt's global coordinates.
    QPoint onAnimal() const {
        const Instant now = model->screenPresentationSnapshot()->date;
        QPointF sum;
        int count = 0;
        for (int y = 0; y < 330; y += 6)
            for (int x = 0; x < 600; x += 6)
                if (model->animalContains(QPointF(x, y), now, true)) {
                    sum += QPointF(x, y);
                    ++count;
                }
        EXPECT_GT(count, 0);
        return global(placementPoint(count ? sum / count : QPointF()));
    }

    QPoint onDismissal() const {
        const ScreenOverlayLayout& layout = *controller->screenLayout();
        const QPointF centre = layout.dismiss.center();
        return global(
            {layout.frame.x() + centre.x(), layout.frame.y() + layout.frame.height() - centre.y()});
    }

    // Between the countdown and the plate, above the animal: nothing is drawn there. Well below
    // the top edge, where a window manager's title bar of the window below may sit.
    QPoint awayFromEverything() const {
        const ScreenOverlayLayout& layout = *controller->screenLayout();
        return global({layout.frame.x() + layout.frame.width() * 0.5,
                       layout.frame.y() + layout.frame.height() - 150});
    }

    void clickAfterSample(QPoint point, bool panelTakesIt) {
        ASSERT_TRUE(DesktopTest::clickAfterSample(
            point, static_cast<xcb_window_t>(controller->panel()->winId()),
            [&] { return controller->clickThrough(); }, panelTakesIt))
            << point.x() << ", " << point.y();
    }

    QTemporaryDir folder;
    std::shared_ptr<CatCatalogStore> catalog =
        std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")));
    MotionEnvironment::Scope reducedMotion{true};
    std::unique_ptr<DozelModel> model;
    CountingWindow below;
    std::unique_ptr<DesktopOverlayController> controller;
};

// A model on the system clock with a catalog of its own and no sound, and a window filling the
// screen below the panel that counts the clicks reaching it.
struct DesktopScene {
    DesktopScene() {
        model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        below.setGeometry(QRect(QPoint(0, 0), screenSize));
        below.show();
    }

    bool belowIsShown() {
        return waitFor([&] { return below.windowHandle()->isExposed(); });
    }

    QTemporaryDir folder;
    DozelModel model{nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    CountingWindow below;
};

} // namespace

TEST_P(BreakOnDesktop, ClicksAwayFromTheAnimalReachTheWindowBelow) {
    EXPECT_EQ(controller->shaping(), !GetParam());
    clickAfterSample(awayFromEverything(), false);
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }));

    clickAfterSample(onAnimal(), true);
    ASSERT_TRUE(waitFor([&] { return model->wiggleStarted().has_value(); }));
    settle();
    EXPECT_EQ(below.clicks, 1);

    clickAfterSample(onDismissal(), true);
    ASSERT_TRUE(waitFor([&] { return model->machine().phase() == SessionPhase::leaving; }));
    settle();
    EXPECT_EQ(below.clicks, 1);
}

TEST_P(BreakOnDesktop, KeyboardFocusStaysWhereItWas) {
    const xcb_window_t active = session->activeWindow();
    EXPECT_EQ(active, below.winId());
    clickAfterSample(onAnimal(), true);
    ASSERT_TRUE(waitFor([&] { return model->wiggleStarted().has_value(); }));
    settle();
    EXPECT_EQ(session->activeWindow(), active);
    EXPECT_FALSE(controller->panel()->isActiveWindow());
    ASSERT_TRUE(session->xdotool({QStringLiteral("type"), QStringLiteral("purr")}));
    ASSERT_TRUE(waitFor([&] { return below.typed == QStringLiteral("purr"); }));
    // The window switcher never lands on the panel.
    ASSERT_TRUE(session->xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}));
    settle();
    EXPECT_EQ(session->activeWindow(), active);
}

TEST_P(BreakOnDesktop, ScreenShowsTheDesktopAwayFromTheAnimal) {
    settle(500);
    const QImage screen = session->screenshot();
    ASSERT_FALSE(screen.isNull());
    screen.save(QStringLiteral("%1/break-screen-%2.png")
                    .arg(QStringLiteral(DOZEL_BINARY_DIR), GetParam() ? "composited" : "plain"));
    const QRgb desktop = below.colour.rgb();
    const QPoint away = awayFromEverything();
    EXPECT_EQ(screen.pixel(away), desktop);
    EXPECT_EQ(screen.pixel(20, screenSize.height() / 2), desktop);
    EXPECT_EQ(screen.pixel(screenSize.width() / 2, screenSize.height() / 3), desktop);
    // The animal and the plate are drawn.
    EXPECT_NE(screen.pixel(onAnimal()), desktop);
    EXPECT_NE(screen.pixel(onDismissal()), desktop);
    // Nowhere black, where the bare panel would have blacked out the desktop.
    int black = 0;
    for (int y = 0; y < screen.height(); y += 8)
        for (int x = 0; x < screen.width(); x += 8)
            black += screen.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_LT(black, 40);
}

TEST_P(BreakOnDesktop, StrokesOverTheAnimalMakeItPurr) {
    const QPoint centre = onAnimal();
    QStringList strokes;
    for (int i = 0; i < 12; ++i) {
        const int x = centre.x() + ((i % 4) - 2) * 40;
        strokes << QStringLiteral("mousemove") << QString::number(x) << QString::number(centre.y())
                << QStringLiteral("sleep") << QStringLiteral("0.07");
    }
    // The panel samples the pointer while the strokes go on.
    ASSERT_TRUE(session->xdotool(strokes, [] { QApplication::processEvents(); }));
    ASSERT_TRUE(waitFor([&] { return model->purrUntil().has_value(); }));
}

TEST_P(BreakOnDesktop, SurvivesTheWindowManagerRestarting) {
    ASSERT_TRUE(session->replaceWindowManager());
    settle();
    const auto window = static_cast<xcb_window_t>(controller->panel()->winId());
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_EQ(session->property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<quint32>{0xFFFFFFFF});
    const auto states = session->property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    for (const char* state :
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_NE(std::find(states.begin(), states.end(), session->intern(state)), states.end())
            << state;
    clickAfterSample(awayFromEverything(), false);
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }));
    clickAfterSample(onAnimal(), true);
    ASSERT_TRUE(waitFor([&] { return model->wiggleStarted().has_value(); }));
}

INSTANTIATE_TEST_SUITE_P(Compositor, BreakOnDesktop, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "xcompmgr" : "none";
                         });

// The compact card the acceptance run and the runtime checks use, without a compositor: cut to
// the card's drawn pixels, its corner lets clicks through, its strip takes them.
TEST(CompactBreakOnDesktop, CardIsCutToItsPixelsAndOnlyItsStripAndAnimalTakeClicks) {
    ASSERT_TRUE(session->startWindowManager());
    DesktopScene scene;
    ASSERT_TRUE(scene.belowIsShown());
    DozelModel& model = scene.model;
    CountingWindow& below = scene.below;

    const MotionEnvironment::Scope reducedMotion(true);
    DesktopOverlayController controller(model, DesktopOverlayStyle::compact);
    model.callCat();
    controller.present();
    ASSERT_NE(controller.panel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return controller.panel()->windowHandle()->isExposed(); }));
    EXPECT_TRUE(controller.shaping());
    settle(800);

    const QRect card = controller.panel()->geometry();
    const QImage screen = session->screenshot();
    screen.save(QStringLiteral("%1/break-compact.png").arg(QStringLiteral(DOZEL_BINARY_DIR)));
    EXPECT_EQ(screen.pixel(card.topLeft() + QPoint(2, 2)), below.colour.rgb());
    const double scale = controller.layout()->scale;
    const QPoint strip = card.topLeft() + (QPointF(150, 400) * scale).toPoint();
    EXPECT_NE(screen.pixel(strip), below.colour.rgb());

    const auto clickAfterSample = [&](QPoint point, bool panelTakesIt) {
        ASSERT_TRUE(DesktopTest::clickAfterSample(
            point, static_cast<xcb_window_t>(controller.panel()->winId()),
            [&] { return controller.clickThrough(); }, panelTakesIt));
    };
    clickAfterSample(card.topLeft() + QPoint(2, 2), false);
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }));
    clickAfterSample(strip, true);
    settle();
    EXPECT_EQ(below.clicks, 1);
    controller.hide();
}

// The pointer on the card's send-back tab gives it its hover look on the screen, and taking it
// away takes the look away; a screen reader's focus rings the tab while the keyboard focus stays
// with the window below.
TEST(CompactBreakOnDesktop, TheSendBackTabAnswersThePointerAndTheScreenReadersFocus) {
    ASSERT_TRUE(session->startWindowManager());
    DesktopScene scene;
    ASSERT_TRUE(scene.belowIsShown());
    DozelModel& model = scene.model;
    CountingWindow& below = scene.below;
    below.activateWindow();
    ASSERT_TRUE(waitFor([&] { return session->activeWindow() == below.winId(); }));

    const MotionEnvironment::Scope reducedMotion(true);
    DesktopOverlayController controller(model, DesktopOverlayStyle::compact);
    model.callCat();
    controller.present();
    ASSERT_NE(controller.panel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return controller.panel()->windowHandle()->isExposed(); }));
    auto* card = qobject_cast<OverlayView*>(controller.content());
    ASSERT_NE(card, nullptr);

    const QPoint origin = controller.panel()->geometry().topLeft();
    const double scale = controller.layout()->scale;
    const QRect tab = QTransform::fromScale(scale, scale)
                          .mapRect(card->sendBackRect())
                          .toAlignedRect()
                          .translated(origin);
    const auto tabPixels = [&] { return session->screenshot().copy(tab); };
    const auto moveTo = [&](QPoint point) {
        ASSERT_TRUE(session->xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())}));
    };
    const QPoint corner = origin + QPoint(2, 2);
    moveTo(corner);
    // The card has faded in.
    ASSERT_TRUE(waitFor([&] { return card->frame().presentation.opacity == 1; }));
    settle(500);
    const QImage rest = tabPixels();
    EXPECT_FALSE(card->sendBackLook().hovered);

    moveTo(tab.center());
    ASSERT_TRUE(waitFor([&] { return card->sendBackLook().hovered; }));
    ASSERT_TRUE(waitFor([&] { return tabPixels() != rest; })) << "the hover look is on screen";

    moveTo(corner);
    ASSERT_TRUE(waitFor([&] { return !card->sendBackLook().hovered; }));
    EXPECT_TRUE(waitFor([&] { return tabPixels() == rest; }));

    QAccessibleInterface* sendBack = QAccessible::queryAccessibleInterface(card)->child(4);
    ASSERT_NE(sendBack, nullptr);
    sendBack->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(card->sendBackLook().focused);
    EXPECT_TRUE(waitFor([&] { return tabPixels() != rest; })) << "the focus ring is on screen";
    settle();
    EXPECT_EQ(session->activeWindow(), below.winId()) << "the keyboard focus stayed below";

    sendBack->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model.machine().phase(), SessionPhase::leaving);
    controller.hide();
}

// Without a compositor the cut follows a breathing animal: after a few seconds of motion the
// screen shows neither black left behind nor the animal cut off.
TEST(AnimatedBreakOnDesktop, TheCutFollowsTheMovingAnimal) {
    DesktopScene scene;
    ASSERT_TRUE(scene.belowIsShown());
    DozelModel& model = scene.model;
    model.selectBuiltinCat(BuiltinCat::drawn);

    const MotionEnvironment::Scope motion(false);
    DesktopOverlayController controller(model, DesktopOverlayStyle::screen);
    model.callCat();
    controller.present();
    ASSERT_TRUE(controller.shaping());
    settle(3000);
    const QImage screen = session->screenshot();
    screen.save(QStringLiteral("%1/break-moving.png").arg(QStringLiteral(DOZEL_BINARY_DIR)));
    int black = 0;
    for (int y = 0; y < screen.height(); y += 2)
        for (int x = 0; x < screen.width(); x += 2)
            black +=
                qRed(screen.pixel(x, y)) + qGreen(screen.pixel(x, y)) + qBlue(screen.pixel(x, y)) <
                30;
    // The drawn cat's outlines are near black themselves (ink 17150F); stale black would be
    // whole areas of it.
    EXPECT_LT(black, 9000);
    // Where the shape was measured it matches what the view draws now.
    const QRegion drawn = controller.shape();
    EXPECT_TRUE(drawn.contains(controller.panel()->mapFromGlobal(QPoint(640, 500))));
    controller.hide();
}
