#include "shell/tray/TrayApplication.h"

#include "platform/session/SessionBusInstance.h"
#include "platform/session/TerminationSignals.h"
#include "shell/tray/AppDelegate.h"

#include <QApplication>
#include <QPointer>

#include <optional>

namespace TrayApplication {

int run(QApplication& application, bool demo) {
    // Closing the last window leaves the application in the tray; only quitting ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The name is taken before anything is read, so a second launch never touches the stores.
    // A demo runs beside a normal instance and takes no name.
    QPointer<AppDelegate> delegate;
    std::optional<SessionBusInstance> instance;
    if (!demo) {
        instance.emplace();
        switch (instance->claim([&delegate] {
            if (delegate) {
                delegate->showSettings();
            }
        })) {
        case SingleInstance::Claim::forwarded:
            return 0;
        case SingleInstance::Claim::refused:
            return 1;
        case SingleInstance::Claim::first:
        case SingleInstance::Claim::alone:
            break;
        }
    }

    AppDelegate appDelegate(demo);
    delegate = &appDelegate;
    const TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &application,
                     [] { QCoreApplication::exit(0); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &appDelegate,
                     &AppDelegate::terminate);
    appDelegate.launch();
    const int status = QApplication::exec();
    appDelegate.terminate();
    return status;
}

} // namespace TrayApplication
