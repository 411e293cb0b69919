/*
 * Runs choosePlatform over a table of policies and environments and checks the platform name and
 * whether a display counts as available. The X11 probe is a lambda with a fixed answer, so no X
 * server is needed.
 */
#include "shell/modes/PlatformChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformChoiceTest, PicksThePlatformBeforeTheApplicationExists) {
    using enum ActivationPolicy;
    // No platform name, yet a display is available: the result for cases where none has to be
    // forced.
    const PlatformChoice keep{std::nullopt, true};
    const PlatformChoice xcb{QByteArrayLiteral("xcb"), true};
    const PlatformChoice offscreen{QByteArrayLiteral("offscreen"), true};
    // The answer of the probe is not enough by itself: "no display at all" has x11Opens set to
    // true, but its display name is empty and no display is expected.
    const struct {
        const char* name;
        ActivationPolicy policy;
        DisplayEnvironment environment;
        bool x11Opens;
        PlatformChoice expected;
    } cases[] = {
        {"X11 desktop", regular, {"", ":0", ""}, true, xcb},
        {"Wayland session with XWayland", regular, {"", ":0", "wayland-0"}, true, xcb},
        {"X display that does not answer", regular, {"", ":9", ""}, false, {"xcb", false}},
        {"no display at all", regular, {"", "", ""}, true, {std::nullopt, false}},
        {"Wayland without XWayland", regular, {"", "", "wayland-0"}, false, keep},
        {"the platform named in the environment", regular, {"offscreen", "", ""}, false, keep},
        {"xcb named but unreachable", regular, {"xcb", ":9", ""}, false, {std::nullopt, false}},
        {"xcb with a fallback of its own", regular, {"xcb;offscreen", "", ""}, false, keep},
        {"runtime checks on X11", accessory, {"", ":0", ""}, true, xcb},
        {"runtime checks without a display", accessory, {"", ":9", ""}, false, offscreen},
        {"runtime checks on a named platform", accessory, {"wayland", "", ""}, false, keep},
        {"renderers always offscreen", prohibited, {"xcb", ":0", ""}, true, offscreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int probes = 0;
        const PlatformChoice choice = choosePlatform(c.policy, c.environment, [&] {
            ++probes;
            return c.x11Opens;
        });
        EXPECT_EQ(choice.platform, c.expected.platform);
        EXPECT_EQ(choice.displayAvailable, c.expected.displayAvailable);
        // An upper bound, not an exact count: a case may be settled without asking the probe, but
        // none may ask twice.
        EXPECT_LE(probes, 1);
    }
}

} // namespace
