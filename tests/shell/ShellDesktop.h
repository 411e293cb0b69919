#pragma once

// The desktop a person runs Dozel on, made for one test: the shared test desktop (Xvfb, and
// Openbox when asked) plus a private session bus, optionally an XEmbed tray host, and the `dozel`
// processes the test launches in a fresh home. Everything started here is stopped when the
// desktop goes, also after a failure.

#include "support/DesktopSession.h"
#include "support/WaitFor.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace DesktopTest {

// Lets the test's own event loop run (it may serve the bus) until `done` holds; false after the
// time-out, longer here than elsewhere because these waits include whole application starts.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 60'000) {
    return TestWait::waitFor(done, milliseconds);
}

// One top-level X window as xwininfo lists it.
struct XWindow {
    QString id;
    QString title;
    QString instance;
    QString windowClass;
    int width = 0;
    int height = 0;
    int depth = 0;              // nesting below the root
    QStringList ancestorTitles; // the titles of the windows it sits in, nearest last
};

class ShellDesktop {
public:
    struct Parts {
        bool windowManager = true;
        bool xembedTray = false;
    };

    explicit ShellDesktop(Parts parts);
    ~ShellDesktop();

    ShellDesktop(const ShellDesktop&) = delete;
    ShellDesktop& operator=(const ShellDesktop&) = delete;

    bool isReady() const { return ready; }
    const QString& display() const { return displayName; }
    const QString& busAddress() const { return sessionBus; }
    QString homePath(const QString& relative = {}) const;

    // The environment of a `dozel` launched here: this display and bus, the fresh home folders,
    // English, and no platform chosen by the environment.
    QProcessEnvironment environment() const;

    // Starts `dozel` with the arguments, in `environment()` or another, and through `wrapper` (a
    // program and its arguments that end by running the rest of its command line) when one is
    // given; the session stops it at the end if it still runs.
    QProcess& launch(const QStringList& arguments);
    QProcess& launch(const QStringList& arguments, const QProcessEnvironment& environment,
                     const QStringList& wrapper = {});

    // Runs a tool of the X server (xdotool, xwininfo ...) against this display.
    QByteArray tool(const QString& program, const QStringList& arguments) const;

    // Every window below the root, in tree order.
    std::vector<XWindow> windows() const;
    std::optional<XWindow> findWindow(const std::function<bool(const XWindow&)>& match) const;
    // Whether the window is mapped and visible (xwininfo's "IsViewable").
    bool isViewable(const QString& id) const;
    // Files anywhere below the home folder.
    QStringList filesInHome() const;

private:
    bool start(QProcess& process, const QString& program, const QStringList& arguments);

    QTemporaryDir home;
    std::unique_ptr<::DesktopSession> x;
    QString displayName;
    QString sessionBus;
    std::vector<std::unique_ptr<QProcess>> processes;
    bool ready = false;
};

} // namespace DesktopTest
