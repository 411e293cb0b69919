#include "desktop/DesktopTest.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "shell/tray/AppDelegate.h"
#include "windows/animal/AnimalSettingsView.h"
#include "windows/catalog/CatCatalogView.h"
#include "windows/settings/DurationComboBox.h"
#include "windows/settings/PreferencesColumn.h"
#include "windows/settings/SettingsView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStyleOptionComboBox>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>

// What a person sees of the windows and popups when they open: judged on the framebuffer, the
// pixels a monitor would show. (Reading the root window back instead shows windows of another
// depth, such as menus and dialogs, as undefined black boxes.)
namespace {

using DesktopTest::session;
using DesktopTest::waitFor;

template <typename T>
T* child(QWidget* root) {
    return root ? root->findChild<T*>() : nullptr;
}

template <typename T>
T* shownTopLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

double lightness(QRgb pixel) {
    return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
}

// How a part of the screen compares with a picture of what should be there: the share of its
// pixels that differ plainly (0 the same, 1 all different). Texts in another language differ
// in a few per cent of a window; the pointer's few pixels stay well below that.
double difference(const QImage& screen, QRect where, const QImage& expected) {
    const QImage wanted = expected.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    int counted = 0;
    for (int y = 0; y < where.height() && y < wanted.height(); ++y) {
        for (int x = 0; x < where.width() && x < wanted.width(); ++x) {
            const QPoint at = where.topLeft() + QPoint(x, y);
            if (!screen.rect().contains(at))
                continue;
            const QRgb a = screen.pixel(at), b = wanted.pixel(x, y);
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) > 48;
            ++counted;
        }
    }
    return counted ? double(differing) / counted : 1;
}

// The share of differing pixels below which the screen shows the picture.
constexpr double showsIt = 0.005;

// Light paper with dark text: most of the area light, and some of it dark.
struct Ink {
    double light = 0;
    double dark = 0;
};
Ink inkOf(const QImage& screen, QRect where) {
    int light = 0, dark = 0, all = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x) {
            if (!screen.rect().contains(x, y))
                continue;
            const double l = lightness(screen.pixel(x, y));
            light += l > 175;
            dark += l < 100;
            ++all;
        }
    return all ? Ink{double(light) / all, double(dark) / all} : Ink{};
}

// Where a widget's pixels are on the screen.
QRect onScreen(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The widget drawn as it is now, as the screen should show it.
QImage picture(QWidget& widget) {
    return widget.grab().toImage();
}

// The framebuffer shows the widget as it is now, soon after it is shown: polled for a while, since
// the server draws what the client sends when it gets there. Every frame seen before is kept, to
// tell whether an old picture showed on the way.
struct Seen {
    bool matched = false;
    double last = 1;
    std::vector<QImage> frames;
};
Seen waitUntilShown(QWidget& widget, int milliseconds = 3000) {
    Seen seen;
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!widget.isVisible() || !widget.windowHandle() || !widget.windowHandle()->isExposed())
            continue;
        const QImage screen = session->framebuffer();
        const QRect where = onScreen(widget);
        seen.frames.push_back(screen.copy(where));
        seen.last = difference(screen, where, picture(widget));
        if (seen.last < showsIt) {
            seen.matched = true;
            return seen;
        }
    }
    return seen;
}

class Scene {
public:
    Scene() {
        AppDelegate::Options options;
        options.demo = true;
        delegate = std::make_unique<AppDelegate>(std::move(options));
        delegate->launch();
    }
    ~Scene() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QFileDialog*>(widget) || qobject_cast<QMessageBox*>(widget))
                widget->close();
        delegate->model().selectLanguage(std::nullopt);
        delegate->terminate();
    }

    AppDelegate& app() { return *delegate; }
    // A picture the surface must not show any more (what a window showed before it was hidden).
    QImage stale;
    SettingsView* settings() { return child<SettingsView>(delegate->settingsWindow()); }

    std::unique_ptr<AppDelegate> delegate;
};

bool clickAt(QPoint global, int button = 1) {
    return session->xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                             QString::number(global.y()), QStringLiteral("click"),
                             QString::number(button)});
}

// Opens a duration box's list with a click on its arrow, as a person does.
QWidget* openList(DurationComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    if (!clickAt(box->mapToGlobal(arrow.center())) ||
        !waitFor([&] { return box->view()->isVisible(); }))
        return nullptr;
    return box->view()->window();
}

struct Surface {
    const char* name;
    // Opens the surface; answers the window it is shown in.
    std::function<QWidget*(Scene&)> open;
    // Where the Part puts paper and text, judged for light paper and dark text; none where the
    // window is mostly the painted ground.
    bool paper = true;
    // What else must hold once it shows.
    std::function<void(QWidget&)> check = {};
};

