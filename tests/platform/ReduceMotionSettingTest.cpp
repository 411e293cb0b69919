#include "platform/desktop/ReduceMotionSetting.h"

#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#undef signals
#include <gio/gio.h>
#define signals Q_SIGNALS

#include <functional>
#include <gtest/gtest.h>
#include <utility>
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

// A private session bus for the duration of a test; the services it starts get this process's
// environment as it is then.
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

// GSettings kept by dconf in a private configuration folder, as on a desktop without a portal:
// `gsettings` writes through dconf's service, which a private bus starts and which announces
// each write on that bus; the program Dozel runs reads the folder. For the duration of a test
// this process's environment points there too (the program inherits it).
class PrivateDconf {
public:
    PrivateDconf() {
        QDir(folder.path()).mkpath(QStringLiteral("config"));
        QDir(folder.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(QStringLiteral("runtime"))));
        qputenv("GSETTINGS_BACKEND", "dconf");
    }
    ~PrivateDconf() {
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    // Writes the key the way a settings panel does; false when `gsettings` failed.
    bool setAnimations(const QString& busAddress, bool enabled) const {
        QProcess write;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        write.setProcessEnvironment(environment);
        write.start(QStringLiteral("gsettings"),
                    {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                     QStringLiteral("enable-animations"),
                     enabled ? QStringLiteral("true") : QStringLiteral("false")});
        return write.waitForFinished(30'000) && write.exitStatus() == QProcess::NormalExit &&
               write.exitCode() == 0;
    }

private:
    QTemporaryDir folder;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

} // namespace

TEST(ReduceMotionSettingTest, FollowsGSettingsWhenNoPortalAnswers) {
    if (!schemaInstalled())
        GTEST_SKIP() << "the GNOME interface schema is not installed";
    PrivateDconf dconf;
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    ASSERT_TRUE(dconf.setAnimations(bus.address, false));

    // Before any answer the setting is the default; the program's answer comes later.
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    const auto disconnect =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("client")); });
    ReduceMotionSetting setting(client);
    EXPECT_FALSE(setting.reduced());
    ASSERT_TRUE(waitFor([&] { return setting.reduced(); }));
    EXPECT_EQ(setting.source(), ReduceMotionSetting::Source::gsettings);

    // Each change is heard from dconf's announcement and read again, once.
    std::vector<bool> changes;
    QObject::connect(&setting, &ReduceMotionSetting::changed,
                     [&](bool reduced) { changes.push_back(reduced); });
    ASSERT_TRUE(dconf.setAnimations(bus.address, true));
    ASSERT_TRUE(waitFor([&] { return !setting.reduced(); }));
    ASSERT_TRUE(dconf.setAnimations(bus.address, false));
    ASSERT_TRUE(waitFor([&] { return setting.reduced(); }));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(ReduceMotionSettingTest, ReadsGSettingsOnceWithoutABus) {
    if (!schemaInstalled())
        GTEST_SKIP() << "the GNOME interface schema is not installed";
    PrivateDconf dconf;
    {
        PrivateBus writer;
        ASSERT_FALSE(writer.address.isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(dconf.setAnimations(writer.address, false));
    }
    ReduceMotionSetting setting(noBus());
    ASSERT_TRUE(waitFor([&] { return setting.reduced(); }));
    EXPECT_EQ(setting.source(), ReduceMotionSetting::Source::gsettings);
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
