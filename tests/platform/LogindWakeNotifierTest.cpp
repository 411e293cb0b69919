// The wake path from logind's signal to wokeUp, on a private bus that stands in for the system
// bus: a stand-in owns logind's name and announces sleep and resume as logind does.

#include "platform/session/WakeNotifier.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using TestWait::waitFor;

QDBusMessage prepareForSleep(bool starting) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << starting;
    return signal;
}

// What logind says on the system bus, as the notifier hears it (subscribed after the notifier,
// so a signal recorded here has reached the notifier already).
class SleepSignals final : public QObject {
    Q_OBJECT

public:
    std::vector<bool> heard;

    bool subscribe() {
        return QDBusConnection::systemBus().connect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            this, SLOT(prepareForSleep(bool)));
    }

public slots:
    void prepareForSleep(bool starting) { heard.push_back(starting); }
};

TEST(LogindWakeNotifier, WakesOnceLogindSaysTheMachineResumed) {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForStarted(30'000)) << "dbus-daemon did not start";
    ASSERT_TRUE(
        waitFor([&] { return daemon.canReadLine() || daemon.state() != QProcess::Running; }));
    const QString address = QString::fromUtf8(daemon.readLine().trimmed());
    ASSERT_FALSE(address.isEmpty());
    // The notifier reads the system bus's address when it first connects, in this test.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.toLocal8Bit().constData(), 1);

    QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind"));
    ASSERT_TRUE(logind.isConnected());
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

    {
        LogindWakeNotifier notifier;
        ASSERT_TRUE(notifier.isWatching());
        int wakes = 0;
        QObject::connect(&notifier, &WakeNotifier::wokeUp, [&] { ++wakes; });

        SleepSignals logindSaid;
        ASSERT_TRUE(logindSaid.subscribe());

        // Going to sleep does not wake; resuming does, once.
        ASSERT_TRUE(logind.send(prepareForSleep(true)));
        ASSERT_TRUE(logind.send(prepareForSleep(false)));
        ASSERT_TRUE(waitFor([&] { return logindSaid.heard.size() >= 2; }));
        // Both were heard (on a loaded machine Qt once handed them over in the other order;
        // either way only the resume wakes).
        EXPECT_THAT(logindSaid.heard, testing::UnorderedElementsAre(true, false));
        EXPECT_EQ(wakes, 1);
    }

    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    daemon.terminate();
    if (!daemon.waitForFinished(5000))
        daemon.kill();
}

} // namespace

#include "LogindWakeNotifierTest.moc"
