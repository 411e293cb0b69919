/*
 * Runs the real `dozel` program on private desktops and judges it by its windows, tray menu, exit
 * codes, error output and the files it leaves. The tests poll with `waitFor`, because windows and
 * menus change in another process at its own pace. The menu tests share a fixture that has the
 * D-Bus panel running before the application starts; they click an entry by its label and then
 * wait for a label of the next phase. The single-instance tests vary the bus and the state of the
 * first process to see what a second launch does.
 */
#include "ShellDesktop.h"
#include "StatusNotifierHost.h"
#include "core/session/SessionSettings.h"
#include "model/DozelModel.h"
#include "model/SettingsPreferences.h"

#include <QDBusArgument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <gtest/gtest.h>

// The tray application as a person meets it, on desktops of the tests' own: a bare X server
// with Openbox, an XEmbed tray (trayer) or a panel that reads the tray item over D-Bus.
namespace {

using namespace DesktopTest;

// The size is part of the match because title and class are not enough: a 22x24 tray icon can
// carry "Dozel" as both. A new size of the settings window has to be entered here too.
bool isSettingsWindow(const XWindow& window) {
    return window.title == u"Dozel" && window.windowClass == u"Dozel" && window.width == 656 &&
           window.height == 536;
}

bool finishes(QProcess& process, int milliseconds = 60'000) {
    // Polls through the event loop instead of blocking, so the test's own D-Bus watcher can still
    // answer while the application quits.
    return waitFor([&] { return process.state() == QProcess::NotRunning; }, milliseconds);
}

bool hasEntry(const std::vector<TrayMenuEntry>& menu, const QString& label) {
    return std::ranges::any_of(menu,
                               [&](const TrayMenuEntry& entry) { return entry.label == label; });
}

// The entries without the first line, whose countdown moves.
std::vector<TrayMenuEntry> commands(std::vector<TrayMenuEntry> menu) {
    if (!menu.empty()) {
        menu.erase(menu.begin());
    }
    // The application hands out the ids and the comparison covers every field, so they are set to
    // the 0 that the expected entries carry.
    for (TrayMenuEntry& entry : menu) {
        entry.id = 0;
    }
    return menu;
}

TEST(TrayDesktopTest, DocksIntoAnXEmbedTrayAndOpensTheSettingsWindow) {
    ShellDesktop desktop({.windowManager = true, .xembedTray = true});
    ASSERT_TRUE(desktop.isReady());
    // A pack rendering with one folder is passed over: the tray application starts.
    QProcess& dozel =
        desktop.launch({QStringLiteral("--render-animation-pack"), QStringLiteral("pack")});
    // Looks the icon up anew on each call. A docked icon sits inside the tray's window, so "panel"
    // turns up among its ancestors.
    const auto docked = [&] {
        return desktop.findWindow([](const XWindow& window) {
            return window.ancestorTitles.contains(QStringLiteral("panel")) &&
                   window.windowClass == u"Dozel";
        });
    };
    ASSERT_TRUE(waitFor([&] { return docked().has_value(); }))
        << dozel.readAllStandardError().constData()
        << desktop.tool(QStringLiteral("xwininfo"), {"-root", "-tree"}).constData();
    std::optional<XWindow> settings;
    // xwininfo lists unmapped windows as well, so finding the window is not enough; it must also
    // be viewable.
    ASSERT_TRUE(waitFor([&] {
        settings = desktop.findWindow(isSettingsWindow);
        return settings && desktop.isViewable(settings->id);
    }));
    EXPECT_EQ(settings->instance, QStringLiteral("dozel"));

    // The session ending (or `kill`) ends it through its normal path.
    ::kill(pid_t(dozel.processId()), SIGTERM);
    ASSERT_TRUE(finishes(dozel));
    // A process ended by the signal's default action would be reported as a crash, so a normal
    // exit shows that the signal was handled.
    EXPECT_EQ(dozel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dozel.exitCode(), 0);
    EXPECT_FALSE(docked().has_value());
}

// Joins a desktop without an XEmbed tray to a D-Bus panel, which leaves the panel as the tray
// these tests provide.
class TrayMenuTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady());
        // The watcher must own its name before `launch()`, so that the application finds a tray
        // when it starts.
        ASSERT_TRUE(panel.start(desktop.busAddress()));
    }

    // Launches and waits for the tray item.
    QProcess& launch(const QStringList& arguments = {}) {
        QProcess& dozel = desktop.launch(arguments);
        // A fatal assertion cannot be used in a function that returns a value, so a test that
        // depends on the item asserts it again.
        EXPECT_TRUE(waitFor([&] { return panel.hasItem(); }))
            << dozel.readAllStandardError().constData();
        return dozel;
    }

    // Waits until the menu holds the entry, then answers the menu.
    std::vector<TrayMenuEntry> menuWith(const QString& label) {
        // Holds the last menu read. After a time-out that one is returned without the entry, or
        // empty, and the failure is already recorded.
        std::vector<TrayMenuEntry> menu;
        EXPECT_TRUE(waitFor([&] {
            menu = panel.menu();
            return hasEntry(menu, label);
        })) << label.toStdString()
            << " not in: " << describe(menu).toStdString();
        return menu;
    }

    // Declared before the panel and so destroyed after it: the panel leaves the bus while the bus
    // daemon still runs.
    ShellDesktop desktop{{.windowManager = true, .xembedTray = false}};
    StatusNotifierHost panel;
};

