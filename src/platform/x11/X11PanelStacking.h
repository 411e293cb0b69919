#pragma once

#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

class QSocketNotifier;
class QTimer;

// Keeps one window the window manager does not manage (override-redirect) above every window it
// does manage, and below the unmanaged ones that come after it: menus, tooltips and popups of
// any application, the tray's menu among them, stay on top of it.
//
// A window manager stacks its own windows and never ours, so each time it raises or maps one
// the panel would end up below it. The keeper watches the root window's children on a
// connection of its own (the events Qt would misread as screen changes never reach Qt's) and,
// once per change, puts the window directly above the highest mapped managed window.
class X11PanelStacking final : public QObject {
    Q_OBJECT

public:
    // `window` must exist on the application's display; nothing happens without one.
    explicit X11PanelStacking(xcb_window_t window, QObject* parent = nullptr);
    ~X11PanelStacking() override;

    // Puts the window where it belongs now (one tree query and one attributes round trip).
    void restack();

private:
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_window_t root_ = XCB_NONE;
    QSocketNotifier* notifier_ = nullptr;
    // Restacks at most once per turn of the event loop, however many windows moved.
    QTimer* pending_ = nullptr;
};
