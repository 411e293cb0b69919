#include "ShellDesktop.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

// The tray application maps the libraries of its heavy capabilities (the cutout, HEIF, archives,
// https, sound) only when a feature first needs one: they are neither linked to `dozel` nor
// opened at start-up. GIO never maps: with a desktop portal the reduce-motion setting needs no
// GSettings, and without one a program of its own reads it.
namespace {

using namespace DesktopTest;

// The desktop portal's Settings interface, as a desktop has one: with it the reduce-motion
// setting never needs GSettings.
class FakePortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public slots:
    QDBusVariant Read(const QString&, const QString&) {
        // Read wraps the value twice, as the real portal does.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(true)));
    }
};

class DeferredLibrariesDesktopTest : public testing::TestWithParam<bool> {};

TEST_P(DeferredLibrariesDesktopTest, NoneIsMappedByTheTrayAndItsSettingsWindow) {
    const bool withPortal = GetParam();
    ShellDesktop desktop({.windowManager = true, .xembedTray = true});
    ASSERT_TRUE(desktop.isReady());
    QDBusConnection service =
        QDBusConnection::connectToBus(desktop.busAddress(), QStringLiteral("portal"));
    FakePortal portal;
    if (withPortal) {
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                           &portal, QDBusConnection::ExportAllSlots));
    }

    QProcess& dozel = desktop.launch({});
    ASSERT_TRUE(waitFor([&] {
        const auto settings = desktop.findWindow([](const XWindow& window) {
            return window.title == u"Dozel" && window.windowClass == u"Dozel";
        });
        return settings && desktop.isViewable(settings->id);
    })) << dozel.readAllStandardError().constData();
    // The portal's answer (or its absence) has arrived once the settings window shows; a moment
    // more for anything started after the first paint, such as reading GSettings.
    QElapsedTimer settle;
    settle.start();
    waitFor([&] { return settle.elapsed() > 1000; });

    QFile maps(QStringLiteral("/proc/%1/maps").arg(dozel.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    ASSERT_TRUE(mapped.contains("libQt6Widgets")) << "the maps of the running program";
    for (const char* library :
         {"libopencv_", "liblapack", "libheif", "libzip", "libcrypto", "libgio-2.0",
          "libQt6Multimedia", "libpulse", "libQt6Network", "libkrb5", "dozel-cutout", "dozel-heif",
          "dozel-archive", "dozel-https", "dozel-audio", "libdconfsettings"})
        EXPECT_FALSE(mapped.contains(library)) << library;

    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, DeferredLibrariesDesktopTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "withAPortal" : "withoutAPortal";
                         });

} // namespace

#include "DeferredLibrariesDesktopTest.moc"
