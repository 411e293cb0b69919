#include "platform/desktop/ReduceMotionSetting.h"

#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

#undef signals
#include <gio/gio.h>
#define signals Q_SIGNALS

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using TestWait::waitFor;

// GSettings' memory back-end keeps values per process: each test starts from the default.
void setAnimations(bool enabled) {
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(settings, "enable-animations", enabled);
    g_settings_sync();
    g_object_unref(settings);
}

bool schemaInstalled() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE)
               : nullptr;
    if (schema)
        g_settings_schema_unref(schema);
    return schema;
}

QDBusConnection noBus() {
    return QDBusConnection(QStringLiteral("no bus"));
}

// A desktop portal's Settings interface with one value it can change.
class FakePortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool animations = false;
    int reads = 0;

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        if (group != QLatin1String("org.gnome.desktop.interface") ||
            key != QLatin1String("enable-animations"))
            return QDBusVariant(QVariant());
        // Read wraps the value twice, as the real portal does.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
    }
};

// A private session bus for the duration of a test.
class PrivateBus {
public:
    PrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        if (!daemon.waitForStarted(30'000))
            return;
        waitFor([&] { return daemon.canReadLine() || daemon.state() != QProcess::Running; });
        address = QString::fromUtf8(daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
    }
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QProcess daemon;
};

} // namespace

TEST(ReduceMotionSettingTest, FollowsGSettingsWhenNoPortalAnswers) {
    if (!schemaInstalled())
        GTEST_SKIP() << "the GNOME interface schema is not installed";
    setAnimations(true);
    ReduceMotionSetting setting(noBus());
    EXPECT_EQ(setting.source(), ReduceMotionSetting::Source::gsettings);
    EXPECT_FALSE(setting.reduced());

    std::vector<bool> changes;
    QObject::connect(&setting, &ReduceMotionSetting::changed,
                     [&](bool reduced) { changes.push_back(reduced); });
    setAnimations(false);
    ASSERT_TRUE(waitFor([&] { return setting.reduced(); }));
    EXPECT_EQ(changes, std::vector<bool>{true});

    setAnimations(true);
    ASSERT_TRUE(waitFor([&] { return !setting.reduced(); }));
}

TEST(ReduceMotionSettingTest, PrefersThePortalAndFollowsItsSignal) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection service = bus.connect(QStringLiteral("portal"));
    ASSERT_TRUE(service.isConnected());
    FakePortal portal;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                       QDBusConnection::ExportAllSlots));

    setAnimations(true); // GSettings says "not reduced"; the portal says "reduced"
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    ReduceMotionSetting setting(client);
    // The answer arrives later: the constructor never waits for the bus.
    ASSERT_TRUE(waitFor([&] { return setting.source() == ReduceMotionSetting::Source::portal; }));
    EXPECT_TRUE(setting.reduced());
    EXPECT_EQ(portal.reads, 1);

    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations")
           << QVariant::fromValue(QDBusVariant(true));
    ASSERT_TRUE(service.send(signal));
    ASSERT_TRUE(waitFor([&] { return !setting.reduced(); }));

    // Asking again costs nothing: no further reads.
    for (int i = 0; i < 100; ++i)
        (void)setting.reduced();
    EXPECT_EQ(portal.reads, 1);

    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

#include "ReduceMotionSettingTest.moc"
