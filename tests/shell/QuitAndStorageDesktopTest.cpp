#include "AtSpiReader.h"
#include "ShellDesktop.h"
#include "StatusNotifierHost.h"
#include "assets/selection/AnimalSelection.h"
#include "core/session/SessionSettings.h"
#include "model/DozelModel.h"
#include "model/SettingsPreferences.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Quitting and the stored files under conditions a person rarely means to make: a catalog
// server that stops answering, a settings file that is a FIFO, a photo whose PNG makes libpng
// complain.
namespace {

using namespace DesktopTest;

bool isSettingsWindow(const XWindow& window) {
    return window.title == u"Dozel" && window.windowClass == u"Dozel" && window.width == 656 &&
           window.height == 536;
}

bool settingsWindowShown(const ShellDesktop& desktop) {
    const auto settings = desktop.findWindow(isSettingsWindow);
    return settings && desktop.isViewable(settings->id);
}

bool finishes(QProcess& process, int milliseconds = 60'000) {
    return waitFor([&] { return process.state() == QProcess::NotRunning; }, milliseconds);
}

// A photo whose PNG carries a damaged colour profile chunk: it decodes, and libpng warns.
QByteArray noisyPng() {
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const qsizetype afterHeader = 8 + 25; // the signature, then the IHDR chunk
    png.insert(afterHeader, QByteArray("\0\0\0\x07iCCPx\0\0junk\0\0\0\0", 19));
    return png;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An HTTPS catalog host that takes the connection and then never says a word.
class SilentServer {
public:
    SilentServer() {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                held.push_back(socket);
        });
        listening = server.listen(QHostAddress::LocalHost, 0);
    }
    bool isListening() const { return listening; }
    QString catalogUrl() const {
        return QStringLiteral("https://127.0.0.1:%1/catalog.json").arg(server.serverPort());
    }
    bool connected() const { return !held.empty(); }

private:
    QTcpServer server;
    std::vector<QTcpSocket*> held; // children of the server
    bool listening = false;
};

class QuitDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady());
        ASSERT_TRUE(panel.start(desktop.busAddress()));
        ASSERT_TRUE(catalogHost.isListening());
    }

    // The leak check a checked build runs at exit is the sanitizer's time, not the program's.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = desktop.environment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
        environment.insert(QStringLiteral("DOZEL_CATALOG_URL"), catalogHost.catalogUrl());
        environment.insert(QStringLiteral("TMPDIR"), desktop.homePath(QStringLiteral("tmp")));
        return environment;
    }

    // Asks the running Dozel to quit and answers how long it took to end.
    qint64 quitTime(QProcess& dozel) {
        QElapsedTimer quitting;
        quitting.start();
        ::kill(pid_t(dozel.processId()), SIGTERM);
        EXPECT_TRUE(finishes(dozel));
        EXPECT_EQ(dozel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(dozel.exitCode(), 0);
        return quitting.elapsed();
    }

    ShellDesktop desktop{{.windowManager = true, .xembedTray = false}};
    StatusNotifierHost panel;
    SilentServer catalogHost;
};

// Quitting ends the process at once, also while the catalog window waits on a host that never
// answers (before, the process waited on that transfer for half an hour). A quit takes about a
// tenth of a second; the bound leaves room for a checked build on a busy machine and is still
// far below the transfer's own 20-second time-out, so only the quit can have ended it. And
// nothing of the libraries' chatter reaches standard error: restoring the stored photo makes
// libpng warn about its colour profile.
constexpr qint64 atOnce = 3'000;

