/*
 * Turns logind's sleep signal into a wake-up notice, dropping the one sent before sleep.
 */
#include "platform/session/WakeNotifier.h"

#include <QDBusConnection>

LogindWakeNotifier::LogindWakeNotifier(QObject* parent)
    : WakeNotifier(parent) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return;
    }
    // The string-based SLOT needs prepareForSleep to stay a declared slot taking a bool; connect
    // returns false if it can't subscribe.
    watching = bus.connect(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"),
                           QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void LogindWakeNotifier::prepareForSleep(bool starting) {
    if (!starting) {
        notifyWake();
    }
}