const Surface surfaces[] = {
    {"focus length list",
     [](Scene& scene) { return openList(scene.settings()->preferencesColumn()->focusLength()); }},
    {"break length list",
     [](Scene& scene) { return openList(scene.settings()->preferencesColumn()->breakLength()); }},
    {"window menu",
     [](Scene& scene) -> QWidget* {
         QWidget* window = scene.app().settingsWindow();
         // A right-click on the ground beside the wordmark.
         if (!clickAt(window->mapToGlobal(QPoint(320, 20)), 3))
             return nullptr;
         QMenu* menu = scene.app().windowMenu();
         return waitFor([&] { return menu->isVisible(); }) ? menu : nullptr;
     }},
    {"about box",
     [](Scene& scene) -> QWidget* {
         QWidget* window = scene.app().settingsWindow();
         if (!clickAt(window->mapToGlobal(QPoint(320, 20)), 3))
             return nullptr;
         QMenu* menu = scene.app().windowMenu();
         if (!waitFor([&] { return menu->isVisible(); }))
             return nullptr;
         // "About Dozel" leads the menu.
         DesktopTest::settle(200);
         const QRect item = menu->actionGeometry(menu->actions().constFirst());
         if (!clickAt(menu->mapToGlobal(item.center())))
             return nullptr;
         QMessageBox* box = nullptr;
         waitFor([&] { return (box = shownTopLevel<QMessageBox>()) != nullptr; });
         return box;
     }},
    {"photo dialog",
     [](Scene& scene) -> QWidget* {
         scene.app().showAnimalSettings();
         auto* view = child<AnimalSettingsView>(scene.app().animalWindow());
         if (!view ||
             !waitFor([&] { return view->isVisible() && view->window()->isActiveWindow(); }))
             return nullptr;
         DesktopTest::settle(300);
         QAbstractButton* import = view->photoImportButton();
         if (!clickAt(import->mapToGlobal(import->rect().center())))
             return nullptr;
         QFileDialog* dialog = nullptr;
         waitFor([&] { return (dialog = shownTopLevel<QFileDialog>()) != nullptr; });
         return dialog;
     }},
    {"catalog window shown again",
     [](Scene& scene) -> QWidget* {
         scene.app().showCatCatalog();
         QWidget* window = scene.app().catalogWindow();
         if (!waitUntilShown(*window).matched)
             return nullptr;
         scene.stale = picture(*window);
         window->close();
         if (!waitFor([&] { return !window->isVisible(); }))
             return nullptr;
         DesktopTest::settle(200);
         // Changed while it is away: the window must come back showing the new language, not
         // the picture it left with.
         scene.app().model().selectLanguage(AppLanguage::german);
         scene.app().showCatCatalog();
         return window;
     },
     false,
     [](QWidget& window) {
         // The unreachable catalog's failure takes two lines or more in German: every one shows.
         auto* view = child<CatCatalogView>(&window);
         ASSERT_TRUE(view);
         QLabel* line = view->errorLine();
         ASSERT_TRUE(waitFor([&] { return line->isVisible(); }));
         EXPECT_GE(line->heightForWidth(line->width()), 2 * line->fontMetrics().lineSpacing());
         EXPECT_LE(line->heightForWidth(line->width()), line->height());
     }},
};

class ScreenShowsWindows : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            auto started = session->startCompositor();
            ASSERT_TRUE(started) << started.error().toStdString();
        } else {
            session->stopCompositor();
        }
    }
    void TearDown() override { session->stopCompositor(); }
};

TEST_P(ScreenShowsWindows, EachWindowAndPopupIsDrawnAtOnce) {
    for (const Surface& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        Scene scene;
        QWidget* settings = scene.app().settingsWindow();
        ASSERT_TRUE(waitFor([&] { return settings->isActiveWindow(); }));
        // The window manager frames and places the window; let the position settle.
        DesktopTest::settle(400);

        QWidget* shown = surface.open(scene);
        ASSERT_NE(shown, nullptr);
        const Seen seen = waitUntilShown(*shown);
        const QImage screen = session->framebuffer();
        const QRect where = onScreen(*shown);
        if (const QByteArray folder = qgetenv("DOZEL_REVIEW_RENDERS"); !folder.isEmpty())
            screen.save(QStringLiteral("%1/screen-%2-%3.png")
                            .arg(QString::fromLocal8Bit(folder), QString::fromLatin1(surface.name),
                                 GetParam() ? QStringLiteral("xcompmgr") : QStringLiteral("plain"))
                            .replace(QLatin1Char(' '), QLatin1Char('-')));
        EXPECT_TRUE(seen.matched) << "the screen still differs by " << seen.last;
        if (surface.paper) {
            const Ink ink = inkOf(screen, where);
            EXPECT_GT(ink.light, 0.55) << "not on light paper";
            EXPECT_GT(ink.dark, 0.004) << "no dark text";
        }
        if (surface.check)
            surface.check(*shown);
        // No frame on the way showed something else than the present content where the
        // surface is: neither black nor what was there before it opened.
        for (const QImage& frame : seen.frames) {
            EXPECT_GT(inkOf(frame, frame.rect()).dark, 0) << "blank";
            EXPECT_LT(inkOf(frame, frame.rect()).dark, 0.6) << "black";
            if (!scene.stale.isNull()) {
                EXPECT_GT(difference(frame, frame.rect(), scene.stale), showsIt) << "old content";
            }
        }
        session->xdotool({"key", "Escape"});
    }
}

INSTANTIATE_TEST_SUITE_P(Compositing, ScreenShowsWindows, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithXcompmgr" : "WithoutACompositor";
                         });

} // namespace
