/*
 * Decides the Qt platform from the mode's policy, then the environment, and probes X11 only where
 * needed.
 */
#include "shell/modes/PlatformChoice.h"

#include <QtGlobal>

DisplayEnvironment DisplayEnvironment::current() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
}

PlatformChoice choosePlatform(ActivationPolicy policy, const DisplayEnvironment& environment,
                              const std::function<bool()>& x11DisplayOpens) {
    static const QByteArray xcb = QByteArrayLiteral("xcb");
    static const QByteArray offscreen = QByteArrayLiteral("offscreen");
    switch (policy) {
    case ActivationPolicy::prohibited:
        return {offscreen, true};
    case ActivationPolicy::accessory:
        if (!environment.qtPlatform.isEmpty()) {
            return {std::nullopt, true};
        }
        // The probe runs only when DISPLAY is set; if it fails, the checks go offscreen.
        if (!environment.x11Display.isEmpty() && x11DisplayOpens()) {
            return {xcb, true};
        }
        return {offscreen, true};
    case ActivationPolicy::regular:
        break;
    }
    if (!environment.qtPlatform.isEmpty()) {
        // A list such as "xcb;offscreen" falls back by itself; only xcb alone would abort.
        return {std::nullopt, environment.qtPlatform != xcb || x11DisplayOpens()};
    }
    // DISPLAY wins over WAYLAND_DISPLAY: when both are set and the probe fails, the result is
    // unavailable, with no turn to Wayland.
    if (!environment.x11Display.isEmpty()) {
        return {xcb, x11DisplayOpens()};
    }
    // Without DISPLAY, Qt picks the platform itself, and only WAYLAND_DISPLAY counts as a display.
    return {std::nullopt, !environment.waylandDisplay.isEmpty()};
}
