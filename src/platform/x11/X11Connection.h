#pragma once

#include <QByteArray>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// The X connection Qt's xcb platform uses, null on any other platform (offscreen, Wayland).
namespace X11Connection {

xcb_connection_t* current();
xcb_window_t root();
// The X screen number of the application's display (the n of ":0.n"), 0 by default.
int screenNumber();
// One round trip; XCB_NONE when the atom cannot be made.
xcb_atom_t intern(xcb_connection_t* connection, const QByteArray& name);

// A reply xcb allocated, freed with it.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

} // namespace X11Connection