TEST_F(TrayMenuTest, HoldsTheCommandsOfEveryPhase) {
    QProcess& dozel = launch();
    ASSERT_TRUE(panel.hasItem());
    // The property is an array of images, and being at its end before anything was read would mean
    // it has none.
    EXPECT_FALSE(panel.itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>().atEnd())
        << "the tray shows the glyph";

    // The expected entries have id 0 to match what `commands()` returns.
    const TrayMenuEntry divider{0, QStringLiteral("---"), true, {}};
    const TrayMenuEntry settings{0, QStringLiteral("Open Settings…"), true,
                                 QStringLiteral("Control+,")};
    const TrayMenuEntry animal{0, QStringLiteral("Animal & Photos…"), true, {}};
    const TrayMenuEntry catalog{0, QStringLiteral("Official cat catalog"), true, {}};
    const TrayMenuEntry call{0, QStringLiteral("Call the cat now"), true, {}};
    // Same label as `call` but switched off, as the menu shows it while the cat is there or
    // leaving.
    const TrayMenuEntry callOff{0, QStringLiteral("Call the cat now"), false, {}};
    const TrayMenuEntry stop{0, QStringLiteral("Stop this round"), true, {}};
    const TrayMenuEntry quit{0, QStringLiteral("Quit Dozel"), true, QStringLiteral("Control+Q")};
    const TrayMenuEntry sendBack{0, QStringLiteral("Send the cat back"), true,
                                 QStringLiteral("Control+Shift+D")};
    // Puts the commands of a phase into the frame that stays the same. The first divider follows
    // the phase line that `commands()` removes; two middle entries make a list of eight.
    const auto expected = [&](std::vector<TrayMenuEntry> middle) {
        std::vector<TrayMenuEntry> all{divider, settings, animal, catalog};
        all.insert(all.end(), middle.begin(), middle.end());
        all.push_back(divider);
        all.push_back(quit);
        return all;
    };

    auto menu = menuWith(QStringLiteral("Start Focus"));
    // `menuWith` does not stop the test when it fails, and the next lines need a first entry.
    ASSERT_FALSE(menu.empty());
    EXPECT_FALSE(menu.front().enabled) << "the phase line";
    EXPECT_TRUE(menu.front().label.startsWith(QStringLiteral("Ready when you are · 25:00")))
        << menu.front().label.toStdString();
    EXPECT_EQ(commands(menu), expected({{0, QStringLiteral("Start Focus"), true, {}}, call}))
        << describe(menu).toStdString();

    // Choosing "Start Focus" starts the timer.
    ASSERT_TRUE(panel.click(QStringLiteral("Start Focus")));
    // The click's answer does not promise a changed menu, so the label of the new phase is waited
    // for.
    menu = menuWith(QStringLiteral("Pause timer"));
    EXPECT_EQ(commands(menu), expected({{0, QStringLiteral("Pause timer"), true, {}}, call, stop}));
    EXPECT_TRUE(menu.front().label.startsWith(QStringLiteral("Focus time · ")));

    ASSERT_TRUE(panel.click(QStringLiteral("Pause timer")));
    menu = menuWith(QStringLiteral("Resume"));
    EXPECT_EQ(commands(menu), expected({{0, QStringLiteral("Resume"), true, {}}, call, stop}));

    ASSERT_TRUE(panel.click(QStringLiteral("Call the cat now")));
    menu = menuWith(QStringLiteral("Send the cat back"));
    // "Send the cat back" takes the place of the start, pause or resume command, and calling a
    // second cat is off.
    EXPECT_EQ(commands(menu), expected({sendBack, callOff, stop}));
    EXPECT_EQ(panel.itemProperty(QStringLiteral("ToolTip")).isValid(), true);

    ASSERT_TRUE(panel.click(QStringLiteral("Send the cat back")));
    // The departure lasts a few seconds at most; when the menu is read during it, it has no
    // command of the phase.
    menu = panel.menu();
    // Checked only if this reading falls within the departure; otherwise the wait below covers the
    // result.
    if (!menu.empty() && menu.front().label.startsWith(QStringLiteral("The cat went back"))) {
        EXPECT_EQ(commands(menu), expected({callOff, stop}));
    }
    // The round was paused when the cat was called, yet the menu is expected to return to "Start
    // Focus", not to "Resume".
    menuWith(QStringLiteral("Start Focus"));

    ASSERT_TRUE(panel.click(QStringLiteral("Quit Dozel")));
    ASSERT_TRUE(finishes(dozel));
    EXPECT_EQ(dozel.exitCode(), 0) << dozel.readAllStandardError().constData();
}

