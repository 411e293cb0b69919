#pragma once

#include "core/DozelError.h"
#include "core/acceptance/AcceptanceRun.h"
#include "core/session/SessionPhase.h"
#include "platform/DozelScreen.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class DesktopOverlayController;
class DozelInteraction;
class DozelModel;
class QMenu;
class NativeInputFilter;

// Runs "--acceptance": a guided run on the real desktop with a person at the keyboard. Each run
// is a 3-second focus period and a break in which the person types into the probe field, clicks
// the cat, clicks through the card's transparent corner, pets the cat with and without sound and
// sends it back. Native key edits, native mouse events and the model's interaction callbacks
// become the eight results of an AcceptanceRun, and "acceptance.json" is rewritten after every
// change, so an interrupted run still leaves its evidence. What the person types is never read.
//
// Creating the controller opens no window and writes nothing, so the review renderers can draw
// its window off screen; `launch()` starts the interactive part.
class AcceptanceController final : public QObject {
    Q_OBJECT

public:
    using ReportWriter = std::function<std::expected<void, DozelError>(const QByteArray& bytes,
                                                                       const QString& path)>;

    // Default screens: the running desktop's; default writer: an atomic replace (a synced temporary
    // file renamed over the report).
    explicit AcceptanceController(QString directory, ScreenProvider screens = {},
                                  ReportWriter writer = {}, QObject* parent = nullptr);
    ~AcceptanceController() override;

    // --- What the acceptance window reads (every change emits `changed`) ---
    const AcceptanceRun& run() const { return run_; }
    const QString& message() const { return message_; }
    bool active() const { return active_; }
    bool muted() const { return muted_; }
    const std::optional<QString>& saveError() const { return saveError_; }

    // The control window, the first report; its "Quit Acceptance" item (context menu, Ctrl+Q)
    // and closing the window quit.
    void launch();
    void start();
    // Ends the current run without recording anything; the report is not written here.
    void finish();
    void mute();
    // Writes the report; a failure goes into `saveError` and the message, never to the caller.
    void exportReport();
    void setMessage(const QString& text);
    // Records a result the person decides (the listening checks), then writes the report.
    void recordListening(AcceptanceCheck check, bool passed);
    // Stop from the window: finish, the stopped text, a write.
    void stop();
    // "Quit Acceptance": the application quits; the run ends and is written as it does.
    void quit();

    QString reportPath() const;
    QWidget* controlWindow() const { return controlWindow_; }
    QWidget* probeWindow() const { return probeWindow_; }
    DozelModel& model() { return *model_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void phaseChanged(SessionPhase phase);
    void interaction(const DozelInteraction& interaction);
    void makeProbe(const DozelScreen& screen);
    void interruptTyping();
    void typingEdited();
    void clickThrough();
    void coveredProbeClicked();
    void saveCompletion();
    void record(AcceptanceCheck check, bool passed, const QString& evidence);
    void closeProbe();
    DesktopOverlayController& overlay();
    bool resting() const;

    QString directory_;
    ScreenProvider screens_;
    ReportWriter writer_;
    AcceptanceRun run_;
    QString message_;
    bool active_ = false;
    bool muted_ = false;
    std::optional<QString> saveError_;
    std::unique_ptr<DozelModel> model_;
    std::unique_ptr<DesktopOverlayController> overlay_;
    std::optional<DozelScreen> selectedScreen_;
    QPointer<QWidget> controlWindow_;
    std::unique_ptr<QMenu> controlMenu_;
    QPointer<QWidget> probeWindow_;
    QPointer<QLineEdit> probeField_;
    NativeInputFilter* input_ = nullptr; // installed on the application while a run is active
    bool wasFocusedAtAppearance_ = false;
    bool completedTypingBeforeOtherClicks_ = false;
    bool finishing_ = false;
    bool quitting_ = false;
};
