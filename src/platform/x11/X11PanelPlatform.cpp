#include "platform/x11/X11PanelPlatform.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11PanelStacking.h"

#include <QWidget>

#include <array>
#include <vector>
#include <xcb/shape.h>

namespace {

// _NET_WM_DESKTOP's value for "on every desktop".
constexpr quint32 allDesktops = 0xFFFFFFFF;

void setAtoms(xcb_connection_t* connection, xcb_window_t window, const QByteArray& property,
              xcb_atom_t type, const quint32* values, quint32 count) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        X11Connection::intern(connection, property), type, 32, count, values);
}

std::vector<xcb_rectangle_t> rectangles(const QRegion& region) {
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(region.rectCount());
    for (const QRect& rect : region)
        rects.push_back(
            {qint16(rect.x()), qint16(rect.y()), quint16(rect.width()), quint16(rect.height())});
    return rects;
}

// One SHAPE request; the region's rectangles are already y-x banded, which spares the server
// sorting them.
void combine(xcb_connection_t* connection, xcb_window_t window, xcb_shape_kind_t kind,
             xcb_shape_op_t operation, const QRegion& region) {
    const std::vector<xcb_rectangle_t> rects = rectangles(region);
    xcb_shape_rectangles(connection, operation, kind, XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                         quint32(rects.size()), rects.data());
}

// From the shape the server holds to the next in one request: at every change the server
// recomputes the window's clip, and its own and the windows' below exposures. Only what left or
// joined it when the change is one of the two (a breathing animal changes a few rows along its
// edges); the whole new shape when it is both, as a new frame of a pack is.
void change(xcb_connection_t* connection, xcb_window_t window, xcb_shape_kind_t kind,
            const QRegion& held, const QRegion& next) {
    const QRegion removed = held - next;
    const QRegion added = next - held;
    if (!removed.isEmpty() && !added.isEmpty())
        combine(connection, window, kind, XCB_SHAPE_SO_SET, next);
    else if (!removed.isEmpty())
        combine(connection, window, kind, XCB_SHAPE_SO_SUBTRACT, removed);
    else if (!added.isEmpty())
        combine(connection, window, kind, XCB_SHAPE_SO_UNION, added);
}

} // namespace

X11PanelPlatform::X11PanelPlatform() = default;
X11PanelPlatform::~X11PanelPlatform() = default;

X11PanelPlatform::Panel* X11PanelPlatform::entry(QWidget& panel) {
    const auto window = quint32(panel.winId());
    std::shared_ptr<Panel>& slot = panels_[window];
    if (!slot || slot->widget != &panel) {
        slot = std::make_shared<Panel>();
        slot->widget = &panel;
    }
    return slot.get();
}

void X11PanelPlatform::prepare(QWidget& panel) {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return;
    const auto window = static_cast<xcb_window_t>(panel.winId());
    // Forget the windows of panels gone since.
    for (auto it = panels_.begin(); it != panels_.end();)
        it = it.value()->widget ? std::next(it) : panels_.erase(it);
    Panel* state = entry(panel);

    // Unmanaged, so the window manager keeps its hands off it. Set before the first map, the only
    // time the server reads it.
    const quint32 overrideRedirect = 1;
    xcb_change_window_attributes(connection, window, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // What a pager, a compositor's rules or a window list read, should they look at it all the
    // same.
    const std::array<quint32, 4> states{
        X11Connection::intern(connection, "_NET_WM_STATE_STICKY"),
        X11Connection::intern(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        X11Connection::intern(connection, "_NET_WM_STATE_SKIP_PAGER"),
        X11Connection::intern(connection, "_NET_WM_STATE_ABOVE"),
    };
    setAtoms(connection, window, "_NET_WM_STATE", XCB_ATOM_ATOM, states.data(), states.size());
    setAtoms(connection, window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, &allDesktops, 1);
    // Click-through from the first map on.
    combine(connection, window, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SO_SET, QRegion());
    state->input = QRegion();
    xcb_flush(connection);
    delete state->stacking.data();
    state->stacking = new X11PanelStacking(window, &panel);
}

void X11PanelPlatform::setInputRegion(QWidget& panel, const QRegion& region) {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return;
    Panel* state = entry(panel);
    const auto window = static_cast<xcb_window_t>(panel.winId());
    // Requests without a round trip and no property the window manager or Qt would act on. The
    // server holds the region; as the animal breathes only a few rows along its edges change.
    if (!state->input) {
        combine(connection, window, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SO_SET, region);
    } else {
        change(connection, window, XCB_SHAPE_SK_INPUT, *state->input, region);
    }
    state->input = region;
    xcb_flush(connection);
}

bool X11PanelPlatform::compositorActive() {
    // Off X (offscreen, Wayland) transparency is the platform's business: never shape there.
    if (!X11Connection::current())
        return true;
    return compositor.running();
}

void X11PanelPlatform::setShape(QWidget& panel, const std::optional<QRegion>& shape) {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return;
    Panel* state = entry(panel);
    const auto window = static_cast<xcb_window_t>(panel.winId());
    if (!shape) {
        if (state->shape) {
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0,
                           XCB_PIXMAP_NONE);
            // A compositor shows the window's own pixels: cleared, its background is clear.
            const quint32 clear = 0;
            xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &clear);
        }
    } else if (!state->shape) {
        // Without a compositor the server fills what the cut uncovers with the background before
        // the pixels arrive; with none it leaves what the screen showed there, never black.
        const quint32 none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &none);
        combine(connection, window, XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SO_SET, *shape);
    } else {
        change(connection, window, XCB_SHAPE_SK_BOUNDING, *state->shape, *shape);
    }
    state->shape = shape;
    xcb_flush(connection);
}

std::shared_ptr<PanelPlatform> makeDesktopPanelPlatform() {
    return std::make_shared<X11PanelPlatform>();
}
