#include "shell/tray/AppDelegate.h"

#include "assets/catalog/CatCatalogStore.h"
#include "assets/photo/BackgroundRemoval.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "model/SettingsPreferences.h"
#include "platform/session/WakeNotifier.h"
#include "shell/memory/ProcessMemory.h"
#include "shell/tray/DesktopBreakOverlay.h"
#include "shell/tray/MainMenu.h"
#include "shell/tray/StatusMenu.h"
#include "shell/tray/WindowContents.h"
#include "style/brand/BrandApplicationIcon.h"
#include "style/brand/BrandTemplateImage.h"
#include "style/chrome/PasteupWindowChrome.h"
#include "style/paper/PasteupAssets.h"
#include "style/type/DozelType.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace {

// Menu texts are shown as written: an ampersand ("Animal & Photos…") is no mnemonic marker.
QString literalText(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

// The demo's catalog cats go to a folder of this run's own, made when the first cat is
// installed and left behind at exit like any temporary file.
QString demoCatalogRoot() {
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("dozel-demo-cats-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// "Dozel/animal.json" below the user's data folder; none when the platform names no folder.
std::optional<AnimalStore> standardAnimalStore() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        return std::nullopt;
    }
    return AnimalStore(QDir(data).filePath(QStringLiteral("Dozel/animal.json")));
}

AppDelegate::Options demoOptions(bool demo) {
    AppDelegate::Options options;
    options.demo = demo;
    return options;
}

} // namespace

AppDelegate::AppDelegate(bool demo)
    : AppDelegate(demoOptions(demo)) {}

AppDelegate::AppDelegate(Options options)
    : options_(std::move(options)) {
    if (!options_.overlay) {
        options_.overlay = DesktopBreakOverlay::factory();
    }
    if (!options_.wakeNotifier) {
        options_.wakeNotifier = [] { return std::make_unique<LogindWakeNotifier>(); };
    }
    std::shared_ptr<Preferences> preferences;
    std::optional<AnimalStore> animalStore;
    if (options_.demo) {
        catalogStore_ = std::make_shared<CatCatalogStore>(demoCatalogRoot());
    } else {
        catalogStore_ = CatCatalogStore::standard();
        const auto settings = std::make_shared<SettingsPreferences>();
        animalStore = standardAnimalStore();
        // This is the one instance on these files (a second launch never gets this far), so
        // what a killed one left half done is nobody's work in progress.
        settings->removeUnfinishedSaves();
        if (animalStore)
            animalStore->removeUnfinishedSaves();
        catalogStore_->recoverInterruptedCommits();
        preferences = settings;
    }
    model_ = std::make_unique<DozelModel>(std::move(preferences), options_.demo,
                                          std::make_shared<SystemClock>(), std::move(animalStore),
                                          catalogStore_);
}

AppDelegate::~AppDelegate() {
    terminate();
    // The tray menu is no child of a widget; the icon goes first so it never shows a dead menu.
    delete trayIcon_;
    trayIcon_ = nullptr;
    // Emptied while it is still a whole QMenu: only its own action handling gives back the
    // platform's items for its actions (the D-Bus tray's), which its destructor leaves behind.
    if (trayMenu_)
        trayMenu_->clear();
}

void AppDelegate::launch() {
    if (launched_) {
        return;
    }
    launched_ = true;
    // The first window shows the animal: its pack is made while the rest starts.
    model_->prepareAnimal();
    DozelType::fontRegistration();
    qtTexts_.use(L10n::language());
    QApplication::setWindowIcon(BrandApplicationIcon::make(512));
    installWindowActions();
    installTrayIcon();
    connect(model_.get(), &DozelModel::phaseDidChange, this, &AppDelegate::phaseDidChange);
    connect(model_.get(), &DozelModel::languageDidChange, this, &AppDelegate::languageDidChange);
    observeScreens();
    wake_ = options_.wakeNotifier();
    connect(wake_.get(), &WakeNotifier::wokeUp, this, &AppDelegate::wokeUp);
    model_->beginTicking();
    // What start-up decoded and freed, once the first window has been drawn; later after every
    // closed window and every break, a second after it, when the views have been deleted. With
    // nothing left showing the animal, the model lets go of its pictures first.
    giveBack_ = new QTimer(this);
    giveBack_->setSingleShot(true);
    giveBack_->setInterval(1000);
    connect(giveBack_, &QTimer::timeout, this, [this] {
        if (!windowShown())
            model_->releaseAnimal();
        ProcessMemory::giveBackFreed();
    });
    showSettings();
    giveBackMemorySoon();
}

