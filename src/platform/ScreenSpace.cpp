#include "platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>

ScreenSpace ScreenSpace::current() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return ScreenSpace(0);
    // QRect::bottom() is the last row; the edge lies one past it.
    const QRect geometry = primary->geometry();
    return ScreenSpace(geometry.y() + geometry.height());
}
