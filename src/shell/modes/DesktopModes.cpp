#include "shell/modes/DesktopModes.h"

#include "assets/catalog/TransferCancellation.h"
#include "cli/QtLogSilence.h"
#include "cli/StandardErrorHold.h"
#include "localization/L10n.h"
#include "model/BackgroundWork.h"
#include "overlay/MotionEnvironment.h"
#include "platform/desktop/ReduceMotionSetting.h"
#include "platform/x11/DisplayProbe.h"
#include "shell/modes/PlatformChoice.h"
#include "shell/modes/ToolModes.h"
#include "shell/tray/TrayApplication.h"

#include <QApplication>
#include <QThreadPool>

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
    // Standard error carries our own lines only: the tool modes keep to what the command-line
    // modes before them promise (results on standard output, on standard error only their own
    // failure line), and the tray application, started from a terminal, says there only what
    // it has to say itself. Qt's warnings and other libraries' complaints (libpng's about a
    // photo's colour profile, for one) stay off it while any mode runs; the sanitizers'
    // reports still reach it.
    const StandardErrorHold hold;
    const QtLogSilence silence;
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

    const int status = mode.kind == DesktopMode::Kind::menuBar
                           ? TrayApplication::run(application, mode.demo)
                           : ToolModes::run(mode);
    // A catalog transfer still running on a worker thread ends now, not at its own time-out.
    // It learns so through its event loop, and the application object, once it begins to go,
    // lets no event through to any thread any more (no timer of the transfer either) while it
    // waits for those threads: so the workers are waited for here, while it still exists.
    TransferCancellation::application()->cancel();
    BackgroundWork::stopForQuit();
    QThreadPool::globalInstance()->waitForDone();
    return status;
}

} // namespace DesktopModes