TEST_F(TrayMenuTest, ACompleteBreakCanOnlyBeStopped) {
    // The timer settings as the settings window stores them, with "Full break" on.
    const SessionSettings settings{1500, 300, false, true, false};
    // Written before the launch, into the folder that `environment()` names as the config home, so
    // the settings are there when the program starts.
    SettingsPreferences(desktop.homePath(QStringLiteral("config/Dozel/Dozel.ini")))
        .setData(QString::fromLatin1(DozelModel::settingsKey), settings.toJson());
    QProcess& dozel = launch();
    menuWith(QStringLiteral("Call the cat now"));
    ASSERT_TRUE(panel.click(QStringLiteral("Call the cat now")));
    const auto menu = menuWith(QStringLiteral("Send the cat back"));
    // Dereferences the match at once, so it may be asked only for labels the menu holds.
    const auto entry = [&](const QString& label) {
        return *std::ranges::find_if(
            menu, [&](const TrayMenuEntry& candidate) { return candidate.label == label; });
    };
    ASSERT_TRUE(hasEntry(menu, QStringLiteral("Stop this round"))) << describe(menu).toStdString();
    // The command stays listed during a complete break but is off, unlike in an ordinary break,
    // where it can be chosen.
    EXPECT_FALSE(entry(QStringLiteral("Send the cat back")).enabled);
    EXPECT_FALSE(entry(QStringLiteral("Call the cat now")).enabled);
    EXPECT_TRUE(entry(QStringLiteral("Stop this round")).enabled);
    // Stopping the round is the way out that remains, and it leads back to the idle menu.
    ASSERT_TRUE(panel.click(QStringLiteral("Stop this round")));
    menuWith(QStringLiteral("Start Focus"));
    dozel.terminate();
    ASSERT_TRUE(finishes(dozel));
}

