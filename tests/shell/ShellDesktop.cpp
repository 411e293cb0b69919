/*
 * Builds a throwaway desktop out of child processes and looks at it from outside through
 * command-line X tools. The constructor brings the parts up in order of dependence, the display,
 * the session bus and then the optional tray, and returns with `ready` still false when the home,
 * the display or the bus is missing. `environment()` turns the stored display name and bus address
 * into what the children see, so it is complete only once both are set. The process list owns the
 * bus daemon, the tray and the launched applications in the order they were started.
 */
#include "ShellDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace DesktopTest {

namespace {

// Reads one line the child writes on a pipe (the display number, the bus address).
QString readLine(QProcess& process, int milliseconds = 60'000) {
    // Output may arrive in pieces, so it is gathered here until a line break shows up.
    QByteArray line;
    waitFor(
        [&] {
            process.waitForReadyRead(50);
            line += process.readAllStandardOutput();
            // A child that has ended counts as done too, so a program that dies at once does not
            // use up the whole time-out.
            return line.contains('\n') || process.state() == QProcess::NotRunning;
        },
        milliseconds);
    // Text after the first line break is dropped. A child that wrote nothing gives an empty
    // string, which the constructor takes as a failed bus.
    return QString::fromUtf8(line).section(u'\n', 0, 0).trimmed();
}

} // namespace

