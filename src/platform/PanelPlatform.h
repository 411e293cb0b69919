#pragma once

#include <QRegion>

#include <memory>
#include <optional>

class QWidget;

// The window system's side of the break panel, so the overlay never asks which desktop it runs
// on. The panel is a top-level widget; every call takes it after it has a native window.
class PanelPlatform {
public:
    virtual ~PanelPlatform() = default;

    // Once, after the native window exists and before it is first shown: on every workspace,
    // above other windows but below menus and popups, out of the taskbar, the pager and the
    // window switcher, out of reach of the window manager's moves, and click-through.
    virtual void prepare(QWidget& panel) = 0;

    // Takes clicks inside a region of the window's own coordinates and lets every other click
    // fall through to the windows below (an empty region: all of them), without re-creating or
    // re-mapping the window. The window system routes each click by the region it holds when
    // the click comes, so it must say what takes clicks before the pointer gets there. Only the
    // change from the last region goes to the window system.
    virtual void setInputRegion(QWidget& panel, const QRegion& region) = 0;

    // Whether a compositing manager runs now; without one transparent pixels show black. Asks
    // the window system at each call: call it when the panel is placed, not per sample.
    virtual bool compositorActive() = 0;

    // Cuts the window to a region of its own coordinates (its bounding shape; an empty region
    // shows nothing), or restores the whole window with none. Only the change from the last cut
    // goes to the window system.
    virtual void setShape(QWidget& panel, const std::optional<QRegion>& shape) = 0;
};

// The running desktop's platform (X11 through xcb; without an X connection it leaves the window
// as it is and reports a compositor, so nothing is shaped).
std::shared_ptr<PanelPlatform> makeDesktopPanelPlatform();
