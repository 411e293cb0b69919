/*
 * Checks the parts of the overlay that are pure functions of time: when it starts to accept
 * interaction, how far it has faded and slid, and which hue its edge has. They take ages or
 * instants as plain numbers, so no clock is needed. Undefined times must still give a usable value
 * in each of them.
 */
#include "core/overlay/OverlayPresentation.h"

#include "NonFinite.h"
#include "core/overlay/OverlayEntryGate.h"
#include "core/photo/RainbowEdge.h"

#include <gtest/gtest.h>

TEST(OverlayEntryGate, ClampsItsDurationAndOpensAtItsEnd) {
    // The range is 0.6 to 5 seconds. Any non-finite duration becomes 0.6, so positive infinity
    // does not end up at the upper limit.
    const std::pair<double, double> durations[] = {
        {0.2, 0.6}, {9, 5}, {2.5, 2.5}, {undefined, 0.6}, {infinity, 0.6}, {-infinity, 0.6}};
    for (const auto& [given, kept] : durations)
        EXPECT_EQ(OverlayEntryGate(100, given).duration, kept) << given;

    const OverlayEntryGate gate(1000, 1.5);
    EXPECT_FALSE(gate.allowsInteraction(1001.499));
    EXPECT_TRUE(gate.allowsInteraction(1001.5));
}

TEST(OverlayPresentation, FadesAndSlidesInAndOut) {
    struct Case {
        const char* name;
        std::optional<double> entryAge;
        std::optional<double> leaveAge;
        bool reducedMotion;
        double opacity;
        double offsetY;
    };
    // The fade takes 0.55 seconds and eases out: half way, opacity is 1 - 0.5^3 = 0.875. The
    // offset is 35 * (1 - opacity), or 0 with reduced motion. Entry and departure multiply, so
    // leaving half way through both gives 0.875 * 0.875 = 0.765625.
    const Case cases[] = {
        {"no ages", {}, {}, false, 1, 0},
        {"just appeared", 0, {}, false, 0, 35},
        {"half way in", 0.275, {}, false, 0.875, 35 * 0.125},
        {"fully in", 0.55, {}, false, 1, 0},
        {"long in", 100, {}, false, 1, 0},
        {"before appearing", -1, {}, false, 0, 35},
        {"reduced motion keeps the fade", 0.275, {}, true, 0.875, 0},
        {"leaving half way", 10.275, 0.275, false, 0.875, 35 * 0.125},
        {"left", 10.55, 0.55, false, 0, 35},
        {"long gone", 100, 50, false, 0, 35},
        {"leaving without entry age", {}, 0.275, false, 0.875, 35 * 0.125},
        // The departure began half way through the fade-in and fades from there.
        {"leaving while entering", 0.55, 0.275, false, 0.875 * 0.875, 35 * (1 - 0.875 * 0.875)},
        {"leave not yet begun", 0.55, -0.1, false, 1, 0},
        {"undefined leave age", 0.55, undefined, false, 0, 35},
    };
    for (const auto& c : cases) {
        const OverlayPresentation presentation(c.entryAge, c.leaveAge, c.reducedMotion);
        EXPECT_NEAR(presentation.opacity, c.opacity, 1e-12) << c.name;
        EXPECT_NEAR(presentation.offsetY, c.offsetY, 1e-12) << c.name;
    }
}

TEST(RainbowEdge, HueCyclesEveryTenSecondsFromItsStart) {
    // The hue starts at 0.55, grows by 0.1 a second and wraps at 1: after 5 seconds 1.05 becomes
    // 0.05.
    const std::pair<double, double> hues[] = {{0, 0.55},       {5, 0.05},  {4.5, 0},
                                              {10, 0.55},      {-3, 0.55}, {undefined, 0.55},
                                              {infinity, 0.55}};
    for (const auto& [elapsed, hue] : hues)
        EXPECT_NEAR(RainbowEdge::hue(elapsed, false), hue, 1e-12) << elapsed;
    EXPECT_EQ(RainbowEdge::hue(5, true), 0.55);
    // Even an enormous elapsed time has to wrap into the range from 0 up to, but not including, 1.
    const double late = RainbowEdge::hue(1e18, false);
    EXPECT_GE(late, 0);
    EXPECT_LT(late, 1);
}
