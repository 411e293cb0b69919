#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

// What the runtime checks observe of the real panel and of the desktop around it. On X11 each
// answer is read back from the server (the window's attributes, its ICCCM and EWMH properties,
// its input shape and the window manager's stacking order); on a platform without an X
// connection it falls back to what Qt was told.
namespace PanelEvidence {

// The first top-level widget carrying the panel identifier; with `visibleOnly`, the first one
// that is shown.
QWidget* findPanel(bool visibleOnly = false);
bool anyPanel();

bool isVisible(QWidget& panel);
// Never given the keyboard: it asks not to be (input hint, no-focus flag) and is not the
// focused or active window.
bool isNonActivating(QWidget& panel);
// Has an alpha channel (a 32-bit visual on X11) and paints no background of its own.
bool isTransparent(QWidget& panel);
// Kept above normal windows: the above state, and no window without it stacked over the panel
// where the window manager keeps a stacking order.
bool isAboveNormalWindows(QWidget& panel);
// On every workspace: the window manager keeps it on all desktops.
bool isOnAllWorkspaces(QWidget& panel);
// A first click reaches the content without a focus round trip: the window takes no focus and
// the content wants none.
bool acceptsFirstClick(QWidget& panel);
// Whether a click at a screen point (y up) falls through the window right now: outside its
// input region, which the window system routes clicks by.
bool ignoresMouseAt(QWidget& panel, QPointF screenPoint);

// The application's own active window, compared by identity.
QPointer<QWidget> keyWindow();
// The process owning the window the desktop gives the keyboard to; none when unknown.
std::optional<qint64> frontmostProcess();

} // namespace PanelEvidence