TEST_F(TrayMenuTest, TheDemoTakesItsBreakOnTimeAndKeepsNothing) {
    QProcess& dozel = launch({QStringLiteral("--demo")});
    menuWith(QStringLiteral("Start Focus"));
    // The inner `panel` is the animal's X window and hides the fixture's tray panel of the same
    // name.
    const auto animalShown = [&] {
        const auto panel = desktop.findWindow(
            [](const XWindow& window) { return window.title == u"Dozel Break Cat"; });
        return panel && desktop.isViewable(panel->id);
    };
    EXPECT_FALSE(animalShown());
    ASSERT_TRUE(panel.click(QStringLiteral("Start Focus")));
    // Started after the click was answered, so the focus period may already have run for a moment;
    // the limit of 9.5 s for 10 s allows for that.
    QElapsedTimer focus;
    focus.start();
    ASSERT_TRUE(waitFor(animalShown)) << "the animal comes at the end of the focus period";
    EXPECT_GE(focus.elapsed(), 9'500) << "the demo's focus period is 10 s";
    QElapsedTimer rest;
    // Likewise starts late, when polling first sees the animal, hence 19.5 s for a break of 20 s.
    // The upper limit is the one minute of `waitFor`.
    rest.start();
    ASSERT_TRUE(waitFor([&] { return !animalShown(); })) << "the animal leaves after the break";
    EXPECT_GE(rest.elapsed(), 19'500) << "the demo's break is 20 s";
    menuWith(QStringLiteral("Start Focus"));

    dozel.terminate();
    ASSERT_TRUE(finishes(dozel));
    EXPECT_EQ(dozel.exitCode(), 0);
    // Read after the program has ended, so files written while quitting count too. Only config and
    // data are judged; cache and runtime files may remain.
    const QStringList kept =
        desktop.filesInHome().filter(QRegularExpression(QStringLiteral("^(config|data)/")));
    EXPECT_EQ(kept, QStringList());
}

TEST(SingleInstanceDesktopTest, ASecondLaunchBringsBackTheFirstOnesSettingsWindow) {
    ShellDesktop desktop({.windowManager = true, .xembedTray = false});
    ASSERT_TRUE(desktop.isReady());
    QProcess& first = desktop.launch({});
    std::optional<XWindow> settings;
    ASSERT_TRUE(waitFor([&] {
        settings = desktop.findWindow(isSettingsWindow);
        return settings && desktop.isViewable(settings->id);
    })) << first.readAllStandardError().constData();

    // Ctrl+H hides the application's windows.
    desktop.tool(QStringLiteral("xdotool"), {"windowactivate", "--sync", settings->id});
    // The key goes to the window that has the focus, which is why the activation before it is
    // waited for with `--sync`.
    desktop.tool(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+h"});
    // Holds whether the window was unmapped or destroyed, since an unknown id is not viewable
    // either.
    ASSERT_TRUE(waitFor([&] { return !desktop.isViewable(settings->id); }));

    QProcess& second = desktop.launch({});
    ASSERT_TRUE(finishes(second));
    // Handing over to the running Dozel counts as success.
    EXPECT_EQ(second.exitCode(), 0);
    // A closed window is built again, as a new window.
    EXPECT_TRUE(waitFor([&] {
        // Searched for again because the earlier id may belong to a window that is gone; the new
        // id is also needed for the key press below.
        settings = desktop.findWindow(isSettingsWindow);
        return settings && desktop.isViewable(settings->id);
    }));
    // With the second process ended, the window that came back can only belong to the first.
    EXPECT_EQ(first.state(), QProcess::Running);

    // Ctrl+Q in the window quits.
    desktop.tool(QStringLiteral("xdotool"), {"windowactivate", "--sync", settings->id});
    desktop.tool(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(finishes(first));
    EXPECT_EQ(first.exitCode(), 0);
}

// Without a session bus the per-user lock keeps it to one Dozel: a second launch, without a bus
// or beside a Dozel that has none, says so and ends, and the first one runs on.
TEST(SingleInstanceDesktopTest, WithoutASessionBusASecondLaunchSaysTheFirstRuns) {
    ShellDesktop desktop({.windowManager = true, .xembedTray = false});
    ASSERT_TRUE(desktop.isReady());
    // The address is set to a socket that does not exist rather than removed, since without the
    // variable the D-Bus library may look for a bus by itself.
    QProcessEnvironment busless = desktop.environment();
    busless.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/dozel-test-session-bus"));
    // Counts instead of just finding one, so a second Dozel that opened its own window would show
    // up as 2.
    const auto settingsWindows = [&] {
        int count = 0;
        for (const XWindow& window : desktop.windows())
            count += isSettingsWindow(window) && desktop.isViewable(window.id) ? 1 : 0;
        return count;
    };

    QProcess& first = desktop.launch({}, busless);
    ASSERT_TRUE(waitFor([&] { return settingsWindows() == 1; }))
        << first.readAllStandardError().constData();
    // The lock lies in the runtime folder, which both environments share, so it is seen with and
    // without a bus.
    EXPECT_TRUE(QFileInfo::exists(desktop.homePath(QStringLiteral("runtime/io.dozel.Dozel.lock"))));

    // Without a bus, and with one (the first is not on it): either way the lock tells.
    for (const bool withBus : {false, true}) {
        SCOPED_TRACE(withBus ? "with a bus" : "without a bus");
        // In the round with a bus the daemon is running but the first Dozel never joined it, so
        // the bus cannot reveal that one.
        QProcess& second = desktop.launch({}, withBus ? desktop.environment() : busless);
        ASSERT_TRUE(finishes(second));
        // Meeting a Dozel that already runs is not an error, unlike the unanswered call in the
        // next test, which ends with 1.
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAllStandardError().contains("Dozel is already running.\n"));
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(settingsWindows(), 1);
    }

    // Once the first has ended, the next launch is the one Dozel.
    first.terminate();
    ASSERT_TRUE(finishes(first));
    QProcess& next = desktop.launch({}, busless);
    // The lock of a Dozel that has ended must not keep the next one out.
    EXPECT_TRUE(waitFor([&] { return settingsWindows() == 1; }));
    EXPECT_EQ(next.state(), QProcess::Running);
}

// A Dozel that holds the bus's name but does not answer (stopped here) is not waited on for
// ever: the second launch gives up, says so in the person's language and fails.
TEST(SingleInstanceDesktopTest, ASecondLaunchSaysWhenTheFirstDoesNotAnswer) {
    ShellDesktop desktop({.windowManager = true, .xembedTray = false});
    ASSERT_TRUE(desktop.isReady());
    QProcess& first = desktop.launch({});
    // The first launch has to be up before it is stopped, or it might not hold the name yet.
    ASSERT_TRUE(waitFor([&] { return desktop.findWindow(isSettingsWindow).has_value(); }))
        << first.readAllStandardError().constData();
    // SIGSTOP cannot be caught. The process freezes with its bus connection open, so it keeps the
    // name but answers nothing.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    QProcessEnvironment german = desktop.environment();
    // Replaces the "en" that `environment()` sets, which shows that the message follows the
    // language of the second launch.
    german.insert(QStringLiteral("DOZEL_LANGUAGE"), QStringLiteral("de"));
    QProcess& second = desktop.launch({}, german);
    // Kept in a variable so that the first process is resumed before any assertion can leave the
    // test. Still stopped, it would not act on `terminate()` and the desktop's destructor would
    // wait its full 20 s before killing it.
    const bool ended = finishes(second);
    ::kill(pid_t(first.processId()), SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitCode(), 1);
    // Decoded as UTF-8 because the expected sentence contains an umlaut.
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("Ein anderes Dozel läuft, reagiert aber nicht.\n")))
        << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
