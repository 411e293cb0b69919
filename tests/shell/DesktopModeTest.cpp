/*
 * Feeds fixed argument lists to DesktopMode::select and compares the result with the expected
 * mode, then checks which activation policy each kind gives. Nothing is launched, so only the
 * choice itself is tested.
 */
#include "shell/modes/DesktopMode.h"

#include <gtest/gtest.h>

namespace {

using Kind = DesktopMode::Kind;

TEST(DesktopModeTest, TakesTheFirstDesktopOptionWhoseValuesAreThere) {
    // An option takes the arguments after it as its values even when they look like options: in
    // "--render-animation-pack pack --demo" the two values are "pack" and "--demo". With "pack"
    // alone one value is missing, so the option is skipped and the menu bar mode remains.
    const struct {
        const char* name;
        QStringList arguments;
        DesktopMode expected;
    } cases[] = {
        {"nothing asked", {"dozel"}, {Kind::menuBar, {}, false}},
        {"demo anywhere", {"dozel", "x", "--demo", "y"}, {Kind::menuBar, {}, true}},
        {"the program path is an argument too", {"--demo"}, {Kind::menuBar, {}, true}},
        {"option names are case-sensitive", {"dozel", "--Acceptance", "a"}, {Kind::menuBar}},
        {"an option standing last is passed over", {"dozel", "--acceptance"}, {Kind::menuBar}},
        {"a pack rendering needs both folders",
         {"dozel", "--render-animation-pack", "pack", "--demo"},
         {Kind::renderAnimationPack, {"pack", "--demo"}}},
        {"a pack rendering with one value is passed over",
         {"dozel", "--render-animation-pack", "pack"},
         {Kind::menuBar}},
        {"the fixed order wins over the position",
         {"dozel", "--runtime-checks", "checks", "--acceptance", "report"},
         {Kind::acceptance, {"report"}}},
        {"a passed-over option lets the next one apply",
         {"dozel", "--render-previews", "out", "--runtime-checks"},
         {Kind::renderPreviews, {"out"}}},
        {"only the first occurrence counts",
         {"dozel", "--runtime-checks", "first", "--runtime-checks", "second"},
         {Kind::runtimeChecks, {"first"}}},
        {"a complete mode ignores demo",
         {"dozel", "--demo", "--render-previews", "out"},
         {Kind::renderPreviews, {"out"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopMode::select(c.arguments), c.expected) << c.name;
    }
}

// Each mode is built from its kind alone, so no option values or demo flag are given that could
// influence the policy.
TEST(DesktopModeTest, EachModeHasItsPolicy) {
    EXPECT_EQ(DesktopMode{Kind::menuBar}.policy(), ActivationPolicy::regular);
    EXPECT_EQ(DesktopMode{Kind::acceptance}.policy(), ActivationPolicy::regular);
    EXPECT_EQ(DesktopMode{Kind::runtimeChecks}.policy(), ActivationPolicy::accessory);
    EXPECT_EQ(DesktopMode{Kind::renderPreviews}.policy(), ActivationPolicy::prohibited);
    EXPECT_EQ(DesktopMode{Kind::renderAnimationPack}.policy(), ActivationPolicy::prohibited);
}

} // namespace
