// The harness itself: screenshots read the screen's real pixels, xdotool input reaches windows,
// the compositor and the window manager come and go on demand.
#include "desktop/DesktopTest.h"
#include "platform/x11/X11Compositor.h"

#include <gtest/gtest.h>

using namespace DesktopTest;

TEST(DesktopSessionTest, ScreenshotShowsAWindowsPixelsAndAClickReachesIt) {
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->size(), screenSize);

    CountingWindow window(QColor(200, 40, 90));
    window.setGeometry(100, 120, 300, 200);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    // Exposure only means the window may paint; the pause lets its pixels reach the screen before
    // the capture.
    settle();

    const QImage screen = session->screenshot();
    ASSERT_EQ(screen.size(), screenSize);
    // The window's centre: 100 + 300/2 = 250 and 120 + 200/2 = 220.
    EXPECT_EQ(screen.pixel(250, 220), qRgb(200, 40, 90));
    // Left of and above the window's corner at (100, 120), so a capture of one flat colour fails.
    EXPECT_NE(screen.pixel(20, 20), qRgb(200, 40, 90));

    ASSERT_TRUE(clickAt({250, 220}));
    EXPECT_TRUE(waitFor([&] { return window.clicks == 1; }));
}

TEST(DesktopSessionTest, CompositorIsSeenComingAndGoing) {
    X11Compositor compositor;
    EXPECT_FALSE(compositor.running());
    ASSERT_TRUE(session->startCompositor());
    // Checked without waiting, so startCompositor() must return only once the compositor can be
    // detected.
    EXPECT_TRUE(compositor.running());
    EXPECT_TRUE(session->compositorRunning());
    session->stopCompositor();
    EXPECT_FALSE(compositor.running());
}

TEST(DesktopSessionTest, WindowManagerStartsAndIsReplaced) {
    // Holds only if runAll() got windowManager false and no earlier test in this process left one
    // running.
    EXPECT_EQ(session->selectionOwner("WM_S0"), XCB_NONE);
    ASSERT_TRUE(session->startWindowManager());
    const xcb_window_t first = session->selectionOwner("WM_S0");
    EXPECT_NE(first, XCB_NONE);
    ASSERT_TRUE(session->replaceWindowManager());
    const xcb_window_t second = session->selectionOwner("WM_S0");
    EXPECT_NE(second, XCB_NONE);
    // A differing owner window shows that the selection changed hands, not that the first manager
    // kept it.
    EXPECT_NE(second, first);
}
