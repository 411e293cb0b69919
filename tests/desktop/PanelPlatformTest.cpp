// The break panel's window-system side on a real X server: its EWMH properties, the
// click-through switch under real XTest clicks, and the bounding shape without a compositor.
#include "desktop/DesktopTest.h"
#include "platform/x11/X11PanelPlatform.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

// A panel made the way the overlay makes it: a translucent, frameless tool window that never
// takes focus, filled in one colour.
class TestPanel final : public QWidget {
public:
    TestPanel()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(250, 200, 20));
    }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

bool contains(const std::vector<quint32>& values, quint32 value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

struct Scene {
    CountingWindow below;
    TestPanel panel;
    X11PanelPlatform platform;

    Scene() {
        below.setGeometry(50, 50, 600, 400);
        below.show();
        panel.setGeometry(100, 100, 300, 200);
        panel.winId();
        platform.prepare(panel);
        platform.setClickThrough(panel, true);
    }
    bool showPanel() {
        panel.show();
        return waitFor(
            [&] { return below.windowHandle()->isExposed() && panel.windowHandle()->isExposed(); });
    }
};

} // namespace

TEST(PanelPlatformTest, MarksThePanelStickyAboveAndOutOfTaskbarAndPager) {
    ASSERT_TRUE(session->startWindowManager());
    Scene scene;
    const auto window = static_cast<xcb_window_t>(scene.panel.winId());
    const auto states = [&] { return session->property(window, "_NET_WM_STATE", XCB_ATOM_ATOM); };
    // Before the first map, as the window manager reads them when it maps the window.
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_TRUE(contains(states(), session->intern(state))) << state;
    EXPECT_EQ(session->property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<quint32>{0xFFFFFFFF});

    ASSERT_TRUE(scene.showPanel());
    settle();
    // Managed: Openbox keeps "on every desktop" in _NET_WM_DESKTOP rather than as a state.
    for (const char* state :
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_TRUE(contains(states(), session->intern(state))) << state;
    EXPECT_EQ(session->property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<quint32>{0xFFFFFFFF});
    // WM_HINTS: flags bit 0 (InputHint) set, input false, so no window manager focuses it.
    const auto hints = session->property(window, "WM_HINTS", XCB_ATOM_WM_HINTS);
    ASSERT_GE(hints.size(), 2u);
    EXPECT_TRUE(hints[0] & 1);
    EXPECT_EQ(hints[1], 0u);
}

TEST(PanelPlatformTest, ClickThroughSwitchesWhereRealClicksLand) {
    Scene scene;
    ASSERT_TRUE(scene.showPanel());
    settle();
    const QPoint onPanel(250, 200);

    ASSERT_TRUE(clickAt(onPanel));
    ASSERT_TRUE(waitFor([&] { return scene.below.clicks == 1; }));
    EXPECT_EQ(scene.panel.clicks, 0);

    scene.platform.setClickThrough(scene.panel, false);
    settle();
    ASSERT_TRUE(clickAt(onPanel));
    ASSERT_TRUE(waitFor([&] { return scene.panel.clicks == 1; }));
    EXPECT_EQ(scene.below.clicks, 1);
    EXPECT_TRUE(scene.panel.isVisible());

    scene.platform.setClickThrough(scene.panel, true);
    settle();
    ASSERT_TRUE(clickAt(onPanel));
    ASSERT_TRUE(waitFor([&] { return scene.below.clicks == 2; }));
    EXPECT_EQ(scene.panel.clicks, 1);
}

TEST(PanelPlatformTest, ShapeLeavesTheDesktopVisibleWithoutACompositor) {
    Scene scene;
    EXPECT_FALSE(scene.platform.compositorActive());
    // Only a 100 by 50 piece in the panel's middle is drawn.
    scene.platform.setShape(scene.panel, QRegion(100, 75, 100, 50));
    ASSERT_TRUE(scene.showPanel());
    settle();
    QImage screen = session->screenshot();
    EXPECT_EQ(screen.pixel(250, 200), qRgb(250, 200, 20));       // inside the shape
    EXPECT_EQ(screen.pixel(120, 120), scene.below.colour.rgb()); // the panel's cut-away part

    scene.platform.setShape(scene.panel, std::nullopt);
    scene.panel.update();
    settle();
    screen = session->screenshot();
    EXPECT_EQ(screen.pixel(120, 120), qRgb(250, 200, 20));

    ASSERT_TRUE(session->startCompositor());
    EXPECT_TRUE(scene.platform.compositorActive());
}
