/*
 * Reads what the X server and window properties say about one window or the root, for callers that
 * know nothing of X11. Each query takes the shared connection, sends a request and waits for its
 * reply before going on. Property reads go through cardinals(), whose nullopt means "not there",
 * kept apart from an empty list.
 */
#include "platform/WindowFacts.h"
#include "platform/x11/X11Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/shape.h>

using X11Connection::own;
using X11Connection::Owned;

namespace {

// A property's 32-bit values; none when it is absent or of another format.
std::optional<std::vector<quint32>> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                              const QByteArray& property) {
    // An atom that could not be interned is treated like an absent property.
    const xcb_atom_t atom = X11Connection::intern(connection, property);
    if (atom == XCB_NONE)
        return std::nullopt;
    // The length is in 32-bit units, so at most 4096 values are read. With no error pointer
    // passed, an X error shows only as a null reply.
    auto reply = own(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    if (!reply || reply->type == XCB_NONE || reply->format != 32)
        return std::nullopt;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<quint32>(values, values + count);
}

QByteArray atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    auto reply =
        own(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply)
        return {};
    // The name is not null-terminated, so its length must be passed along.
    return QByteArray(xcb_get_atom_name_name(reply.get()),
                      xcb_get_atom_name_name_length(reply.get()));
}

} // namespace

bool WindowFacts::hasState(const char* name) const {
    return std::find(states.begin(), states.end(), QByteArray(name)) != states.end();
}

namespace WindowInspector {

std::optional<WindowFacts> facts(quint32 window) {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection || window == XCB_NONE)
        return std::nullopt;
    auto attributes = own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    auto geometry =
        own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // Both replies are required; a window destroyed in the meantime ends here. The reads below are
    // optional and leave their field's default when they fail.
    if (!attributes || !geometry)
        return std::nullopt;

    WindowFacts facts;
    facts.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    facts.overrideRedirect = attributes->override_redirect != 0;
    facts.depth = geometry->depth;

    // WM_HINTS: flags first, then the input field, which counts only with the InputHint flag.
    constexpr quint32 inputHint = 1;
    // Two values must exist before the second is read. Flags 3 with input 0 give 3 & 1 = 1, so
    // acceptsFocus becomes false; flags 2 leave it untouched.
    if (const auto hints = cardinals(connection, window, "WM_HINTS");
        hints && hints->size() >= 2 && ((*hints)[0] & inputHint))
        facts.acceptsFocus = (*hints)[1] != 0;

    // Each state costs a round trip for its name; a failed lookup adds an empty name.
    if (const auto states = cardinals(connection, window, "_NET_WM_STATE"))
        for (quint32 atom : *states)
            facts.states.push_back(atomName(connection, atom));
    if (const auto desktop = cardinals(connection, window, "_NET_WM_DESKTOP");
        desktop && !desktop->empty())
        facts.desktop = desktop->front();

    auto rectangles = own(xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT), nullptr));
    // Rectangles without area are dropped, since they can take no input.
    if (rectangles) {
        const xcb_rectangle_t* each = xcb_shape_get_rectangles_rectangles(rectangles.get());
        const int count = xcb_shape_get_rectangles_rectangles_length(rectangles.get());
        for (int i = 0; i < count; ++i)
            if (each[i].width > 0 && each[i].height > 0)
                facts.inputRegion.emplace_back(each[i].x, each[i].y, each[i].width, each[i].height);
    }
    return facts;
}

std::optional<quint32> activeWindow() {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return std::nullopt;
    const auto values = cardinals(connection, X11Connection::root(), "_NET_ACTIVE_WINDOW");
    if (!values)
        return std::nullopt;
    // An empty property gives 0, which is XCB_NONE; nullopt is kept for a property that could not
    // be read.
    return values->empty() ? 0 : values->front();
}

std::optional<qint64> processOf(quint32 window) {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection || window == XCB_NONE)
        return std::nullopt;
    const auto values = cardinals(connection, window, "_NET_WM_PID");
    if (!values || values->empty())
        return std::nullopt;
    // Widened to 64 bits so that no 32-bit value turns negative.
    return qint64(values->front());
}

std::optional<std::vector<quint32>> stacking() {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return std::nullopt;
    // The window manager lists its windows from bottom to top, so the last is the highest.
    return cardinals(connection, X11Connection::root(), "_NET_CLIENT_LIST_STACKING");
}

} // namespace WindowInspector