ShellDesktop::ShellDesktop(Parts parts) {
    if (!home.isValid()) {
        return;
    }
    for (const char* folder : {"home", "config", "data", "cache", "runtime"}) {
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    }
    // The XDG rules want the runtime folder open to its owner alone, and programs may refuse one
    // that others can read.
    QFile::setPermissions(homePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    auto session = ::DesktopSession::start({.windowManager = parts.windowManager});
    if (!session) {
        return;
    }
    x = std::move(*session);
    // Has to be set before the first `start()` below, because `environment()` passes it on as
    // DISPLAY.
    displayName = x->display();

    // Listed before it is started, so the destructor finds it on every way out.
    auto& bus = *processes.emplace_back(std::make_unique<QProcess>());
    // `--nofork` keeps the daemon a direct child that `terminate()` can reach, and
    // `--print-address=1` writes the address to standard output, where `readLine` picks it up.
    if (!start(bus, QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")})) {
        return;
    }
    sessionBus = readLine(bus);
    if (sessionBus.isEmpty()) {
        return;
    }

    if (parts.xembedTray) {
        auto& trayer = *processes.emplace_back(std::make_unique<QProcess>());
        start(trayer, QStringLiteral("trayer"),
              {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
               QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request")});
        // Waits for the tray's own window, so that an application launched afterwards meets a tray
        // that is already there.
        waitFor([this] {
            return findWindow([](const XWindow& window) { return window.title == u"panel"; })
                .has_value();
        });
    }
    ready = true;
}

// After this body the members go in reverse order of declaration: the process objects, then the X
// session, and the temporary home last, when its users have ended.
ShellDesktop::~ShellDesktop() {
    // The applications first, the servers they talk to last.
    for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
        QProcess& process = **it;
        if (process.state() != QProcess::NotRunning) {
            // Asks first and forces only after 20 s, which leaves an application time for its
            // normal way out.
            process.terminate();
            if (!process.waitForFinished(20'000)) {
                process.kill();
                process.waitForFinished(5'000);
            }
        }
    }
}

QString ShellDesktop::homePath(const QString& relative) const {
    return relative.isEmpty() ? home.path() : home.filePath(relative);
}

QProcessEnvironment ShellDesktop::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
        // Left in place, these could steer Qt to another platform or to the developer's own
        // Wayland session instead of the test's X display.
        environment.remove(QString::fromLatin1(name));
    }
    const auto set = [&](const char* name, const QString& value) {
        environment.insert(QString::fromLatin1(name), value);
    };
    set("DISPLAY", displayName);
    set("DBUS_SESSION_BUS_ADDRESS", sessionBus);
    set("HOME", homePath(QStringLiteral("home")));
    set("XDG_CONFIG_HOME", homePath(QStringLiteral("config")));
    set("XDG_DATA_HOME", homePath(QStringLiteral("data")));
    set("XDG_CACHE_HOME", homePath(QStringLiteral("cache")));
    set("XDG_RUNTIME_DIR", homePath(QStringLiteral("runtime")));
    set("DOZEL_CATALOG_DIR", homePath(QStringLiteral("data/cats")));
    set("DOZEL_LANGUAGE", QStringLiteral("en"));
    // libxkbcommon-x11 hands Qt's xcb platform unterminated names for strndup (see the shared
    // test desktop); that one interceptor is off in the launched programs too.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    set("ASAN_OPTIONS", asan.isEmpty() ? QStringLiteral("intercept_strndup=0")
                                       : asan + QStringLiteral(":intercept_strndup=0"));
    // No system bus: the wake watch is skipped, as on a machine without logind.
    set("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("unix:path=/nonexistent/dozel-test-bus"));
    return environment;
}

bool ShellDesktop::start(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProcessEnvironment(environment());
    // Standard error stays apart, so a warning cannot get into the line that is read as the bus
    // address.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    return process.waitForStarted(30'000);
}

QProcess& ShellDesktop::launch(const QStringList& arguments) {
    return launch(arguments, environment());
}

QProcess& ShellDesktop::launch(const QStringList& arguments, const QProcessEnvironment& environment,
                               const QStringList& wrapper) {
    // The list holds pointers, so a reference handed out earlier stays good when later launches
    // make the list grow.
    auto& process = *processes.emplace_back(std::make_unique<QProcess>());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(homePath());
    // With wrapper {"a", "b"} and arguments {"c"} the command line is `a b <dozel> c`.
    if (wrapper.isEmpty())
        process.start(QStringLiteral(DOZEL_EXECUTABLE), arguments);
    else
        process.start(wrapper.first(),
                      wrapper.mid(1) + QStringList{QStringLiteral(DOZEL_EXECUTABLE)} + arguments);
    process.waitForStarted(30'000);
    return process;
}

QByteArray ShellDesktop::tool(const QString& program, const QStringList& arguments) const {
    QProcess process;
    // Tools run in the tester's own environment with only the display exchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A tool that hangs or cannot be started yields no bytes, which `windows()` reads as no
    // windows and `isViewable()` as false.
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

std::vector<XWindow> ShellDesktop::windows() const {
    // Lines such as:      0x600006 "Dozel": ("dozel" "Dozel")  22x24+0+0  +1257+1
    static const QRegularExpression line(QStringLiteral(
        R"re(^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((?:"([^"]*)" "([^"]*)")?\)\s+(\d+)x(\d+))re"));
    std::vector<XWindow> result;
    std::vector<std::pair<int, QString>> parents; // indentation and title of open ancestors
    const QStringList lines =
        QString::fromUtf8(tool(QStringLiteral("xwininfo"), {"-root", "-tree"})).split(u'\n');
    for (const QString& text : lines) {
        const auto match = line.match(text);
        // The headings of xwininfo do not have this form and are passed over.
        if (!match.hasMatch()) {
            continue;
        }
        const int indent = int(match.capturedLength(1));
        // Drops siblings and finished branches, leaving only true ancestors. With indentations 5,
        // 8, 8 the third line removes the second and keeps the first, so its depth is 1.
        while (!parents.empty() && parents.back().first >= indent) {
            parents.pop_back();
        }
        QStringList ancestors;
        for (const auto& parent : parents) {
            ancestors.append(parent.second);
        }
        XWindow window{match.captured(2),         match.captured(3),
                       match.captured(4),         match.captured(5),
                       match.captured(6).toInt(), match.captured(7).toInt(),
                       int(parents.size()),       ancestors};
        // Copies the title, so it has to come before the window is moved into the result.
        parents.emplace_back(indent, window.title);
        result.push_back(std::move(window));
    }
    return result;
}

std::optional<XWindow>
ShellDesktop::findWindow(const std::function<bool(const XWindow&)>& match) const {
    // Each call runs xwininfo anew and answers the first match in tree order, so polling it sees
    // windows come and go.
    for (XWindow& window : windows()) {
        if (match(window)) {
            return window;
        }
    }
    return std::nullopt;
}

bool ShellDesktop::isViewable(const QString& id) const {
    // A window that no longer exists produces no such line and counts as not viewable.
    return tool(QStringLiteral("xwininfo"), {"-id", id}).contains("Map State: IsViewable");
}

QStringList ShellDesktop::filesInHome() const {
    QStringList files;
    // Hidden files are included so that dot files are not missed. Paths are relative to the
    // temporary root, as in `config/Dozel/Dozel.ini`.
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(home.path()).relativeFilePath(it.next()));
    }
    return files;
}

} // namespace DesktopTest
