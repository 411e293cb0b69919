/*
 * Runs the application delegate in demo mode and checks how it ties the model to the tray, the
 * windows and the break panel. The fixture hands it two factories: one makes an overlay that only
 * logs its calls, the other a wake notifier the test can fire. Tests launch the delegate first,
 * then change the model or trigger actions and look at the log, the menu and the windows.
 * Deletions and timed changes need the event loop, so these are waited for, while direct reactions
 * are checked at once.
 */
#include "shell/tray/AppDelegate.h"

#include "assets/catalog/CatCatalogStore.h"
#include "assets/pack/AnimationPack.h"
#include "model/DozelModel.h"
#include "platform/session/WakeNotifier.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Every call the delegate makes on the break panel, in order.
struct OverlayLog {
    // Counted by the fixture's factory, so a test can tell a reused overlay from a second one.
    int made = 0;
    std::vector<QString> calls;
};

// Shows nothing and appends one entry per call. The log is shared with the test, so it can still
// be read after the overlay is destroyed.
class RecordingOverlay final : public BreakOverlay {
public:
    explicit RecordingOverlay(std::shared_ptr<OverlayLog> log)
        : log(std::move(log)) {}
    void present() override { log->calls.push_back(QStringLiteral("present")); }
    void hide() override { log->calls.push_back(QStringLiteral("hide")); }
    void reposition(bool selectPointerScreen) override {
        log->calls.push_back(selectPointerScreen ? QStringLiteral("reposition pointer")
                                                 : QStringLiteral("reposition"));
    }

private:
    std::shared_ptr<OverlayLog> log;
};

// A demo delegate (nothing of the test home is read or written) with a recording overlay and a
// wake notifier the test fires.
class AppDelegateTest : public testing::Test {
protected:
    AppDelegateTest() {
        AppDelegate::Options options;
        options.demo = true;
        // The lambda holds its own reference to the log, so the log lives at least as long as the
        // factory does.
        options.overlay = [log = overlay](DozelModel&) {
            ++log->made;
            return std::make_unique<RecordingOverlay>(log);
        };
        // Ownership goes to whoever calls the factory; the fixture keeps a bare pointer that is
        // null until then and must not be used once the notifier is destroyed.
        options.wakeNotifier = [this] {
            auto notifier = std::make_unique<WakeNotifier>();
            wake = notifier.get();
            return notifier;
        };
        delegate = std::make_unique<AppDelegate>(std::move(options));
    }

    // Finds a command by the text a user sees. Qt writes a literal ampersand as two, so an action
    // with the text "A && B" is found as "A & B". Returns nullptr if no text matches.
    QAction* windowAction(const QString& text) const {
        for (QAction* action : delegate->windowActions()) {
            if (action->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == text) {
                return action;
            }
        }
        return nullptr;
    }

    std::shared_ptr<OverlayLog> overlay = std::make_shared<OverlayLog>();
    WakeNotifier* wake = nullptr;
    // As the last member it is destroyed first, while the wake pointer that its factory writes
    // through the fixture still exists.
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, LaunchesWithTheSettingsWindowAndTicking) {
    delegate->launch();
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    EXPECT_TRUE(delegate->settingsWindow()->isVisible());
    EXPECT_EQ(delegate->settingsWindow()->windowTitle(), QStringLiteral("Dozel"));
    EXPECT_EQ(delegate->settingsWindow()->size(), AppDelegate::settingsSize);
    EXPECT_TRUE(delegate->model().isTicking());
    ASSERT_NE(delegate->trayIcon(), nullptr);
    EXPECT_EQ(delegate->trayIcon()->toolTip(),
              QStringLiteral("Dozel — ") + delegate->model().phaseTitle());
    EXPECT_EQ(overlay->made, 0) << "the overlay is made on its first use";

    delegate->terminate();
    EXPECT_FALSE(delegate->model().isTicking());
    // No overlay had been made up to here, so this single entry means that terminate() asks for
    // one even then and hides it.
    EXPECT_EQ(overlay->calls, std::vector<QString>{QStringLiteral("hide")});
}