void AppDelegate::giveBackMemorySoon() {
    if (giveBack_) {
        giveBack_->start();
    }
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        // After the hide has been handled: the window may be deep in its own event handler.
        QTimer::singleShot(0, this, &AppDelegate::dropClosedWindows);
        giveBackMemorySoon();
    }
    return QObject::eventFilter(watched, event);
}

bool AppDelegate::windowShown() const {
    // A minimised window counts: it comes back showing what it showed.
    for (const QWidget* window :
         {settingsWindow_.get(), animalWindow_.get(), catalogWindow_.get()}) {
        if (window && window->isVisible())
            return true;
    }
    return false;
}

void AppDelegate::dropClosedWindows() {
    // A closed window holds its backing store, its cards' and shadows' pictures and the fonts
    // it laid out with, for hours between breaks: it goes, and is built again when shown. The
    // model holds everything it shows. A minimised window is still visible and stays. The
    // catalog window stays: its content runs the downloads and starts over at every showing.
    // The one built again comes back where this one was.
    const auto drop = [](std::unique_ptr<QWidget>& window, QByteArray& place) {
        if (window && !window->isVisible()) {
            place = window->saveGeometry();
            window.reset();
        }
    };
    drop(settingsWindow_, settingsPlace_);
    drop(animalWindow_, animalPlace_);
    PasteupAssets::forgetUnusedTiles();
}

void AppDelegate::terminate() {
    if (!launched_ || terminated_) {
        return;
    }
    terminated_ = true;
    model_->endTicking();
    overlay().hide();
    disconnect(model_.get(), nullptr, this, nullptr);
    if (wake_) {
        disconnect(wake_.get(), nullptr, this, nullptr);
    }
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        disconnect(application, nullptr, this, nullptr);
        for (QScreen* screen : QGuiApplication::screens()) {
            disconnect(screen, nullptr, this, nullptr);
        }
    }
}

BreakOverlay& AppDelegate::overlay() {
    if (!overlay_) {
        overlay_ = options_.overlay(*model_);
    }
    return *overlay_;
}

// --- Commands ------------------------------------------------------------------------------------

void AppDelegate::perform(ShellAction action) {
    switch (action) {
    case ShellAction::none:
        return;
    case ShellAction::about:
        return about();
    case ShellAction::showSettings:
        return showSettings();
    case ShellAction::showAnimalSettings:
        return showAnimalSettings();
    case ShellAction::showCatCatalog:
        return showCatCatalog();
    case ShellAction::start:
        return model_->start();
    case ShellAction::pause:
        return model_->pause();
    case ShellAction::resume:
        return model_->resume();
    case ShellAction::dismiss:
        return model_->dismiss();
    case ShellAction::callCat:
        return model_->callCat();
    case ShellAction::stop:
        return model_->stop();
    case ShellAction::hide:
        return hideWindows();
    case ShellAction::quit:
        return quit();
    }
}

void AppDelegate::quit() {
    // Leaves the event loop; the application's aboutToQuit then ends ticking and hides the panel.
    QCoreApplication::exit(0);
}

void AppDelegate::hideWindows() {
    for (QWidget* window : {settingsWindow_.get(), animalWindow_.get(), catalogWindow_.get(),
                            static_cast<QWidget*>(aboutBox_.data())}) {
        if (window) {
            window->hide();
        }
    }
}

