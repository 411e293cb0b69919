// The break panel under the window managers people run (Openbox, icewm, fluxbox, xfwm4), as a
// person meets it: the window manager's move gesture, Show Desktop, a workspace switch and the
// window switcher leave it where it is and shown, clicks beside the animal reach the window
// below and typed keys keep going to the focused window. Real XTest input throughout.
#include "core/photo/ScreenPhotoPlacement.h"
#include "desktop/AnimalMiddle.h"
#include "desktop/DesktopTest.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/desktop/DesktopOverlayController.h"

#include <gtest/gtest.h>

using namespace DesktopTest;
using WindowManager = DesktopSession::WindowManager;

namespace {

class PanelUnderWindowManager : public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session->startWindowManager(GetParam()));
        model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        model.selectBuiltinCat(BuiltinCat::drawn);
        below.setGeometry(QRect(QPoint(0, 0), screenSize));
        below.show();
        ASSERT_TRUE(waitFor([&] { return below.windowHandle()->isExposed(); }));
        below.activateWindow();
        ASSERT_TRUE(waitFor([&] { return session->activeWindow() == below.winId(); }));

        controller = std::make_unique<DesktopOverlayController>(model, DesktopOverlayStyle::screen);
        model.callCat();
        controller->present();
        ASSERT_NE(controller->panel(), nullptr);
        ASSERT_TRUE(waitFor([&] { return viewable(panelWindow()); }));
        settle();
        placed = serverGeometry();
    }

    void TearDown() override {
        if (controller)
            controller->hide();
    }

    xcb_window_t panelWindow() const {
        return static_cast<xcb_window_t>(controller->panel()->winId());
    }

    static bool viewable(xcb_window_t window) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(
                session->x(), xcb_get_window_attributes(session->x(), window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Where the server has the panel, in root coordinates.
    QRect serverGeometry() const {
        xcb_connection_t* x = session->x();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, panelWindow()), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(
                x, xcb_translate_coordinates(x, panelWindow(), session->root(), 0, 0), nullptr),
            &std::free);
        if (!geometry || !origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // Whether the panel lies above the window below in the server's stacking order.
    bool panelAboveBelow() const {
        xcb_connection_t* x = session->x();
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(x, xcb_query_tree(x, session->root()), nullptr), &std::free);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        int panelAt = -1, belowAt = -1;
        for (int i = 0; i < count; ++i) {
            if (children[i] == panelWindow())
                panelAt = i;
            // The window below sits inside the window manager's frame, a child of the root.
            else if (children[i] == below.winId() ||
                     containsWindow(children[i], xcb_window_t(below.winId())))
                belowAt = i;
        }
        return panelAt >= 0 && belowAt >= 0 && panelAt > belowAt;
    }

    static bool containsWindow(xcb_window_t parent, xcb_window_t wanted) {
        xcb_connection_t* x = session->x();
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr), &std::free);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (children[i] == wanted || containsWindow(children[i], wanted))
                return true;
        return false;
    }

    // An EWMH request to the window manager, as a taskbar's or pager's button sends it.
    static void askWindowManager(const char* message, quint32 value) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = session->root();
        event.type = session->intern(message);
        event.data.data32[0] = value;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(session->x(), 0, session->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(session->x());
    }

    static quint32 rootCardinal(const char* property) {
        const auto values = session->property(session->root(), property, XCB_ATOM_CARDINAL);
        return values.empty() ? 0xFFFFFFFF : values.front();
    }

    QPoint global(QPointF screenPoint) const {
        return ScreenSpace::current().toQt(screenPoint).toPoint();
    }

    // The middle of the drawn cat's body, in Qt's global coordinates.
    QPoint onAnimal() const {
        const ScreenOverlayLayout& layout = *controller->screenLayout();
        const ScreenPhotoPlacement placement(layout, PhotoEffect::breathe, 0, true);
        const QPointF local =
            placement.canvas.topLeft() +
            animalMiddle(model, model.screenPresentationSnapshot()->date) * placement.scale;
        return global(
            {layout.frame.x() + local.x(), layout.frame.y() + layout.frame.height() - local.y()});
    }

    QPoint awayFromEverything() const {
        const ScreenOverlayLayout& layout = *controller->screenLayout();
        return global({layout.frame.x() + layout.frame.width() * 0.5,
                       layout.frame.y() + layout.frame.height() - 150});
    }

    bool moveTo(QPoint point) const {
        return session->xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }

    void clickAfterSample(QPoint point, bool panelTakesIt) {
        ASSERT_TRUE(DesktopTest::clickAfterSample(
            point, panelWindow(), [&] { return controller->clickThrough(); }, panelTakesIt));
    }

    // The animal answers a click where it is drawn: it wiggles, and nothing reaches below.
    void animalTakesAClick() {
        // A wiggle still running takes no new one.
        ASSERT_TRUE(waitFor([&] {
            return !model.wiggleStarted() ||
                   SystemClock().now() - *model.wiggleStarted() > model.clickActionDuration();
        }));
        const int clicksBelow = below.clicks;
        const auto wiggledBefore = model.wiggleStarted();
        clickAfterSample(onAnimal(), true);
        ASSERT_TRUE(waitFor([&] { return model.wiggleStarted() != wiggledBefore; }));
        settle(100);
        EXPECT_EQ(below.clicks, clicksBelow);
    }

    QTemporaryDir folder;
    DozelModel model{nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    // Still, so the animal takes the pointer at once and stays where it is drawn.
    MotionEnvironment::Scope reducedMotion{true};
    CountingWindow below{QColor(40, 120, 200)};
    std::unique_ptr<DesktopOverlayController> controller;
    QRect placed;
};

} // namespace

