// The break panel's window-system side on a real X server: a window the window manager leaves
// alone, its EWMH properties, the input region under real XTest clicks, and the bounding shape
// without a compositor.
#include "desktop/DesktopTest.h"
#include "platform/WindowFacts.h"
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
    }
    bool showPanel() {
        panel.show();
        return waitFor(
            [&] { return below.windowHandle()->isExposed() && panel.windowHandle()->isExposed(); });
    }
};

} // namespace

TEST(PanelPlatformTest, LeavesThePanelUnmanagedAndMarksItStickyAboveAndOutOfTaskbarAndPager) {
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
    // Unmanaged: the window manager never framed it, so none of its gestures reach it.
    const auto facts = WindowInspector::facts(window);
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->overrideRedirect);
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(session->x(), xcb_query_tree(session->x(), window), nullptr),
        &std::free);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->parent, session->root());
    // What pagers and window lists read stays as set.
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

TEST(PanelPlatformTest, InputRegionDecidesWhereRealClicksLand) {
    Scene scene;
    ASSERT_TRUE(scene.showPanel());
    settle();
    // The panel's top-left is at (100, 100).
    const QPoint middle(250, 200);
    const QPoint corner(110, 110);
    int panelClicks = 0;
    int belowClicks = 0;
    // Each click goes where the region last given says, right after it was given.
    const auto click = [&](QPoint point, bool onPanel) {
        ASSERT_TRUE(clickAt(point));
        (onPanel ? panelClicks : belowClicks) += 1;
        ASSERT_TRUE(waitFor([&] {
            return scene.panel.clicks == panelClicks && scene.below.clicks == belowClicks;
        })) << point.x()
            << ", " << point.y() << (onPanel ? " on the panel" : " below");
    };

    // Made click-through.
    click(middle, false);
    // A piece in the middle takes clicks, the rest of the panel lets them through.
    scene.platform.setInputRegion(scene.panel, QRegion(100, 50, 100, 100));
    click(middle, true);
    click(corner, false);
    // Changed by what left and what joined it.
    scene.platform.setInputRegion(scene.panel, QRegion(0, 0, 50, 50) + QRegion(120, 80, 10, 10));
    click(corner, true);
    click(middle, false);
    click({225, 185}, true);
    scene.platform.setInputRegion(scene.panel, QRegion());
    click(corner, false);
    EXPECT_TRUE(scene.panel.isVisible());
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

    // Only what changed goes out; the server ends with the same cut as if set whole.
    scene.platform.setShape(scene.panel, QRegion(0, 0, 50, 50) + QRegion(120, 80, 100, 50));
    scene.panel.update();
    settle();
    screen = session->screenshot();
    EXPECT_EQ(screen.pixel(120, 120), qRgb(250, 200, 20));       // newly in the cut
    EXPECT_EQ(screen.pixel(250, 200), qRgb(250, 200, 20));       // in both
    EXPECT_EQ(screen.pixel(205, 178), scene.below.colour.rgb()); // left the cut
    // An empty cut shows nothing at all.
    scene.platform.setShape(scene.panel, QRegion());
    settle();
    screen = session->screenshot();
    EXPECT_EQ(screen.pixel(120, 120), scene.below.colour.rgb());

    scene.platform.setShape(scene.panel, std::nullopt);
    scene.panel.update();
    settle();
    screen = session->screenshot();
    EXPECT_EQ(screen.pixel(120, 120), qRgb(250, 200, 20));

    ASSERT_TRUE(session->startCompositor());
    EXPECT_TRUE(scene.platform.compositorActive());
}