void AppDelegate::about() {
    if (!aboutBox_) {
        // Not modal: a nested event loop would run the model's ticks inside this call.
        aboutBox_ = new QMessageBox(QMessageBox::NoIcon, L10n::text("关于 Dozel"), QString(),
                                    QMessageBox::Ok);
        aboutBox_->setAttribute(Qt::WA_DeleteOnClose);
        aboutBox_->setWindowModality(Qt::NonModal);
        aboutBox_->setIconPixmap(BrandApplicationIcon::make(64).pixmap(64, 64));
        aboutBox_->setTextFormat(Qt::RichText);
    }
    // The credits in the language of the moment the box opens.
    aboutBox_->setText(QStringLiteral("<b>Dozel</b><br>%1<br><br>%2<br>%3")
                           .arg(QStringLiteral(DOZEL_VERSION),
                                L10n::text("原创桌面休息伙伴").toHtmlEscaped(),
                                L10n::text("抚摸会呼噜，点击会扭动。").toHtmlEscaped()));
    bringForward(*aboutBox_);
}

// --- Windows -------------------------------------------------------------------------------------

std::unique_ptr<QWidget> AppDelegate::makeWindow(QSize contentSize, const QString& title) {
    auto window = std::make_unique<QWidget>(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(title);
    window->setFixedSize(contentSize);
    // The paper look goes on before any content.
    PasteupWindowChrome::apply(window.get());
    // The application's commands: this desktop has no global menu, so every window carries them
    // as its shortcuts and its context menu.
    window->addActions(windowActions_);
    window->installEventFilter(this);
    // The menu is a window of its own rather than the window's child, so it keeps the desktop's
    // plain menu look instead of inheriting the paper ground.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        window.get(), &QWidget::customContextMenuRequested, this,
        [this, target = window.get()](QPoint at) { windowMenu_->popup(target->mapToGlobal(at)); });
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), contentSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return window;
}

void AppDelegate::bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void AppDelegate::showSettings() {
    if (!settingsWindow_) {
        // Its preview shows the animal, let go while no window showed it: made while the window
        // is built.
        model_->prepareAnimal();
        settingsWindow_ = makeWindow(settingsSize, QStringLiteral("Dozel"));
        if (!settingsPlace_.isEmpty()) {
            settingsWindow_->restoreGeometry(settingsPlace_);
        }
        const QPointer<AppDelegate> self(this);
        settingsWindow_->layout()->addWidget(WindowContents::settings(
            *model_,
            [self] {
                if (self) {
                    self->showAnimalSettings();
                }
            },
            [self] {
                if (self) {
                    self->showCatCatalog();
                }
            }));
    }
    bringForward(*settingsWindow_);
}

void AppDelegate::showAnimalSettings() {
    if (!animalWindow_) {
        model_->prepareAnimal();
        animalWindow_ = makeWindow(animalSize, L10n::text("Dozel · 动物与照片"));
        if (!animalPlace_.isEmpty()) {
            animalWindow_->restoreGeometry(animalPlace_);
        }
        animalWindow_->layout()->addWidget(
            WindowContents::animalSettings(*model_, BackgroundRemoval::isSupported()));
    }
    bringForward(*animalWindow_);
}

void AppDelegate::showCatCatalog() {
    if (!catalogWindow_) {
        catalogWindow_ = makeWindow(catalogSize, L10n::text("Dozel · 猫咪目录"));
    }
    // A fresh content at every showing, so the catalog starts over with a new controller.
    delete catalogContent_;
    catalogContent_ = WindowContents::catalog(*model_, catalogStore_);
    catalogWindow_->layout()->addWidget(catalogContent_);
    bringForward(*catalogWindow_);
}

// --- Menus ---------------------------------------------------------------------------------------

void AppDelegate::installWindowActions() {
    for (const MenuItem& item : MainMenu::items()) {
        auto* action = new QAction(literalText(item.text), this);
        if (item.separator) {
            action->setSeparator(true);
        } else {
            action->setShortcut(item.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this,
                    [this, what = item.action] { perform(what); });
        }
        windowActions_.append(action);
    }
    windowMenu_ = std::make_unique<QMenu>();
    windowMenu_->addActions(windowActions_);
}

