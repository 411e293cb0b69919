/*
 * Lends out Qt's own X connection and finds the screen, root window and atoms that go with it. The
 * connection stays Qt's, so callers must not disconnect it.
 */
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace X11Connection {

xcb_connection_t* current() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root() {
    xcb_connection_t* connection = current();
    if (!connection)
        return XCB_NONE;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops at the last screen when the number is too high: with 2 screens, number 5 gives the
    // second.
    for (int skip = screenNumber(); skip > 0 && screens.rem > 1; --skip)
        xcb_screen_next(&screens);
    return screens.data ? screens.data->root : XCB_NONE;
}

int screenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // Searching from the last colon skips dots in the host name: "a.b:0.1" gives 1, "a.b:0" gives
    // 0.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int number = display.mid(dot + 1).toInt(&ok);
    return ok && number >= 0 ? number : 0;
}

// The 0 passed to xcb_intern_atom makes the server create an atom that doesn't exist yet.
xcb_atom_t intern(xcb_connection_t* connection, const QByteArray& name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

} // namespace X11Connection
