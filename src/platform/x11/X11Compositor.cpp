/*
 * Asks the X server who owns the screen's compositing selection; an owner means a compositor runs.
 */
#include "platform/x11/X11Compositor.h"

#include "platform/x11/X11Connection.h"

#include <cstdlib>
#include <memory>

bool X11Compositor::running() {
    xcb_connection_t* connection = X11Connection::current();
    if (!connection)
        return false;
    // Only a made atom is kept, so a failed intern is tried again on the next call.
    if (selection == XCB_NONE) {
        selection = X11Connection::intern(
            connection, "_NET_WM_CM_S" + QByteArray::number(X11Connection::screenNumber()));
        if (selection == XCB_NONE)
            return false;
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    // A failed request gives a null reply, which counts as no compositor.
    return reply && reply->owner != XCB_NONE;
}