void AppDelegate::installTrayIcon() {
    trayMenu_ = std::make_unique<QMenu>();
    connect(trayMenu_.get(), &QMenu::aboutToShow, this, [this] {
        rebuildTrayMenu();
        trayMenuOpen_ = true;
    });
    connect(trayMenu_.get(), &QMenu::aboutToHide, this, [this] {
        trayMenuOpen_ = false;
        // Not at once: the item clicked is triggered after its menu has hidden.
        if (std::exchange(trayMenuStale_, false))
            QTimer::singleShot(0, this, &AppDelegate::refreshTrayMenu);
    });
    trayIcon_ = new QSystemTrayIcon(BrandTemplateImage::statusBarGlyph(22), this);
    trayIcon_->setContextMenu(trayMenu_.get());
    // A click on the icon is what a click on the Dock icon was: the settings window comes back.
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    showSettings();
                }
            });
    rebuildTrayMenu();
    updateTray();
    // Docks into a tray that appears later, too.
    trayIcon_->show();
}

void AppDelegate::rebuildTrayMenu() {
    if (!trayMenu_) {
        return;
    }
    trayMenu_->clear();
    for (const MenuItem& item : StatusMenu::items(*model_)) {
        if (item.separator) {
            trayMenu_->addSeparator();
            continue;
        }
        QAction* action = trayMenu_->addAction(literalText(item.text));
        action->setEnabled(item.enabled);
        action->setShortcut(item.shortcut);
        if (item.action != ShellAction::none) {
            connect(action, &QAction::triggered, this,
                    [this, what = item.action] { perform(what); });
        }
    }
}

void AppDelegate::refreshTrayMenu() {
    if (trayMenuOpen_)
        trayMenuStale_ = true;
    else
        rebuildTrayMenu();
}

void AppDelegate::updateTray() {
    if (trayIcon_) {
        trayIcon_->setToolTip(StatusMenu::toolTip(*model_));
    }
}

// --- The model's callbacks
// -------------------------------------------------------------------------

void AppDelegate::phaseDidChange(SessionPhase phase) {
    switch (phase) {
    case SessionPhase::idle:
    case SessionPhase::working:
    case SessionPhase::paused:
        overlay().hide();
        giveBackMemorySoon();
        break;
    case SessionPhase::resting:
        overlay().present();
        // What making the animal just before the break decoded and freed goes back before the
        // break's own pictures are made, instead of adding to its peak.
        giveBackMemorySoon();
        break;
    case SessionPhase::leaving:
        // The panel stays up and plays the departure.
        break;
    }
    updateTray();
    // Panels that read the menu without asking first see the new phase's commands too.
    refreshTrayMenu();
}

void AppDelegate::languageDidChange() {
    qtTexts_.use(L10n::language());
    if (animalWindow_) {
        animalWindow_->setWindowTitle(L10n::text("Dozel · 动物与照片"));
    }
    if (catalogWindow_) {
        catalogWindow_->setWindowTitle(L10n::text("Dozel · 猫咪目录"));
    }
    updateTray();
    refreshTrayMenu();
}

// --- Screens and sleep ---------------------------------------------------------------------------

void AppDelegate::observeScreens() {
    // A display change arrives as several signals (added, removed, primary, geometry, available
    // geometry); one queued call follows them all.
    screenChange_ = new QTimer(this);
    screenChange_->setSingleShot(true);
    screenChange_->setInterval(0);
    connect(screenChange_, &QTimer::timeout, this, &AppDelegate::screensChanged);
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) {
        return;
    }
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, screenChange_, qOverload<>(&QTimer::start));
        connect(screen, &QScreen::availableGeometryChanged, screenChange_,
                qOverload<>(&QTimer::start));
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(application, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        screenChange_->start();
    });
    connect(application, &QGuiApplication::screenRemoved, screenChange_,
            qOverload<>(&QTimer::start));
    // The panel's screen space is measured from the primary display's bottom edge: another
    // primary of another height moves every y in it, though no display moved on the desktop.
    connect(application, &QGuiApplication::primaryScreenChanged, screenChange_,
            qOverload<>(&QTimer::start));
}

void AppDelegate::screensChanged() {
    if (!terminated_) {
        overlay().reposition(false);
    }
}

void AppDelegate::wokeUp() {
    model_->tick();
}
