#pragma once

// A private X desktop for display tests: an Xvfb server on a free display number, optionally
// a window manager (Openbox, or icewm, fluxbox or xfwm4) and xcompmgr as the compositor, real
// XTest input through xdotool, root-window screenshots read back into a QImage, and the
// framebuffer itself (what a monitor would show).
//
// Link xcb (DozelPlatform brings it).
//
// Everything it starts is stopped when the session is destroyed, and each server and helper
// also dies with the test process (PR_SET_PDEATHSIG), so a crashing or failing test leaves
// nothing behind. Start the session before the QApplication: Qt reads DISPLAY when it connects.
//
//     auto session = DesktopSession::start({.size = {1280, 800}});
//     if (!session) FAIL() << session.error().toStdString();
//     session->exportDisplay(); // DISPLAY and QT_QPA_PLATFORM=xcb for this process
//     QApplication app(argc, argv);
//     session->startWindowManager();
//     session->xdotool({"mousemove", "100", "100", "click", "1"});
//     QImage screen = session->screenshot();

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

// libxkbcommon-x11, which Qt's xcb platform loads, hands atom names that are not
// NUL-terminated to strndup(); AddressSanitizer's strndup wrapper then reports a read past the
// reply. The call itself is bounded, so that one wrapper is turned off in processes that use
// this header (weak: several translation units may include it).
extern "C" __attribute__((weak, used)) const char* __asan_default_options() {
    return "intercept_strndup=0";
}

class DesktopSession {
public:
    enum class WindowManager { openbox, icewm, fluxbox, xfwm4 };

    struct Options {
        QSize size{1280, 800};
        bool windowManager = false; // Openbox
        bool compositor = false;    // xcompmgr
    };

    static const char* name(WindowManager manager) {
        switch (manager) {
        case WindowManager::openbox:
            return "openbox";
        case WindowManager::icewm:
            return "icewm";
        case WindowManager::fluxbox:
            return "fluxbox";
        case WindowManager::xfwm4:
            return "xfwm4";
        }
        return "";
    }

    // Generous, because only a failing start waits this long and a loaded machine is slow.
    static constexpr int readyTimeoutMs = 30'000;

    static std::expected<std::unique_ptr<DesktopSession>, QString> start(Options options) {
        std::unique_ptr<DesktopSession> session(new DesktopSession);
        if (auto started = session->startServer(options.size); !started)
            return std::unexpected(started.error());
        if (options.windowManager) {
            if (auto started = session->startWindowManager(); !started)
                return std::unexpected(started.error());
        }
        if (options.compositor) {
            if (auto started = session->startCompositor(); !started)
                return std::unexpected(started.error());
        }
        return session;
    }

    ~DesktopSession() {
        stopChild(tray);
        stopCompositor();
        stopChild(windowManager);
        if (connection)
            xcb_disconnect(connection);
        stopChild(server);
    }

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // ":<n>", the display of this session.
    QString display() const { return displayName; }
    QSize size() const { return screenSize; }