TEST_F(QuitDesktopTest, EndsAtOnceEvenDuringAStalledCatalogFetchAndKeepsLibraryChatterOff) {
    AnimalSelection selection;
    selection.png = noisyPng();
    writeFile(desktop.homePath(QStringLiteral("data/Dozel/animal.json")), selection.toJson());
    ASSERT_TRUE(QDir().mkpath(desktop.homePath(QStringLiteral("tmp"))));

    QProcess& idle = desktop.launch({}, environment());
    ASSERT_TRUE(waitFor([&] { return settingsWindowShown(desktop); }))
        << idle.readAllStandardError().constData();
    EXPECT_LT(quitTime(idle), atOnce) << "a quit with nothing running";
    EXPECT_EQ(idle.readAllStandardError(), QByteArray());

    QProcess& fetching = desktop.launch({}, environment());
    const QString catalog = QStringLiteral("Official cat catalog");
    ASSERT_TRUE(waitFor([&] {
        return fetching.state() == QProcess::Running &&
               std::ranges::any_of(panel.menu(), [&](const TrayMenuEntry& entry) {
                   return entry.label == catalog;
               });
    })) << fetching.readAllStandardError().constData();
    ASSERT_TRUE(panel.click(catalog));
    ASSERT_TRUE(waitFor([&] { return catalogHost.connected(); }))
        << "the catalog window asks the host";
    EXPECT_LT(quitTime(fetching), atOnce) << "a quit while the fetch waits";
    EXPECT_EQ(fetching.readAllStandardError(), QByteArray());
    EXPECT_EQ(QDir(desktop.homePath(QStringLiteral("tmp")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_FALSE(QDir(desktop.homePath(QStringLiteral("data/cats"))).exists());
}

// A FIFO in place of the settings file, which nothing will ever write to: start-up goes on
// without waiting for it, the settings window opens, and the FIFO stays as it was.
TEST(SettingsFileDesktopTest, AFifoInPlaceOfTheSettingsFileDoesNotHoldUpTheStart) {
    ShellDesktop desktop({.windowManager = true, .xembedTray = false});
    ASSERT_TRUE(desktop.isReady());
    const QString settings = desktop.homePath(QStringLiteral("config/Dozel/Dozel.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);

    QProcess& dozel = desktop.launch({});
    ASSERT_TRUE(waitFor([&] { return settingsWindowShown(desktop); }))
        << dozel.readAllStandardError().constData();
    // A second launch still finds the first one answering and brings its window back.
    QProcess& second = desktop.launch({});
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(second.exitCode(), 0);

    dozel.terminate();
    ASSERT_TRUE(finishes(dozel));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Runs `dozel` in a mount namespace of its own whose settings folder is read-only or full, and
// afterwards says on standard output whether the settings file is as it was and what the folder
// holds.
const char* const inAFolderThatRefusesWrites = R"(
folder=$1; how=$2; shift 2
cp "$folder/Dozel.ini" "$folder.before" || exit 90
case "$how" in
read-only) mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" || exit 91 ;;
full) mount -t tmpfs -o size=8k tmpfs "$folder" && cp "$folder.before" "$folder/Dozel.ini" || exit 91
      dd if=/dev/zero of="$folder/filler" bs=1k 2>/dev/null ;;
esac
"$@"; status=$?
cmp -s "$folder/Dozel.ini" "$folder.before" && echo untouched
ls -A "$folder"
exit $status
)";

bool canMakeMountNamespaces() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {"-r", "-m", "true"});
    return probe.waitForFinished(30'000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// A change that can't be saved is told in the settings window, with the reason, and the stored
// file stays exactly as it was, with nothing beside it.
TEST(SettingsFileDesktopTest, AChangeThatCantBeSavedIsToldAndTheFileStaysAsItWas) {
    if (!canMakeMountNamespaces())
        GTEST_SKIP() << "no user and mount namespaces here to make a read-only or full folder";
    const struct {
        const char* how;
        QString told;
    } cases[] = {
        {"read-only", "Settings can't be saved: the settings folder is read-only."},
        {"full", "Settings can't be saved: the disk is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ShellDesktop desktop({.windowManager = true});
        ASSERT_TRUE(desktop.isReady());
        const QString address = AtSpi::accessibilityBus(desktop);
        ASSERT_FALSE(address.isEmpty()) << "no accessibility bus (at-spi2-core)";
        AtSpi::AtSpiReader reader(address);
        ASSERT_TRUE(reader.isConnected());
        const QString folder = desktop.homePath(QStringLiteral("config/Dozel"));
        ASSERT_TRUE(SettingsPreferences(folder + QStringLiteral("/Dozel.ini"))
                        .setData(QString::fromLatin1(DozelModel::settingsKey),
                                 SessionSettings{900, 600, true, false, true}.toJson())
                        .has_value());

        QProcess& dozel =
            desktop.launch({}, desktop.environment(),
                           {QStringLiteral("unshare"), QStringLiteral("-r"), QStringLiteral("-m"),
                            QStringLiteral("sh"), QStringLiteral("-c"),
                            QString::fromLatin1(inAFolderThatRefusesWrites), QStringLiteral("sh"),
                            folder, QString::fromLatin1(c.how)});
        std::optional<AtSpi::Node> app;
        ASSERT_TRUE(waitFor([&] {
            return (app = reader.application(QStringLiteral("Dozel"))).has_value();
        })) << dozel.readAllStandardError().constData();
        std::optional<AtSpi::Node> sound;
        ASSERT_TRUE(waitFor([&] {
            return (sound = reader.findNamed(*app, QStringLiteral("Play purring while petting")))
                .has_value();
        }));
        ASSERT_TRUE(reader.doAction(*sound, 0));
        EXPECT_TRUE(waitFor([&] { return reader.findNamed(*app, c.told).has_value(); }))
            << "the settings window tells why";

        const auto settings = desktop.findWindow(isSettingsWindow);
        ASSERT_TRUE(settings.has_value());
        desktop.tool(QStringLiteral("xdotool"), {"windowactivate", "--sync", settings->id});
        desktop.tool(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+q"});
        ASSERT_TRUE(finishes(dozel));
        EXPECT_EQ(dozel.exitCode(), 0) << dozel.readAllStandardError().constData();
        const QStringList seen =
            QString::fromUtf8(dozel.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList expected = std::string_view(c.how) == "full"
                                         ? QStringList{"untouched", "Dozel.ini", "filler"}
                                         : QStringList{"untouched", "Dozel.ini"};
        EXPECT_EQ(seen, expected);
    }
}

} // namespace
