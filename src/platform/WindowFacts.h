#pragma once

#include <QByteArray>
#include <QRect>

#include <optional>
#include <vector>

// What the window system and the window manager say about one of our windows, read back from the
// server rather than from Qt's flags, so a check proves what other clients see. The states are
// named as EWMH names them (_NET_WM_STATE_ABOVE, ...).
struct WindowFacts {
    bool viewable = false;         // mapped, and every ancestor mapped
    int depth = 0;                 // 32 for a window with an alpha channel
    bool overrideRedirect = false; // placed without the window manager
    // The ICCCM input hint: false when the window asks never to be given keyboard focus.
    bool acceptsFocus = true;
    std::vector<QByteArray> states; // _NET_WM_STATE, as atom names
    std::optional<quint32> desktop; // _NET_WM_DESKTOP; 0xFFFFFFFF is every desktop
    std::vector<QRect> inputRegion; // the input shape; empty when every click falls through
    bool hasState(const char* name) const;
};

// Reads windows of the display the application runs on (X11 today: `x11/X11WindowInspector.cpp`).
// Every call is a few round trips; none without a connection to the window system (offscreen).
namespace WindowInspector {

std::optional<WindowFacts> facts(quint32 window);
// _NET_ACTIVE_WINDOW of the root window: the window the window manager gave the keyboard;
// none without a window manager that keeps it (or no X connection), 0 when no window has it.
std::optional<quint32> activeWindow();
// _NET_WM_PID of a window.
std::optional<qint64> processOf(quint32 window);
// _NET_CLIENT_LIST_STACKING: the managed windows from the bottom up; none without a window
// manager that keeps it.
std::optional<std::vector<quint32>> stacking();

} // namespace WindowInspector
