#pragma once

#include "core/session/SessionPhase.h"
#include "localization/QtStandardTexts.h"
#include "shell/tray/BreakOverlay.h"
#include "shell/tray/MenuItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CatCatalogStore;
class DozelModel;
class QAction;
class QMenu;
class QMessageBox;
class QSystemTrayIcon;
class QTimer;
class QWidget;
class WakeNotifier;

// The tray application: makes the stores and the one model, puts the icon in the tray with its
// menu, owns the three application windows and the break overlay, lets the model's phase and
// language changes drive the overlay and the tray, and follows screen changes and waking from
// sleep. It holds no timer of its own: the model ticks itself. GUI thread only.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Demo timings, nothing read from or written to the settings or the selection file,
        // catalog cats in a fresh temporary folder.
        bool demo = false;
        // The break panel; by default the desktop overlay.
        BreakOverlayFactory overlay;
        // What tells of waking from sleep; by default logind on the system bus.
        std::function<std::unique_ptr<WakeNotifier>()> wakeNotifier;
    };

    explicit AppDelegate(bool demo);
    explicit AppDelegate(Options options);
    ~AppDelegate() override;

    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch, once the application object runs: fonts, the application icon, the windows'
    // commands, the tray icon, the model's callbacks, the screen and wake observers, ticking and
    // the settings window.
    void launch();
    // The end, when the application is about to quit: ticking stops, the overlay hides.
    void terminate();

    DozelModel& model() const { return *model_; }
    const std::shared_ptr<CatCatalogStore>& catalogStore() const { return catalogStore_; }

    void showSettings();
    void showAnimalSettings();
    void showCatCatalog();
    void about();
    // Hides the application's windows (the break panel stays: it belongs to the break).
    void hideWindows();
    void quit();

    // Each command of the menus, by what it does.
    void perform(ShellAction action);

    // What the tests and tools look at.
    QSystemTrayIcon* trayIcon() const { return trayIcon_; }
    QMenu* trayMenu() const { return trayMenu_.get(); }
    QMenu* windowMenu() const { return windowMenu_.get(); }
    QWidget* settingsWindow() const { return settingsWindow_.get(); }
    QWidget* animalWindow() const { return animalWindow_.get(); }
    QWidget* catalogWindow() const { return catalogWindow_.get(); }
    const QList<QAction*>& windowActions() const { return windowActions_; }

    // The fixed content sizes of the windows, in device-independent pixels.
    static constexpr QSize settingsSize{656, 536};
    static constexpr QSize animalSize{560, 700};
    static constexpr QSize catalogSize{520, 470};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BreakOverlay& overlay();
    void giveBackMemorySoon();
    void dropClosedWindows();
    // Whether one of the application's windows is open (the animal's pictures are kept for it).
    bool windowShown() const;
    void installWindowActions();
    void installTrayIcon();
    void rebuildTrayMenu();
    // Rebuilds the tray menu for a change of phase or language, unless it is open: items must
    // not move under the pointer (a break ending would bring "Quit Dozel" to where "Stop this
    // round" was). An open menu is rebuilt once it has closed.
    void refreshTrayMenu();
    void updateTray();
    void phaseDidChange(SessionPhase phase);
    void languageDidChange();
    void observeScreens();
    void screensChanged();
    void wokeUp();
    std::unique_ptr<QWidget> makeWindow(QSize contentSize, const QString& title);
    void bringForward(QWidget& window);

    Options options_;
    // Qt's own dialog and error texts, in the interface language of the moment.
    QtStandardTexts qtTexts_;
    std::shared_ptr<CatCatalogStore> catalogStore_;
    std::unique_ptr<DozelModel> model_;
    std::unique_ptr<BreakOverlay> overlay_;
    std::unique_ptr<QWidget> settingsWindow_;
    std::unique_ptr<QWidget> animalWindow_;
    std::unique_ptr<QWidget> catalogWindow_;
    // Where the settings and animal windows stood when they were last dropped (saveGeometry).
    QByteArray settingsPlace_;
    QByteArray animalPlace_;
    QWidget* catalogContent_ = nullptr;
    QPointer<QMessageBox> aboutBox_;
    std::unique_ptr<QMenu> trayMenu_;
    bool trayMenuOpen_ = false;
    bool trayMenuStale_ = false;
    // The windows' context menu: the commands a menu bar would hold, "About Dozel" first.
    std::unique_ptr<QMenu> windowMenu_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QList<QAction*> windowActions_;
    std::unique_ptr<WakeNotifier> wake_;
    QTimer* screenChange_ = nullptr;
    QTimer* giveBack_ = nullptr;
    bool launched_ = false;
    bool terminated_ = false;
};
