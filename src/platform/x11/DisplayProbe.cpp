#include "platform/x11/DisplayProbe.h"

#include <xcb/xcb.h>

namespace DisplayProbe {

bool canOpenX11(const QByteArray& displayName) {
    xcb_connection_t* connection =
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    // xcb_connect never returns null: a failed connection is an error object to free all the same.
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

} // namespace DisplayProbe
