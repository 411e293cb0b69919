#include "desktop/DesktopTest.h"
#include "style/buttons/PaperTabButton.h"
#include "style/chrome/PasteupWindowChrome.h"

#include <gtest/gtest.h>

namespace {

using DesktopTest::session;
using DesktopTest::settle;
using DesktopTest::waitFor;

bool moveTo(QPoint at) {
    return session->xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
}

// Presses at a global point, drags by an offset in small steps and lets go, as a hand does.
// The window manager takes the drag over once the application has seen the press; on a busy
// machine that may be after the first steps, so the pointer is nudged at its goal before the
// release (the manager moves the window by the pointer's way from the press).
bool drag(QPoint from, QPoint by) {
    if (!session->xdotool(
            {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"}))
        return false;
    settle(300);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        if (!moveTo(from + by * i / steps))
            return false;
        settle(60);
    }
    settle(300);
    const bool nudged = moveTo(from + by + QPoint(1, 1)) && moveTo(from + by);
    settle(200);
    return session->xdotool({"mouseup", "1"}) && nudged;
}

} // namespace

TEST(WindowChromeOnADesktop, TheBackgroundMovesTheWindowAndTheButtonsStillWork) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dozel"));
    window.resize(420, 260);
    PasteupWindowChrome::apply(&window);
    auto* tab = new PaperTabButton(QStringLiteral("Start"), PaperTone::sun, false, &window);
    tab->resize(tab->sizeHint());
    tab->move(40, 40);
    int clicks = 0;
    QObject::connect(tab, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    window.move(200, 150);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    settle(500);

    // A drag on the painted ground takes the window along; the window manager keeps its frame.
    const QPoint before = window.frameGeometry().topLeft();
    const auto movedBy = [&](QPoint offset) {
        const QPoint moved = window.frameGeometry().topLeft() - before;
        return std::abs(moved.x() - offset.x()) <= 8 && std::abs(moved.y() - offset.y()) <= 8;
    };
    ASSERT_TRUE(drag(window.mapToGlobal(QPoint(300, 200)), QPoint(120, 80)));
    // The application learns the new place once the window manager is done.
    EXPECT_TRUE(waitFor([&] { return movedBy(QPoint(120, 80)); }))
        << "moved by " << (window.frameGeometry().topLeft() - before).x() << ","
        << (window.frameGeometry().topLeft() - before).y();
    settle(300);

    // A drag that starts on a button stays with the button: the window keeps its place.
    const QPoint placed = window.frameGeometry().topLeft();
    ASSERT_TRUE(drag(tab->mapToGlobal(tab->ribbonRect().center().toPoint()), QPoint(60, 0)));
    settle(500);
    EXPECT_EQ(window.frameGeometry().topLeft(), placed);
    EXPECT_EQ(clicks, 0); // released outside the tab: no click

    // The keyboard: Tab shows where the focus is (the press above gave it to the tab), Space
    // and Enter press the tab.
    ASSERT_TRUE(session->xdotool({"key", "Tab"}));
    ASSERT_TRUE(waitFor([&] { return tab->hasFocus() && tab->showsFocusRing(); }));
    ASSERT_TRUE(session->xdotool({"key", "space"}));
    ASSERT_TRUE(waitFor([&] { return clicks == 1; }));
    ASSERT_TRUE(session->xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([&] { return clicks == 2; }));
}
