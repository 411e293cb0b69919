/*
 * Maps the arguments to a desktop mode and its folders, and that mode to the policy from which the
 * Qt platform is chosen.
 */
#include "shell/modes/DesktopMode.h"

#include "shell/modes/CommandLine.h"

#include <array>

ActivationPolicy DesktopMode::policy() const {
    switch (kind) {
    case Kind::acceptance:
    case Kind::menuBar:
        return ActivationPolicy::regular;
    case Kind::runtimeChecks:
        return ActivationPolicy::accessory;
    case Kind::renderPreviews:
    case Kind::renderAnimationPack:
        return ActivationPolicy::prohibited;
    }
    return ActivationPolicy::regular;
}

DesktopMode DesktopMode::select(const QStringList& arguments) {
    struct Option {
        QStringView name;
        qsizetype valueCount;
        Kind kind;
    };
    static constexpr std::array options{
        Option{u"--acceptance", 1, Kind::acceptance},
        Option{u"--runtime-checks", 1, Kind::runtimeChecks},
        Option{u"--render-previews", 1, Kind::renderPreviews},
        Option{u"--render-animation-pack", 2, Kind::renderAnimationPack},
    };
    // Table order decides, not argument order. For "--runtime-checks out --acceptance", acceptance
    // lacks its value and is passed over, so the runtime checks run with "out".
    for (const Option& option : options) {
        if (auto folders = CommandLine::valuesAfter(arguments, option.name, option.valueCount)) {
            return DesktopMode{option.kind, std::move(*folders), false};
        }
    }
    // "--demo" is looked at only here; beside a complete tool option it has no effect.
    return DesktopMode{Kind::menuBar, {}, CommandLine::contains(arguments, u"--demo")};
}
