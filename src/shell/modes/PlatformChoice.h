#pragma once

#include "shell/modes/DesktopMode.h"

#include <QByteArray>

#include <functional>
#include <optional>

// What the process environment says about the displays, read before any application object
// exists.
struct DisplayEnvironment {
    QByteArray qtPlatform;     // QT_QPA_PLATFORM
    QByteArray x11Display;     // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY

    static DisplayEnvironment current();
};

// The Qt platform a mode's application object is made on. It must be chosen before that object
// exists, and Qt's xcb platform aborts the process when it cannot reach its display, so the
// display is probed first.
struct PlatformChoice {
    // The value to give QT_QPA_PLATFORM; none leaves the environment's (or Qt's own) choice.
    std::optional<QByteArray> platform;
    // False when the mode could show nothing on any display.
    bool displayAvailable = true;

    bool operator==(const PlatformChoice&) const = default;
};

// Regular modes run on X11 whenever DISPLAY is set and the environment names no platform (the
// panel's pointer tracking, stacking and click-through need X11, also under XWayland); without
// any display they cannot run. The runtime checks fall back to offscreen, where they report that
// no display is usable. The renderers always run offscreen, so their images are the same
// everywhere. `x11DisplayOpens` is asked only when the answer depends on it.
PlatformChoice choosePlatform(ActivationPolicy policy, const DisplayEnvironment& environment,
                              const std::function<bool()>& x11DisplayOpens);
