#include "shell/modes/DesktopModes.h"

#include "cli/QtLogSilence.h"
#include "cli/StandardErrorHold.h"
#include "localization/L10n.h"
#include "overlay/MotionEnvironment.h"
#include "platform/desktop/ReduceMotionSetting.h"
#include "platform/x11/DisplayProbe.h"
#include "shell/modes/PlatformChoice.h"
#include "shell/modes/ToolModes.h"
#include "shell/tray/TrayApplication.h"

#include <QApplication>

#include <optional>

namespace DesktopModes {

namespace {

// Every animal view reads the environment; here it starts following the desktop's "reduce
// animations" choice, and keeps following it while the mode runs.
void followDesktopReduceMotion() {
    ReduceMotionSetting& setting = ReduceMotionSetting::system();
    MotionEnvironment& environment = MotionEnvironment::shared();
    environment.setReduceMotion(setting.reduced());
    QObject::connect(&setting, &ReduceMotionSetting::changed, &environment,
                     &MotionEnvironment::setReduceMotion);
}

} // namespace

int run(const DesktopMode& mode, int argc, char** argv) {
    // The tool modes keep to what the command-line modes before them promise: results on
    // standard output, and on standard error only their own failure line. Qt's warnings and
    // other libraries' complaints stay off it while they run. The tray application is no
    // command-line mode and leaves standard error alone.
    std::optional<StandardErrorHold> hold;
    std::optional<QtLogSilence> silence;
    if (mode.kind != DesktopMode::Kind::menuBar) {
        hold.emplace();
        silence.emplace();
    }
    const PlatformChoice choice = choosePlatform(mode.policy(), DisplayEnvironment::current(),
                                                 [] { return DisplayProbe::canOpenX11(); });
    if (!choice.displayAvailable) {
        StandardErrorHold::write(
            (L10n::text("没有可访问的显示器，请在桌面会话的终端中运行。") + u'\n').toUtf8());
        return 1;
    }
    if (choice.platform) {
        qputenv("QT_QPA_PLATFORM", *choice.platform);
    }
    // The review renderers draw text at one fixed DPI, so a review set is the same on every
    // machine; an explicit setting is left alone.
    if (mode.policy() == ActivationPolicy::prohibited && qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    // The application object gets only the program path: Qt would otherwise take arguments
    // such as "-platform" or "-style" for itself, and the modes have read theirs already.
    static char fallbackName[] = "dozel";
    char* applicationArguments[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    int applicationArgumentCount = 1;
    QApplication application(applicationArgumentCount, applicationArguments);
    QApplication::setApplicationName(QStringLiteral("Dozel"));
    QApplication::setApplicationVersion(QStringLiteral(DOZEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.dozel.Dozel"));
    // The review renderers keep the environment's default, so their pictures do not depend on
    // the desktop they run on.
    if (mode.policy() != ActivationPolicy::prohibited)
        followDesktopReduceMotion();

    if (mode.kind == DesktopMode::Kind::menuBar) {
        return TrayApplication::run(application, mode.demo);
    }
    return ToolModes::run(mode);
}

} // namespace DesktopModes