    // Points this process at the session (before the QApplication is made).
    void exportDisplay() const {
        ::setenv("DISPLAY", displayName.toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    // The session's own connection, for reading window properties and selection owners.
    xcb_connection_t* x() const { return connection; }
    xcb_window_t root() const { return rootWindow; }

    // --- Window manager and compositor ------------------------------------------------------

    // Starts a window manager (Openbox unless told) and waits until it has taken the screen
    // (the WM_S0 selection) and manages windows. xfwm4 reads its settings from xfconf, which
    // lives on a session bus of its own here; its compositor stays off.
    std::expected<void, QString>
    startWindowManager(WindowManager manager = WindowManager::openbox) {
        if (windowManager.pid > 0)
            return {};
        managerName = name(manager);
        switch (manager) {
        case WindowManager::openbox:
            return launchWindowManager({"openbox", "--sm-disable"});
        case WindowManager::icewm:
            return launchWindowManager({"icewm"});
        case WindowManager::fluxbox:
            return launchWindowManager({"fluxbox"});
        case WindowManager::xfwm4:
            return launchWindowManager(
                {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"});
        }
        return std::unexpected(QStringLiteral("unknown window manager"));
    }

    // Runs `openbox --replace`, as a user restarting the window manager does, and waits until
    // the new instance owns the screen.
    std::expected<void, QString> replaceWindowManager() {
        const xcb_window_t before = selectionOwner("WM_S0");
        Child previous = std::exchange(windowManager, {});
        auto started = launchWindowManager({"openbox", "--replace", "--sm-disable"}, before);
        // The replaced instance exits by itself once it lost the selection; reap it either way.
        stopChild(previous);
        return started;
    }

    // Starts xcompmgr and waits until it owns the compositing-manager selection.
    std::expected<void, QString> startCompositor() {
        if (compositor.pid > 0)
            return {};
        compositor = spawn({"xcompmgr"});
        if (compositor.pid <= 0)
            return std::unexpected(QStringLiteral("could not start xcompmgr"));
        if (!waitUntil([&] { return selectionOwner(compositorSelection()) != XCB_NONE; }))
            return std::unexpected(QStringLiteral("xcompmgr did not take %1 in time")
                                       .arg(QString::fromLatin1(compositorSelection())));
        return {};
    }

    // Stops xcompmgr and waits until the selection is free again.
    void stopCompositor() {
        if (compositor.pid <= 0)
            return;
        stopChild(compositor);
        if (connection)
            waitUntil([&] { return selectionOwner(compositorSelection()) == XCB_NONE; });
    }

    bool compositorRunning() { return selectionOwner(compositorSelection()) != XCB_NONE; }

    // --- Monitors ----------------------------------------------------------------------------

    // One display as RandR describes it: a named rectangle of the screen.
    struct Monitor {
        QString name;
        QRect geometry;
        bool primary = false;
    };

    // Splits the screen into these monitors, which Qt reports as its screens, in place of the
    // ones set before (none: the whole screen again). Xvfb's screen has one output of a fixed
    // size; the monitors are the client-defined ones of RandR 1.5, which the server keeps only
    // while the connection that made them is open: this session's own. The output goes to the
    // last monitor, since a monitor-less output would show as one more monitor over the whole
    // screen; and since the server refuses to give it to a monitor that replaces one of the same
    // name, every change sets all of them anew. Qt keeps the geometry it knew for a name: a
    // display that changes its size takes a new one. The change arrives at Qt some moments
    // later; wait for Qt's screens.
    bool setMonitors(const std::vector<Monitor>& monitors) {
        bool ok = true;
        for (const QString& name : std::exchange(monitorNames, {}))
            ok = randr(deleteMonitorRequest, {rootWindow, intern(name.toLatin1().constData())}) &&
                 ok;
        const std::optional<quint32> output = firstOutput();
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const Monitor& monitor = monitors[i];
            const bool withOutput = i + 1 == monitors.size() && output;
            const QRect& g = monitor.geometry;
            // MONITORINFO: name, primary, automatic, output count, x, y, width, height, and the
            // size in millimetres (96 dpi), then the outputs.
            std::vector<quint32> body{
                rootWindow,
                intern(monitor.name.toLatin1().constData()),
                quint32(monitor.primary ? 1 : 0) | quint32(withOutput ? 1 : 0) << 16,
                quint32(quint16(g.x())) | quint32(quint16(g.y())) << 16,
                quint32(quint16(g.width())) | quint32(quint16(g.height())) << 16,
                quint32(g.width() * 254 / 960),
                quint32(g.height() * 254 / 960)};
            if (withOutput)
                body.push_back(*output);
            ok = randr(setMonitorRequest, body) && ok;
            monitorNames.push_back(monitor.name);
        }
        return ok;
    }

    // Starts trayer, an XEmbed tray at the screen's bottom-right corner that reserves its strip
    // as a panel does, and waits until it owns the tray selection.
    std::expected<void, QString> startTray() {
        if (tray.pid > 0)
            return {};
        tray = spawn({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                      "--height", "28", "--SetDockType", "true", "--SetPartialStrut", "true",
                      "--transparent", "false", "--tint", "0x404040"});
        if (tray.pid <= 0)
            return std::unexpected(QStringLiteral("could not start trayer"));
        if (!waitUntil([&] { return selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_NONE; }))
            return std::unexpected(QStringLiteral("trayer did not take the tray in time"));
        return {};
    }

    // --- Tools -------------------------------------------------------------------------------

    struct ToolResult {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
        bool ok() const { return exitCode == 0; }
    };

    // Runs a program on this display and waits for it. `pump` runs every few milliseconds
    // while it waits (e.g. QCoreApplication::processEvents), so the test's own event loop keeps
    // turning during long input sequences.
    ToolResult run(const QString& program, const QStringList& arguments,
                   const std::function<void()>& pump = {}, int timeoutMs = readyTimeoutMs) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), displayName);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        ToolResult result;
        bool finished = process.waitForStarted(timeoutMs);
        if (finished) {
            QDeadlineTimer deadline(timeoutMs);
            finished = false;
            while (!finished && !deadline.hasExpired()) {
                finished = process.waitForFinished(pump ? 5 : timeoutMs);
                if (pump && !finished)
                    pump();
            }
        }
        if (!finished) {
            process.kill();
            process.waitForFinished(1000);
            result.err = "did not finish: " + program.toLocal8Bit();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Real XTest input: `xdotool mousemove 10 10 click 1`, `type abc`, `key Return`...
    // Note that xdotool returns before the server has delivered the events; wait for their
    // effect.
    bool xdotool(const QStringList& arguments, const std::function<void()>& pump = {}) const {
        return run(QStringLiteral("xdotool"), arguments, pump).ok();
    }

    // What a monitor would show: the server's framebuffer, which Xvfb keeps in an XWD file
    // (-fbdir), as RGB32; null when it cannot be read. Unlike GetImage on the root (below),
    // it holds every window as drawn, also windows of another depth (menus, popups, dialogs
    // with an alpha channel), with or without a compositor.
    QImage framebuffer() const {
        QFile file(framebufferDir.filePath(QStringLiteral("Xvfb_screen0")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        constexpr int headerFields = 25;
        if (data.size() < headerFields * 4)
            return {};
        const auto field = [&](int index) {
            const auto* bytes = reinterpret_cast<const uchar*>(data.constData()) + index * 4;
            return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 |
                   quint32(bytes[3]);
        };
        const quint32 headerSize = field(0), width = field(4), height = field(5),
                      byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                      colours = field(19);
        const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
        if (bitsPerPixel != 32 || byteOrder != 0 || width == 0 || height == 0 ||
            offset + qint64(bytesPerLine) * height > data.size())
            return {};
        QImage image(int(width), int(height), QImage::Format_RGB32);
        for (quint32 y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(data.constData() + offset +
                                                                 qint64(y) * bytesPerLine);
            auto* target = reinterpret_cast<uint32_t*>(image.scanLine(int(y)));
            for (quint32 x = 0; x < width; ++x)
                target[x] = 0xFF000000u | (line[x] & 0xFFFFFFu);
        }
        return image;
    }

    // The root window as the screen shows it, with the windows on it (the GetImage request
    // `xwd -root` makes), as RGB32; null on failure. Windows of another depth than the root's
    // come out undefined (black): judge what people see on framebuffer().
    QImage screenshot() const {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, rootWindow, 0,
                                              0, screen->width_in_pixels, screen->height_in_pixels,
                                              ~0u),
                                nullptr),
            &std::free);
        // A 24-bit screen stores each pixel in 32 bits, blue in the lowest byte.
        const int width = screen->width_in_pixels, height = screen->height_in_pixels;
        if (!reply || reply->depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
            xcb_get_image_data_length(reply.get()) < width * height * 4)
            return {};
        const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply.get()));
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = 0xFF000000u | (pixels[y * width + x] & 0xFFFFFFu);
        }
        return image;
    }

    // A 32-bit cardinal or window property of a window; none when it is not set.
    std::vector<quint32> property(xcb_window_t window, const char* name, xcb_atom_t type) const {
        std::vector<quint32> values;
        const xcb_atom_t atom = intern(name);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom, type, 0, 1024), nullptr);
        if (!reply)
            return values;
        if (reply->format == 32) {
            const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    // The window the window manager calls active (_NET_ACTIVE_WINDOW), 0 when there is none.
    xcb_window_t activeWindow() const {
        const auto values = property(rootWindow, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return values.empty() ? 0 : values.front();
    }

    // The server's input focus.
    xcb_window_t inputFocus() const {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : 0;
        std::free(reply);
        return focus;
    }

    // Where the server has the pointer, and the child of the root it is over: the window a
    // click now goes to, as the windows' stacking and input shapes stand at the server.
    struct Pointer {
        QPoint position{-1, -1};
        xcb_window_t window = XCB_NONE;
    };
    Pointer pointer() const {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, rootWindow), nullptr);
        Pointer pointer;
        if (reply)
            pointer = {QPoint(reply->root_x, reply->root_y), reply->child};
        std::free(reply);
        return pointer;
    }

    xcb_atom_t intern(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    xcb_window_t selectionOwner(const char* selection) const {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, intern(selection)), nullptr);
        const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
        std::free(reply);
        return owner;
    }

    // Polls `done` until it holds or the time-out passes.
    template <class Done>
    static bool waitUntil(Done done, int timeoutMs = readyTimeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

private:
    struct Child {
        pid_t pid = -1;
    };

    DesktopSession() = default;

    static const char* compositorSelection() { return "_NET_WM_CM_S0"; }

    // RandR's minor opcodes (randrproto).
    static constexpr quint8 getScreenResourcesRequest = 8;
    static constexpr quint8 setMonitorRequest = 43;
    static constexpr quint8 deleteMonitorRequest = 44;

    // Sends one RandR request of 32-bit words after its header; the requests are spelled out
    // here so the tests need no RandR library of their own. Returns its sequence number, 0
    // without the extension.
    unsigned int randrRequest(quint8 minor, std::vector<quint32> words, bool hasReply) const {
        static xcb_extension_t extension{"RANDR", 0};
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(connection, &extension);
        if (!present || !present->present)
            return 0;
        // xcb fills in the header's opcodes and length.
        words.insert(words.begin(), 0);
        iovec parts[4] = {};
        parts[2].iov_base = words.data();
        parts[2].iov_len = words.size() * 4;
        const xcb_protocol_request_t request{1, &extension, minor, quint8(hasReply ? 0 : 1)};
        return xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &request);
    }

    // Sends a request without a reply and tells whether the server took it.
    bool randr(quint8 minor, std::vector<quint32> words) const {
        const unsigned int sequence = randrRequest(minor, std::move(words), false);
        if (!sequence)
            return false;
        xcb_generic_error_t* error = xcb_request_check(connection, {sequence});
        std::free(error);
        return !error;
    }

    // The screen's first output (Xvfb has one), from GetScreenResources: after the reply's 32
    // bytes of header come its CRTCs, then its outputs.
    std::optional<quint32> firstOutput() const {
        const unsigned int sequence = randrRequest(getScreenResourcesRequest, {rootWindow}, true);
        if (!sequence)
            return std::nullopt;
        std::unique_ptr<void, decltype(&std::free)> reply(
            xcb_wait_for_reply(connection, sequence, nullptr), &std::free);
        if (!reply)
            return std::nullopt;
        const auto* bytes = static_cast<const uchar*>(reply.get());
        quint16 crtcs, outputs;
        std::memcpy(&crtcs, bytes + 16, 2);
        std::memcpy(&outputs, bytes + 18, 2);
        if (outputs == 0)
            return std::nullopt;
        quint32 output;
        std::memcpy(&output, bytes + 32 + 4 * crtcs, 4);
        return output;
    }

    std::expected<void, QString> startServer(QSize size) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return std::unexpected(QStringLiteral("no pipe for Xvfb"));
        // -displayfd: Xvfb picks a free display number itself and writes it when it accepts
        // connections, so parallel tests never race for a number.
        const std::string fd = std::to_string(ready[1]);
        const std::string screen =
            std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24";
        const std::string fbdir = framebufferDir.path().toStdString();
        server = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-fbdir", fbdir,
                        "-nolisten", "tcp", "-noreset", "+extension", "Composite"},
                       ready[1]);
        ::close(ready[1]);
        if (server.pid <= 0) {
            ::close(ready[0]);
            return std::unexpected(QStringLiteral("could not start Xvfb"));
        }
        const std::optional<QByteArray> number = readLine(ready[0], readyTimeoutMs);
        ::close(ready[0]);
        if (!number)
            return std::unexpected(QStringLiteral("Xvfb did not report a display in time"));
        displayName = QStringLiteral(":") + QString::fromLatin1(number->trimmed());
        screenSize = size;
        connection = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection))
            return std::unexpected(QStringLiteral("cannot connect to %1").arg(displayName));
        rootWindow = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        return {};
    }

    std::expected<void, QString> launchWindowManager(const std::vector<std::string>& command,
                                                     xcb_window_t previousOwner = XCB_NONE) {
        windowManager = spawn(command);
        if (windowManager.pid <= 0)
            return std::unexpected(QStringLiteral("could not start %1").arg(managerName));
        // Openbox owns WM_S0 a while before it handles map requests, and a window mapped in
        // between is never managed. The proof is a window of ours that it frames (reparents);
        // a probe that was lost that way is replaced by a new one.
        // Fluxbox takes no WM_S0 selection; its EWMH check window says it runs.
        const bool owned = waitUntil([&] {
            const xcb_window_t owner = selectionOwner("WM_S0");
            if (previousOwner == XCB_NONE &&
                !property(rootWindow, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty())
                return true;
            return owner != XCB_NONE && owner != previousOwner;
        });
        if (!owned || !waitUntil([&] { return probeIsFramed(); }))
            return std::unexpected(
                QStringLiteral("%1 did not take the screen in time").arg(managerName));
        return {};
    }

    bool probeIsFramed() {
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, rootWindow, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        const bool framed = waitUntil(
            [&] {
                std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                    xcb_query_tree_reply(connection, xcb_query_tree(connection, probe), nullptr),
                    &std::free);
                return tree && tree->parent != rootWindow;
            },
            1000);
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
        return framed;
    }

    // Starts a helper in its own process group, on this display, dying with the test process.
    // `keepFd` stays open in the child (Xvfb's ready pipe).
    Child spawn(const std::vector<std::string>& command, int keepFd = -1) const {
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        // The child's environment is made before the fork: only async-signal-safe calls may
        // follow it in a process that has threads.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
                environment.emplace_back(*entry);
        }
        if (!displayName.isEmpty())
            environment.push_back("DISPLAY=" + displayName.toStdString());
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const bool quiet = !std::getenv("DOZEL_DESKTOP_SESSION_VERBOSE");
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
            if (keepFd >= 0)
                ::fcntl(keepFd, F_SETFD, 0);
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            if (quiet)
                ::dup2(devNull, STDERR_FILENO);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return Child{pid};
    }

    // Terminates a helper's process group and reaps it; SIGKILL when it does not leave in time.
    static void stopChild(Child& child) {
        if (child.pid <= 0)
            return;
        ::kill(-child.pid, SIGTERM);
        QDeadlineTimer deadline(5000);
        int status = 0;
        while (::waitpid(child.pid, &status, WNOHANG) == 0) {
            if (deadline.hasExpired()) {
                ::kill(-child.pid, SIGKILL);
                ::waitpid(child.pid, &status, 0);
                break;
            }
            QThread::msleep(10);
        }
        child.pid = -1;
    }

    static std::optional<QByteArray> readLine(int fd, int timeoutMs) {
        QByteArray line;
        QDeadlineTimer deadline(timeoutMs);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        while (!deadline.hasExpired()) {
            char c;
            const ssize_t n = ::read(fd, &c, 1);
            if (n == 1) {
                if (c == '\n')
                    return line;
                line.append(c);
            } else if (n == 0) {
                return line.isEmpty() ? std::nullopt : std::optional(line);
            } else if (errno == EAGAIN || errno == EINTR) {
                QThread::msleep(10);
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Where Xvfb keeps the framebuffer (framebuffer()).
    QTemporaryDir framebufferDir;
    Child server;
    Child windowManager;
    Child compositor;
    Child tray;
    QString displayName;
    QString managerName = QStringLiteral("openbox");
    QSize screenSize;
    xcb_connection_t* connection = nullptr;
    xcb_window_t rootWindow = XCB_NONE;
    std::vector<QString> monitorNames; // the monitors this session set
};
