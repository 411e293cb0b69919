/*
 * Reads Qt's displays and cursor afresh at each call and flips them into y-up space.
 */
#include "platform/SystemScreens.h"

#include "platform/ScreenSpace.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace SystemScreens {

std::vector<DozelScreen> list() {
    // One space serves the whole list: with a primary 1080 high at the origin, a display 1200 high
    // at Qt y 0 gets y = 1080 - 0 - 1200 = -120.
    const ScreenSpace space = ScreenSpace::current();
    std::vector<DozelScreen> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        DozelScreen entry;
        entry.frame = space.toScreen(QRectF(screen->geometry()));
        entry.visibleFrame = space.toScreen(QRectF(screen->availableGeometry()));
        if (!screen->name().isEmpty())
            entry.number = screen->name();
        screens.push_back(entry);
    }
    return screens;
}

QPointF pointer() {
    return ScreenSpace::current().toScreen(QPointF(QCursor::pos()));
}

} // namespace SystemScreens
