#include "shell/tray/TrayApplication.h"

#include "platform/session/SessionBusInstance.h"
#include "platform/session/TerminationSignals.h"
#include "platform/session/UserInstanceLock.h"
#include "shell/tray/AppDelegate.h"
#include "shell/tray/InstanceClaim.h"

#include <QApplication>
#include <QPointer>

#include <optional>

namespace TrayApplication {

int run(QApplication& application, bool demo) {
    // Closing the last window leaves the application in the tray; only quitting ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The name and the lock are taken before anything is read, so a second launch never touches
    // the stores. A demo runs beside a normal instance and takes neither.
    QPointer<AppDelegate> delegate;
    std::optional<SessionBusInstance> sessionBus;
    std::optional<UserInstanceLock> userLock;
    if (!demo) {
        sessionBus.emplace();
        userLock.emplace();
        const auto steppedAside = InstanceClaim::settle(*sessionBus, *userLock, [&delegate] {
            if (delegate) {
                delegate->showSettings();
            }
        });
        if (steppedAside) {
            return *steppedAside;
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
