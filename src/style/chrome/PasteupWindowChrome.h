#pragma once

#include <QPalette>
#include <QPixmap>

class QWidget;

// The paper frame of every application window, given once right after the window is made:
// Fusion's light palette whatever the desktop theme, the painted ground (or the ground colour)
// behind everything, and content that drags the window by its background where the window
// manager allows it.
//
// The window manager's own title bar and close button stay: a Linux window without them cannot
// be moved or closed on many desktops, and decorations cannot be made transparent from here.
namespace PasteupWindowChrome {

void apply(QWidget* window);

// The light palette the chrome gives, with the ground as the window brush (none: the ground
// colour).
QPalette palette(const QPixmap* ground);

} // namespace PasteupWindowChrome
