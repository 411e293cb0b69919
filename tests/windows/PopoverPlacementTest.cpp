#include "windows/kit/Popover.h"

#include <gtest/gtest.h>

// Where a popover goes: beside its control, inside the control's window when the window is wide
// enough and inside the screen always, its arrow on the sheet's edge next to the control and
// pointing at the control's middle as far as the sheet's corners allow.
namespace {

struct Case {
    const char* name;
    QRect anchor;
    QSize size;
    QRect window;
    bool below;
    bool insideWindow;
    bool tipOverAnchor;
};

TEST(PopoverPlacement, BesideItsControlInsideTheWindowAndTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    const QRect settings(312, 152, 656, 536);
    const Case cases[] = {
        {"a control in the middle", QRect(600, 300, 22, 22), QSize(200, 100), settings, true, true,
         true},
        // The settings notes' button sits at the window's right edge: the sheet keeps inside the
        // window, the arrow still over the button.
        {"at the window's right edge", QRect(908, 188, 22, 22), QSize(354, 160), settings, true,
         true, true},
        {"wider than the window", QRect(400, 300, 22, 22), QSize(700, 100), settings, true, false,
         true},
        {"at the screen's right edge", QRect(1258, 300, 22, 22), QSize(300, 100),
         QRect(900, 100, 380, 600), true, true, false},
        {"no room below", QRect(600, 740, 22, 22), QSize(200, 120), QRect(300, 300, 656, 480),
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Popover::Placement placed = Popover::placement(c.anchor, c.size, c.window, screen);
        EXPECT_EQ(placed.frame.size(), c.size);
        EXPECT_TRUE(screen.contains(placed.frame));
        EXPECT_EQ(c.window.contains(placed.frame), c.insideWindow);
        EXPECT_EQ(placed.below, c.below);
        // Next to the control, on the edge that faces it.
        if (c.below) {
            EXPECT_GT(placed.frame.top(), c.anchor.bottom());
            EXPECT_LE(placed.frame.top() - c.anchor.bottom(), 4);
            EXPECT_EQ(placed.tip.y(), placed.frame.top());
        } else {
            EXPECT_LT(placed.frame.bottom(), c.anchor.top());
            EXPECT_LE(c.anchor.top() - placed.frame.bottom(), 4);
            EXPECT_EQ(placed.tip.y(), placed.frame.bottom());
        }
        // The arrow over the control's middle; against a screen edge, as near as the sheet's
        // corner lets it come.
        if (c.tipOverAnchor)
            EXPECT_LE(std::abs(placed.tip.x() - c.anchor.center().x()), 1);
        else
            EXPECT_TRUE(c.anchor.left() <= placed.tip.x() + 20 &&
                        placed.tip.x() < c.anchor.right());
        EXPECT_GE(placed.tip.x() - Popover::arrowHalfWidth, placed.frame.left());
        EXPECT_LE(placed.tip.x() + Popover::arrowHalfWidth, placed.frame.right());
    }
}

} // namespace