TEST_F(AppDelegateTest, PhaseChangesDriveTheOverlayAndTheTray) {
    delegate->launch();
    DozelModel& model = delegate->model();
    model.start();
    EXPECT_EQ(overlay->made, 1);
    EXPECT_EQ(overlay->calls, std::vector<QString>{QStringLiteral("hide")})
        << "the first change makes the overlay and hides it";
    model.callCat();
    EXPECT_EQ(overlay->calls.back(), QStringLiteral("present"));
    EXPECT_EQ(delegate->trayIcon()->toolTip(), QStringLiteral("Dozel — Time for a break"));
    // The count, not the last entry, is compared, since a second "present" would leave the last
    // entry looking the same.
    const auto before = overlay->calls.size();
    model.dismiss();
    ASSERT_EQ(model.machine().phase(), SessionPhase::leaving);
    EXPECT_EQ(overlay->calls.size(), before) << "the panel plays the departure by itself";
    model.stop();
    EXPECT_EQ(overlay->calls.back(), QStringLiteral("hide"));
    EXPECT_EQ(overlay->made, 1);
}

TEST_F(AppDelegateTest, TheTrayMenuFollowsThePhaseAndRunsItsCommands) {
    delegate->launch();
    // Reads the menu afresh at each call, because a phase change can replace its items.
    const auto texts = [this] {
        QStringList result;
        for (const QAction* action : delegate->trayMenu()->actions()) {
            result.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        }
        return result;
    };
    ASSERT_TRUE(texts().contains(QStringLiteral("Start Focus")));
    for (QAction* action : delegate->trayMenu()->actions()) {
        if (action->text() == QStringLiteral("Start Focus")) {
            action->trigger();
            // The loop must end here: the trigger changes the phase and with it the menu, so the
            // other pointers in this copied list may no longer be valid.
            break;
        }
    }
    EXPECT_EQ(delegate->model().machine().phase(), SessionPhase::working);
    EXPECT_TRUE(texts().contains(QStringLiteral("Pause timer")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Stop this round")));
}

TEST_F(AppDelegateTest, AnOpenTrayMenuKeepsItsItemsUntilItCloses) {
    delegate->launch();
    DozelModel& model = delegate->model();
    model.start();
    QMenu* menu = delegate->trayMenu();
    const auto find = [menu](const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };

    // Opened during a focus period; the break begins (or ends) while it is open.
    emit menu->aboutToShow();
    // The signals are emitted by hand in place of a real popup. Keeping the action pointers lets
    // the later comparison notice replaced items, even ones with equal texts.
    const QList<QAction*> opened = menu->actions();
    QAction* stop = find(QStringLiteral("Stop this round"));
    ASSERT_NE(stop, nullptr);
    model.callCat();
    ASSERT_EQ(model.machine().phase(), SessionPhase::resting);
    EXPECT_EQ(menu->actions(), opened) << "nothing moved under the pointer";

    // Qt hides the menu and then triggers the item clicked: the click still means what it said.
    emit menu->aboutToHide();
    // The action has to outlive aboutToHide, so the items can't be replaced inside that signal. A
    // rebuild left to the event loop gets its turn in processEvents() below.
    stop->trigger();
    EXPECT_EQ(model.machine().phase(), SessionPhase::idle);
    QCoreApplication::processEvents();
    EXPECT_NE(find(QStringLiteral("Start Focus")), nullptr) << "rebuilt once closed";
}

TEST_F(AppDelegateTest, EveryWindowCarriesTheApplicationCommands) {
    delegate->launch();
    delegate->showAnimalSettings();
    delegate->showCatCatalog();
    for (QWidget* window :
         {delegate->settingsWindow(), delegate->animalWindow(), delegate->catalogWindow()}) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->actions(), delegate->windowActions());
        EXPECT_EQ(window->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    ASSERT_NE(delegate->windowMenu(), nullptr);
    EXPECT_EQ(delegate->windowMenu()->actions(), delegate->windowActions())
        << "About is reached from every window's context menu";
    // With the custom policy Qt sends this signal for a right-click instead of opening a menu
    // itself, so emitting it stands for the click.
    emit delegate->catalogWindow()->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(delegate->windowMenu()->isVisible());
    delegate->windowMenu()->hide();
    EXPECT_EQ(delegate->animalWindow()->size(), AppDelegate::animalSize);
    EXPECT_EQ(delegate->catalogWindow()->size(), AppDelegate::catalogSize);

    // These pointers turn null when the widgets are deleted, which is what the wait below looks
    // for; plain pointers would dangle.
    const QPointer<QWidget> settings = delegate->settingsWindow();
    const QPointer<QWidget> animal = delegate->animalWindow();
    // The shift makes the place differ from the one the window first got, so a window rebuilt at
    // its default place would not pass for one put back where it stood.
    const QPoint moved = settings->pos() + QPoint(40, 30);
    settings->move(moved);
    windowAction(QStringLiteral("Hide Dozel"))->trigger();
    EXPECT_FALSE(delegate->catalogWindow()->isVisible());
    // Closed, the settings and animal windows go with what they drew; the catalog stays, as
    // its content runs the downloads.
    EXPECT_TRUE(TestWait::waitFor([&] { return settings.isNull() && animal.isNull(); }));
    EXPECT_EQ(delegate->settingsWindow(), nullptr);
    EXPECT_EQ(delegate->animalWindow(), nullptr);
    EXPECT_NE(delegate->catalogWindow(), nullptr);
    windowAction(QStringLiteral("Settings…"))->trigger();
    QWidget* again = delegate->settingsWindow();
    ASSERT_NE(again, nullptr) << "a closed window is built again when shown";
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->actions(), delegate->windowActions());
    EXPECT_EQ(again->size(), AppDelegate::settingsSize);
    EXPECT_EQ(again->pos(), moved) << "where the closed one stood";
}

// The animal's pictures are kept while a window or a break shows it and let go a second after
// nothing does: the default pack's frames are then shared with nobody but this test's copy.
TEST_F(AppDelegateTest, TheAnimalsPicturesGoOnceNothingShowsIt) {
    delegate->launch();
    DozelModel& model = delegate->model();
    const auto pack = model.animationPack();
    if (!pack)
        GTEST_SKIP() << "the built-in packs are not in this tree";
    // The frame list counts as detached when no other list shares its data. The pack held by the
    // test is one owner, so true means that the model and the views have dropped theirs.
    const auto letGo = [](const AnimationPack& held) { return held.frames().isDetached(); };

    delegate->showAnimalSettings();
    const QPointer<QWidget> animal = delegate->animalWindow();
    animal->hide();
    ASSERT_TRUE(TestWait::waitFor([&] { return animal.isNull(); }));
    // This wait is meant to run out. It lasts 1.5 s, longer than the one-second delay, so a
    // release that ignored the settings window would show up.
    EXPECT_FALSE(TestWait::waitFor([&] { return letGo(*pack); }, 1500))
        << "the settings window still shows the animal";

    delegate->hideWindows();
    EXPECT_TRUE(TestWait::waitFor([&] { return letGo(*pack); }, 10'000));

    model.callCat();
    // Asked for again because the break shows the animal once more; the equal manifest tells that
    // it is the same pack.
    const auto shown = model.animationPack();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->manifest(), pack->manifest());
    model.stop();
    // This can pass only if the pack has frames of its own: the first pack is still held here, and
    // frames shared with it would never count as detached.
    EXPECT_TRUE(TestWait::waitFor([&] { return letGo(*shown); }, 10'000))
        << "the break's end lets go again";
}

TEST_F(AppDelegateTest, TheCatalogStartsOverAtEveryShowing) {
    delegate->launch();
    delegate->showCatCatalog();
    const QWidget* window = delegate->catalogWindow();
    // Only direct children are listed, so the content counts as one widget however many it has
    // inside.
    const auto first = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(first.size(), 1);
    // Watched rather than compared by address: a new content may take the old one's memory.
    const QPointer<QWidget> old = first.front();
    delegate->showCatCatalog();
    const auto second = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(delegate->catalogWindow(), window);
    // The test runs no event loop after the second showing, so the old content has to be gone by
    // the time showCatCatalog() returns.
    EXPECT_TRUE(old.isNull()) << "the old content is gone";
    ASSERT_EQ(second.size(), 1);
}

TEST_F(AppDelegateTest, LanguageChangesRetitleTheWindowsAndTheTray) {
    delegate->launch();
    delegate->showAnimalSettings();
    delegate->showCatCatalog();
    delegate->model().selectLanguage(AppLanguage::german);
    EXPECT_EQ(delegate->animalWindow()->windowTitle(), QStringLiteral("Dozel · Tier & Fotos"));
    EXPECT_EQ(delegate->settingsWindow()->windowTitle(), QStringLiteral("Dozel"));
    EXPECT_EQ(delegate->trayIcon()->toolTip(),
              QStringLiteral("Dozel — ") + delegate->model().phaseTitle());
    EXPECT_EQ(windowAction(QStringLiteral("Quit Dozel"))->text(), QStringLiteral("Quit Dozel"))
        << "the commands keep the texts of the launch";
    // English again, the language whose texts the other tests look for.
    delegate->model().selectLanguage(AppLanguage::english);
}

TEST_F(AppDelegateTest, WakingTicksAtOnce) {
    delegate->launch();
    DozelModel& model = delegate->model();
    model.start();
    const Instant before = model.now();
    ASSERT_NE(wake, nullptr);
    wake->notifyWake();
    // The test runs no event loop between the two readings, so a timer tick can't be what moved
    // the model's time.
    EXPECT_GT(model.now(), before);
}

// The demo as a person times it, on the system clock with the model ticking itself: the break
// comes 10 s after focus starts and ends 20 s later, each within two seconds of slack for the
// ticks and a loaded machine, and never early.
TEST_F(AppDelegateTest, TheDemoBreakComesAfterTenSecondsAndEndsTwentySecondsLater) {
    delegate->launch();
    DozelModel& model = delegate->model();
    const auto seconds = [](const QElapsedTimer& timer) { return timer.elapsed() / 1000.0; };
    QElapsedTimer timer;
    timer.start();
    model.start();
    // The wait gives up after 12 s, the ten seconds of focus plus the two of slack. Together with
    // the bounds below, a break between 9.75 and 12 s passes.
    ASSERT_TRUE(TestWait::waitFor([&] { return model.machine().phase() == SessionPhase::resting; },
                                  12'000));
    EXPECT_GE(seconds(timer), 10 - 0.25);
    EXPECT_LE(seconds(timer), 10 + 2);
    // Restarted when the wait notices the break, a little after it began, so the rest can measure
    // slightly under 20 s; the lower bound of 19.75 leaves room for that.
    timer.restart();
    ASSERT_TRUE(TestWait::waitFor([&] { return model.machine().phase() != SessionPhase::resting; },
                                  22'000));
    EXPECT_GE(seconds(timer), 20 - 0.25);
    EXPECT_LE(seconds(timer), 20 + 2);
}

// Reads the environment's folders for the time of a test, then puts the old ones back.
class FolderOverride {
public:
    FolderOverride(const char* name, const QString& value)
        : name(name)
        , previous(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~FolderOverride() { qputenv(name, previous); }

private:
    // Kept as a bare pointer, so the text passed in must outlive the object, as the string
    // literals below do.
    const char* name;
    QByteArray previous;
};

TEST(AppDelegateDemoTest, KeepsNothingAndTakesCatsToAFolderOfItsOwn) {
    QTemporaryDir home;
    // The order of declaration matters: the delegate is destroyed first, with the overrides still
    // in force, then the old values return, and the temporary folder goes last.
    const FolderOverride config("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")));
    const FolderOverride data("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));
    AppDelegate::Options options;
    options.demo = true;
    options.overlay = [](DozelModel&) {
        return std::make_unique<RecordingOverlay>(std::make_shared<OverlayLog>());
    };
    options.wakeNotifier = [] { return std::make_unique<WakeNotifier>(); };
    AppDelegate demo(std::move(options));

    EXPECT_TRUE(demo.model().demo());
    EXPECT_EQ(demo.model().settings().workSeconds, 10);
    EXPECT_EQ(demo.model().settings().breakSeconds, 20);
    const QString root = demo.catalogStore()->root();
    EXPECT_TRUE(
        root.startsWith(QDir(QDir::tempPath()).filePath(QStringLiteral("dozel-demo-cats-"))));
    EXPECT_FALSE(QFileInfo::exists(root)) << "made only when a cat is installed";
    demo.launch();
    // Settings, cat and language are each set once, so that anything the demo saved for them would
    // turn up in the home folder checked below.
    demo.model().setSettings(demo.model().settings());
    demo.model().selectBuiltinCat(BuiltinCat::drawn);
    demo.model().selectLanguage(AppLanguage::english);
    demo.terminate();
    // Hidden entries are listed too, so a dot file would count; only the "." and ".." entries are
    // left out.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

} // namespace
