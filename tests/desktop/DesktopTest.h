#pragma once

// What the display tests share: the process's desktop session (made by main.cpp before the
// application), waits that let Qt run, and a small window that counts what reaches it.

#include "support/DesktopSession.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace DesktopTest {

inline constexpr QSize screenSize{1280, 800};
inline DesktopSession* session = nullptr;

using TestWait::waitFor;

// Lets the server and Qt exchange what is pending, for checks that something does NOT happen.
inline void settle(int milliseconds = 300) {
    TestWait::pause(milliseconds);
}

// An ordinary application window in one flat colour that counts clicks and keeps typed text.
class CountingWindow final : public QWidget {
public:
    explicit CountingWindow(QColor colour = QColor(40, 120, 200))
        : colour(colour) {
        setWindowTitle(QStringLiteral("below"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int clicks = 0;
    QString typed;
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

// Clicks at a global position with real XTest input.
inline bool clickAt(QPoint global) {
    return session->xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                             QString::number(global.y()), QStringLiteral("click"),
                             QStringLiteral("1")});
}

// Moves the pointer to a global position and clicks there once the panel's pointer timer has
// decided (`clickThrough` tells what it decided) and the server has the panel's input where the
// click goes: the decision may still stand from where the pointer came from, and without a
// compositor the cut dissolves in as the panel enters.
inline bool clickAfterSample(QPoint global, xcb_window_t panel,
                             const std::function<bool()>& clickThrough, bool panelTakesIt) {
    return session->xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                             QString::number(global.y())}) &&
           waitFor([&] {
               return clickThrough() == !panelTakesIt &&
                      (session->pointer().window == panel) == panelTakesIt;
           }) &&
           session->xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace DesktopTest