TEST_P(PanelUnderWindowManager, AltDragOnTheAnimalLeavesThePanelAndItsHitTestInPlace) {
    const QPoint start = onAnimal();
    ASSERT_TRUE(moveTo(start));
    ASSERT_TRUE(waitFor([&] { return !controller->clickThrough(); }));
    QStringList drag{QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("mousedown"),
                     QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step)
        drag << QStringLiteral("mousemove") << QString::number(start.x() + step * 20)
             << QString::number(start.y() + step * 10) << QStringLiteral("sleep")
             << QStringLiteral("0.03");
    drag << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("keyup")
         << QStringLiteral("alt");
    ASSERT_TRUE(session->xdotool(drag, [] { QApplication::processEvents(); }));
    settle();
    EXPECT_EQ(serverGeometry(), placed);
    EXPECT_EQ(controller->panel()->geometry(), placed);
    animalTakesAClick();
    clickAfterSample(awayFromEverything(), false);
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }));
}

TEST_P(PanelUnderWindowManager, ShowDesktopAndAWorkspaceSwitchLeaveItShownAndAbove) {
    askWindowManager("_NET_SHOWING_DESKTOP", 1);
    settle();
    EXPECT_TRUE(viewable(panelWindow()));
    animalTakesAClick();
    askWindowManager("_NET_SHOWING_DESKTOP", 0);
    settle();
    EXPECT_TRUE(viewable(panelWindow()));

    ASSERT_GE(rootCardinal("_NET_NUMBER_OF_DESKTOPS"), 2u);
    askWindowManager("_NET_CURRENT_DESKTOP", 1);
    ASSERT_TRUE(waitFor([&] { return rootCardinal("_NET_CURRENT_DESKTOP") == 1; }));
    settle();
    EXPECT_TRUE(viewable(panelWindow()));
    EXPECT_FALSE(viewable(xcb_window_t(below.winId()))) << "the window below stayed behind";
    animalTakesAClick();
    askWindowManager("_NET_CURRENT_DESKTOP", 0);
    ASSERT_TRUE(waitFor([&] { return rootCardinal("_NET_CURRENT_DESKTOP") == 0; }));
    ASSERT_TRUE(waitFor([&] { return viewable(xcb_window_t(below.winId())); }));
    // The window below, shown again (and raised by its window manager), stays under the panel.
    EXPECT_TRUE(waitFor([&] { return panelAboveBelow(); }));
    EXPECT_TRUE(viewable(panelWindow()));
}

TEST_P(PanelUnderWindowManager, AltTabNeverReachesItAndTypedKeysKeepTheirWindow) {
    animalTakesAClick();
    // A click beside the animal reaches the window below, which has (or, by the click, takes)
    // the keyboard.
    clickAfterSample(awayFromEverything(), false);
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }));
    const xcb_window_t active = below.winId();
    ASSERT_TRUE(waitFor([&] { return session->activeWindow() == active; }));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session->xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}));
        settle(200);
        EXPECT_NE(session->activeWindow(), panelWindow());
        EXPECT_NE(session->inputFocus(), panelWindow());
    }
    // Wherever the switcher went (fluxbox cycles to a window of its own), a click gives the
    // window below the keyboard again, and what is typed reaches it.
    clickAfterSample(awayFromEverything(), false);
    ASSERT_TRUE(waitFor(
        [&] { return session->activeWindow() == active && session->inputFocus() == active; }));
    // A switcher that a loaded window manager still holds takes the first keys (xfwm4's keeps
    // its keyboard grab a moment after the last Alt+Tab): what is typed again once it let go
    // reaches the window below, and never the panel.
    for (int attempt = 0; attempt < 3 && !below.typed.endsWith(QStringLiteral("purr")); ++attempt) {
        ASSERT_TRUE(session->xdotool({QStringLiteral("type"), QStringLiteral("purr")}));
        waitFor([&] { return below.typed.endsWith(QStringLiteral("purr")); }, 5000);
    }
    EXPECT_TRUE(below.typed.endsWith(QStringLiteral("purr"))) << below.typed.toStdString();
    EXPECT_NE(session->inputFocus(), panelWindow());
    EXPECT_TRUE(viewable(panelWindow()));
    EXPECT_EQ(serverGeometry(), placed);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, PanelUnderWindowManager,
                         ::testing::Values(WindowManager::openbox, WindowManager::icewm,
                                           WindowManager::fluxbox, WindowManager::xfwm4),
                         [](const ::testing::TestParamInfo<WindowManager>& param) {
                             return std::string(DesktopSession::name(param.param));
                         });
