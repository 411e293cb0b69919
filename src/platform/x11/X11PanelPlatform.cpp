#include "platform/x11/X11PanelPlatform.h"

#include "platform/x11/X11Connection.h"

#include <QWidget>
#include <QWindow>

#include <array>

namespace {

// _NET_WM_DESKTOP's value for "on every desktop".
constexpr quint32 allDesktops = 0xFFFFFFFF;

void setAtoms(xcb_connection_t* connection, xcb_window_t window, const QByteArray& property,
              xcb_atom_t type, const quint32* values, quint32 count) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        X11Connection::intern(connection, property), type, 32, count, values);
}

} // namespace

void X11PanelPlatform::prepare(QWidget& panel) {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return;
    const auto window = static_cast<xcb_window_t>(panel.winId());
    // Read by the window manager when the window is mapped; Qt merges its own states (above,
    // stays on top) into this list rather than replacing it.
    const std::array<quint32, 4> states{
        X11Connection::intern(connection, "_NET_WM_STATE_STICKY"),
        X11Connection::intern(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        X11Connection::intern(connection, "_NET_WM_STATE_SKIP_PAGER"),
        X11Connection::intern(connection, "_NET_WM_STATE_ABOVE"),
    };
    setAtoms(connection, window, "_NET_WM_STATE", XCB_ATOM_ATOM, states.data(), states.size());
    setAtoms(connection, window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, &allDesktops, 1);
    xcb_flush(connection);
}

void X11PanelPlatform::setClickThrough(QWidget& panel, bool clickThrough) {
    // The flag on the QWindow only swaps the input region; QWidget::setWindowFlag would
    // re-create and hide the window.
    if (QWindow* window = panel.windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, clickThrough);
}

bool X11PanelPlatform::compositorActive() {
    // Off X (offscreen, Wayland) transparency is the platform's business: never shape there.
    if (!X11Connection::current())
        return true;
    return compositor.running();
}

void X11PanelPlatform::setShape(QWidget& panel, const std::optional<QRegion>& shape) {
    // Cut on the window, not the widget: a widget's mask also clips every paint to it, and the
    // cut of a drawn animal runs to a thousand rectangles a row or two high, into which each
    // repaint would be broken, cleared, painted and sent to the server rectangle by rectangle.
    // What shows and takes input is the window's shape either way.
    panel.winId(); // the window, made now if it is not yet
    if (QWindow* window = panel.windowHandle())
        window->setMask(shape.value_or(QRegion()));
}

std::shared_ptr<PanelPlatform> makeDesktopPanelPlatform() {
    return std::make_shared<X11PanelPlatform>();
}
