#pragma once

#include <xcb/xcb.h>

// Whether a compositing manager runs on the application's X screen: EWMH has it own the
// selection _NET_WM_CM_S<screen>. The atom is made once; each question is one round trip.
class X11Compositor {
public:
    // False without an X connection.
    bool running();

private:
    xcb_atom_t selection = XCB_NONE;
};
