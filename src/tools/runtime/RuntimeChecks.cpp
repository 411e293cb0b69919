/*
 * Drives real overlay panels and models through a fixed sequence of checks and turns the outcome
 * into rows, a JSON report and one result. Run holds the shared state: the compact section and the
 * model section use the same model on a hand-moved clock, while the screen layout and the timer
 * cycle each build their own model on system time. Sections append to one list of rows and go on
 * after a failed row; only file or capture errors cut the run short. The compact panel has to be
 * hidden again before the screen section looks for its own panel.
 */
#include "tools/runtime/RuntimeChecks.h"

#include "assets/catalog/CatCatalogStore.h"
#include "cli/StandardOutput.h"
#include "core/cat/PurrAudio.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "overlay/desktop/AnimalPanel.h"
#include "overlay/desktop/DesktopOverlayController.h"
#include "platform/ScreenSpace.h"
#include "platform/SystemScreens.h"
#include "platform/audio/SystemAudio.h"
#include "tools/common/BlankAwareCapture.h"
#include "tools/common/EventPump.h"
#include "tools/common/SettingsChange.h"
#include "tools/common/ToolFiles.h"
#include "tools/runtime/PanelEvidence.h"
#include "tools/runtime/RuntimeReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

#include <memory>

namespace RuntimeChecks {

namespace {

using RuntimeReport::Result;

constexpr double presentationPump = 0.8; // lets the panel map, draw and pass its entry gate
constexpr double realTimerPump = 3.2;    // one whole cycle of 1-s periods and its departure

// The review clock of the compact run: 1000 s after 1970.
constexpr Instant reviewStart = 1000;

// The displays the run can use. The offscreen platform invents one, which no person can see.
std::vector<DozelScreen> usableDisplays() {
    // An empty list is what turns the desktop rows into blocked ones instead of failed ones, here
    // and in the controller that takes this function as its source of displays.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return SystemScreens::list();
}

// Looks for a data directory next to the program's own folder: a binary in /usr/bin is taken as
// installed when /usr/share/dozel exists.
bool runsInstalled() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/dozel"))
        .exists();
}

// The clock is shared so that a caller can keep its own handle and move the time under the model,
// as Run does with reviewClock_.
std::unique_ptr<DozelModel> makeModel(std::shared_ptr<Clock> clock) {
    return std::make_unique<DozelModel>(nullptr, false, std::move(clock), std::nullopt,
                                        CatCatalogStore::standard());
}

// The panel's y-up frame: where the checks aim their synthetic pointer samples.
QRectF panelFrame(QWidget& panel) {
    // Qt's widget geometry has y growing downward, so it must be converted before it is compared
    // with display frames or used for pointer samples.
    return ScreenSpace::current().toScreen(QRectF(panel.geometry()));
}

// On a busy desktop the window manager may place and expose the panel only after the pump:
// give it up to a few more seconds to arrive where the controller put it, so the rows judge
// the panel and not the machine's load. Returns at once on a settled panel.
void settle(const DesktopOverlayController& overlay, const std::optional<QRectF>& screenFrame) {
    constexpr double patience = 3.0;
    // A settled panel has a native window that is exposed and, when a frame is given, sits exactly
    // on it. The expected frame is rounded first because widget geometry is whole pixels; a
    // fractional frame would otherwise never match and use up the whole wait.
    const auto settled = [&] {
        QWidget* panel = overlay.panel();
        if (!panel || !panel->windowHandle() || !panel->windowHandle()->isExposed())
            return false;
        if (!screenFrame)
            return true;
        const QRectF expected = ScreenSpace::current().toQt(*screenFrame);
        return QRectF(panel->geometry()) == expected.toRect().toRectF();
    };
    // The wait adds up the pump lengths asked for, about 60 rounds of 0.05 s, not measured time.
    // Running out is not reported here; the rows that follow then judge the panel as it is.
    for (double waited = 0; !settled() && waited < patience; waited += 0.05)
        EventPump::pump(0.05);
}

// A point of the compact card's 640 × 420 canvas (y down) on the screen (y up).
QPointF canvasPoint(QWidget& panel, double x, double y) {
    // In a y-up frame QRectF::bottom() is the upper edge, so canvas y is subtracted from it. A
    // panel 320 wide with left 100 and bottom() 900 has scale 0.5, and canvas (368, 221) lands on
    // (284, 789.5).
    const QRectF frame = panelFrame(panel);
    const double scale = frame.width() / 640.0;
    return {frame.left() + scale * x, frame.bottom() - scale * y};
}

// A local point of the screen layout (origin at the visible frame's top-left, y down).
QPointF localPoint(const ScreenOverlayLayout& layout, QPointF local) {
    return {layout.frame.left() + local.x(), layout.frame.bottom() - local.y()};
}

// Takes a point in the artwork's own units, scales it and offsets it from the artwork's top-left,
// still y down; localPoint() then does the flip to the screen.
QPointF artPoint(const ScreenOverlayLayout& layout, double x, double y) {
    return localPoint(layout, {layout.artwork.left() + x * layout.scale,
                               layout.artwork.top() + y * layout.scale});
}

// finish() and RuntimeReport::summary() match these words exactly, so they must change together.
QString statusText(bool passed) {
    return passed ? QStringLiteral("passed") : QStringLiteral("failed");
}

// The half-unit margin absorbs rounding to whole pixels. The whole frame must fit in one display,
// so a panel straddling two fails, and so does any panel when no display is usable.
bool frameWithinSomeDisplay(QWidget& panel) {
    const QRectF frame = panelFrame(panel);
    for (const DozelScreen& display : usableDisplays())
        if (display.visibleFrame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(frame))
            return true;
    return false;
}

// One run's rows and what it remembers from its start.
class Run {
public:
    explicit Run(QString folder)
        : folder_(std::move(folder)) {}

    std::expected<void, DozelError> execute();

private:
    // Adds a row for a yes-or-no outcome. A false value does not stop the section; finish() turns
    // it into the run's error.
    void check(const char* name, bool passed, const char* scope) {
        results_.push_back(
            Result{QString::fromLatin1(name), statusText(passed), QString::fromLatin1(scope)});
    }
    // For rows whose status is not decided by a condition, such as "blocked" and "not-tested".
    void record(const char* name, const char* status, const char* scope) {
        results_.push_back(Result{QString::fromLatin1(name), QString::fromLatin1(status),
                                  QString::fromLatin1(scope)});
    }
    // Compares with the window noted at the start of execute(). Should that widget be deleted in
    // between, the QPointer reads null and matches only if no window is active now.
    bool keyWindowUnchanged() const { return PanelEvidence::keyWindow() == initialKeyWindow_; }

    std::expected<void, DozelError> compactLifecycle();
    void modelIntegration();
    std::expected<void, DozelError> screenLayout();
    void realTimer();
    void manualOnly();
    std::expected<void, DozelError> finish();

    QString folder_;
    std::vector<Result> results_;
    QPointer<QWidget> initialKeyWindow_;
    std::optional<qint64> initialFrontmost_;
    // Counted once at the start; zero makes a missing compact panel a blocked row rather than a
    // failed one.
    int displayCount_ = 0;

    // Model A's time stands still while events are pumped and moves only through advance(), which
    // keeps its countdown exact however slow the desktop is.
    std::shared_ptr<ManualClock> reviewClock_ = std::make_shared<ManualClock>(reviewStart);
    std::unique_ptr<DozelModel> modelA_;
    // Declared after modelA_ so that it is destroyed first: it is built on a reference to that
    // model.
    std::unique_ptr<DesktopOverlayController> overlayA_;

    // Moves the clock without ticking the model. compactLifecycle() calls tick() itself after the
    // jumps that should end a phase.
    void advance(double seconds) { reviewClock_->set(reviewClock_->now() + seconds); }
};

// Prepares the folder, the baselines and model A, then runs the sections in order. Failures up to
// the cleanup guard return before any panel has been shown.
std::expected<void, DozelError> Run::execute() {
    if (auto made = ToolFiles::makeFolder(folder_); !made)
        return made;
    // Captures left by an earlier run go first, so that an image found afterwards belongs to this
    // run.
    for (const char* capture : {"native-overlay.png", "screen-overlay.png"})
        if (auto removed = ToolFiles::removeIfPresent(QDir(folder_).filePath(capture)); !removed)
            return removed;

    // The key window and frontmost process must be read before a panel exists; later rows compare
    // against them to show that the overlay took nothing over.
    displayCount_ = int(usableDisplays().size());
    initialKeyWindow_ = PanelEvidence::keyWindow();
    initialFrontmost_ = PanelEvidence::frontmostProcess();

    modelA_ = makeModel(reviewClock_);
    // The short periods fit the steps of compactLifecycle(): 10 s of work end with one jump, and
    // the break then has to read 00:05.
    changeSettings(*modelA_, [](SessionSettings& s) { s.soundEnabled = false; });
    changeSettings(*modelA_, [](SessionSettings& s) { s.workSeconds = 10; });
    changeSettings(*modelA_, [](SessionSettings& s) { s.breakSeconds = 5; });
    overlayA_ = std::make_unique<DesktopOverlayController>(*modelA_, DesktopOverlayStyle::compact,
                                                           usableDisplays);
    // The overlay is the context object, so Qt drops the connection when the overlay is destroyed
    // and the captured pointer is not used after that.
    QObject::connect(modelA_.get(), &DozelModel::phaseDidChange, overlayA_.get(),
                     [overlay = overlayA_.get()](SessionPhase phase) {
                         switch (phase) {
                         case SessionPhase::idle:
                         case SessionPhase::working:
                         case SessionPhase::paused:
                             overlay->hide();
                             break;
                         case SessionPhase::resting:
                             overlay->present();
                             break;
                         // The panel stays up while the cat departs; the phase that follows hides
                         // it.
                         case SessionPhase::leaving:
                             break;
                         }
                     });

    // Whatever happens next, model A ends stopped, without its tick, and its panel gone.
    struct Cleanup {
        Run& run;
        // Runs on every return below, after finish() has written the report. The explicit hide
        // does not depend on stop() signalling a phase change.
        ~Cleanup() {
            run.modelA_->stop();
            run.modelA_->endTicking();
            run.overlayA_->hide();
        }
    } cleanup{*this};

    // A missing panel is recorded as a row and still counts as done here, so the later sections
    // run and the report is written even without a display.
    if (auto done = compactLifecycle(); !done)
        return done;
    modelIntegration();
    if (auto done = screenLayout(); !done)
        return done;
    realTimer();
    manualOnly();
    return finish();
}

// Takes model A from work through a break to the cat's departure, checking the panel at each
// stage. The steps build on each other: later rows need the clock position and pointer samples
// left by earlier ones.
std::expected<void, DozelError> Run::compactLifecycle() {
    DozelModel& model = *modelA_;
    // Work begins at 1000 on the review clock and is due at 1010, which is where the jump lands;
    // the tick lets the model notice it.
    model.start();
    advance(10);
    model.tick();
    EventPump::pump(presentationPump);
    // Without a layout there is no frame to compare, and settle() then asks only for an exposed
    // window.
    settle(*overlayA_,
           overlayA_->layout() ? std::optional(overlayA_->layout()->frame) : std::nullopt);
    // The full five seconds are still there although real time has passed in the pumps, because
    // the injected clock has not moved since the tick.
    check("work-expiry-starts-full-break",
          model.machine().phase() == SessionPhase::resting &&
              model.countdown() == QLatin1String("00:05"),
          "model + native overlay lifecycle, injected clock");

    // Hidden panels count too, so a panel that was created but not shown fails the visibility row
    // instead of being reported as not created.
    QWidget* panel = PanelEvidence::findPanel();
    QWidget* content = overlayA_->content();
    if (!panel || !content) {
        if (displayCount_ != 0) {
            record("overlay-window-created", "failed", "Qt application's own top-level windows");
        } else {
            record("native-desktop-interactions", "blocked",
                   "No accessible display; no window, pointer, focus or desktop render "
                   "acceptance possible");
            check("no-orphan-window-without-display", !PanelEvidence::anyPanel(),
                  "actual Qt window registry with no accessible display");
        }
        return {};
    }

    check("overlay-is-visible", PanelEvidence::isVisible(*panel), "X11 window map state");
    check("nonactivating-panel", PanelEvidence::isNonActivating(*panel),
          "X11 input hint and active window");
    check("transparent-window", PanelEvidence::isTransparent(*panel),
          "X11 window visual with alpha, no background painted");
    check("above-normal-windows", PanelEvidence::isAboveNormalWindows(*panel),
          "X11 above state and window manager stacking");
    check("space-policy", PanelEvidence::isOnAllWorkspaces(*panel),
          "declared policy (every desktop), not fullscreen/workspace acceptance");
    check("first-click-accepted", PanelEvidence::acceptsFirstClick(*panel),
          "Qt window focus policy, not global event delivery");
    check("no-key-window-change", keyWindowUnchanged(),
          "local app key-window identity, not retained typing in another app");
    // Two unknown answers compare equal, so the row also passes where the desktop does not tell
    // who has the keyboard.
    check("no-frontmost-app-change", PanelEvidence::frontmostProcess() == initialFrontmost_,
          "frontmost process before/after showing overlay");

    // In these pairs the sample goes to the controller first and the panel is then asked about the
    // same point. The order matters, since the controller may adapt the panel to the pointer.
    overlayA_->updatePointer(canvasPoint(*panel, 1, 1));
    check("transparent-region-ignores-mouse",
          PanelEvidence::ignoresMouseAt(*panel, canvasPoint(*panel, 1, 1)),
          "synthetic pointer input -> real X11 input shape, not OS delivery");
    overlayA_->updatePointer(canvasPoint(*panel, 85, 348));
    check("rounded-strip-corner-ignores-mouse",
          PanelEvidence::ignoresMouseAt(*panel, canvasPoint(*panel, 85, 348)),
          "synthetic pointer input -> real X11 input shape");
    overlayA_->updatePointer(canvasPoint(*panel, 368, 221));
    check("cat-region-receives-mouse",
          !PanelEvidence::ignoresMouseAt(*panel, canvasPoint(*panel, 368, 221)),
          "synthetic pointer input -> real X11 input shape");

    // The sample at x 368 above is the first of a stroke that goes on to 383 and 398, each step 15
    // canvas units and 0.1 s apart. Without the clock steps all three would carry the same time.
    // The break, due to end at 1015, has only reached 1010.2.
    advance(0.1);
    overlayA_->updatePointer(canvasPoint(*panel, 383, 221));
    advance(0.1);
    overlayA_->updatePointer(canvasPoint(*panel, 398, 221));
    check("petting-has-visible-feedback", model.purrUntil().has_value(),
          "synthetic pointer samples, audio muted");

    model.wiggle();
    check("click-action-starts-wiggle", model.wiggleStarted().has_value(),
          "action invoked directly, not OS click delivery");

    // Three outcomes: an error ends the whole run without a report, a blank image fails the row,
    // and an image with content passes it.
    const auto captured =
        BlankAwareCapture::capture(*content, QDir(folder_).filePath("native-overlay.png"));
    if (!captured)
        return std::unexpected(captured.error());
    check("native-overlay-render-is-not-blank", *captured, "actual hosted overlay content");

    // The panel is looked up again in case repositioning replaced the widget; the earlier pointer
    // is kept if no panel is found.
    overlayA_->reposition(false);
    if (QWidget* moved = PanelEvidence::findPanel())
        panel = moved;
    check("reposition-stays-on-valid-screen", frameWithinSomeDisplay(*panel),
          "current actual screens, not physical display unplug");

    // Leaving keeps the panel on screen, so this asks whether the point on the cat, which took the
    // mouse a moment ago, now lets it through.
    model.dismiss();
    overlayA_->updatePointer(canvasPoint(*panel, 368, 221));
    check("leaving-stops-mouse-interception",
          PanelEvidence::ignoresMouseAt(*panel, canvasPoint(*panel, 368, 221)),
          "real panel state after model dismissal");

    // The departure is skipped on the injected clock instead of waited for. Pending events are
    // handled before the lookup, which asks for shown panels only, as a hidden widget may still
    // exist.
    advance(0.8);
    model.tick();
    QCoreApplication::processEvents();
    const QWidget* remaining = PanelEvidence::findPanel(true);
    check("dismiss-removes-overlay", !remaining && !model.machine().catVisible(),
          "model callback -> X11 window removal");
    return {};
}

// Goes on with model A, stopped first to leave the previous section's state behind. Calling the
// cat shows the compact panel again through the phase connection, and the final stop() hides it
// before screenLayout() starts.
void Run::modelIntegration() {
    DozelModel& model = *modelA_;
    model.stop();
    changeSettings(model, [](SessionSettings& s) { s.completeBreak = true; });
    model.callCat();
    // With complete breaks on, this dismissal must be refused, so the phase has to be resting
    // still.
    model.dismiss();
    check("complete-break-rejects-dismiss",
          model.machine().phase() == SessionPhase::resting && !model.machine().canDismiss(),
          "model integration");

    // The samples go straight to the model, past the overlay, with the same stroke as before: 200,
    // 215, 230 at 0.1 s intervals.
    model.samplePointer(200, 180, true);
    advance(0.1);
    model.samplePointer(215, 180, true);
    advance(0.1);
    model.samplePointer(230, 180, true);
    model.wiggle();
    // Shows that there is feedback to clear; without it the row after stop() would pass on a model
    // that never had any.
    check("cleanup-scenario-has-active-feedback",
          model.purrUntil().has_value() && model.wiggleStarted().has_value(),
          "muted synthetic interaction before Stop");

    model.stop();
    check("stop-clears-all-feedback",
          model.machine().phase() == SessionPhase::idle && !model.purrUntil() &&
              !model.wiggleStarted(),
          "model integration");

    check("synthesized-audio-decodes", SystemAudio::canDecode(PurrAudio::wavData()),
          "WAV decoding only; no audio played");
    {
        // A panel that is never shown, so the row rests on what its constructor sets up. The inner
        // scope destroys it before the next section searches for panels.
        AnimalPanel fresh;
        check("first-click-view-policy", PanelEvidence::acceptsFirstClick(fresh),
              "panel widget policy only; not OS mouse delivery");
    }
}

// Checks the full-screen style with its own model and controller. No phase signal is connected
// here, so present() and hide() are called by hand, and each early return after that has to stop
// the model and hide the overlay itself.
std::expected<void, DozelError> Run::screenLayout() {
    const std::vector<DozelScreen> displays = usableDisplays();
    if (displays.empty()) {
        record("screen-layout-interactions", "blocked",
               "No accessible display; normal app screen layout not run");
        return {};
    }
    const DozelScreen display = displays.front();

    auto model = makeModel(std::make_shared<SystemClock>());
    changeSettings(*model, [](SessionSettings& s) { s.soundEnabled = false; });
    model->callCat();
    // The controller gets a copy of the one display chosen above, so the expected layout and the
    // real panel rest on the same frame even if the screens change meanwhile.
    DesktopOverlayController overlay(*model, DesktopOverlayStyle::screen,
                                     [display] { return std::vector<DozelScreen>{display}; });
    overlay.present();
    EventPump::pump(presentationPump);
    settle(overlay, ScreenOverlayLayout(display.visibleFrame).frame);

    // Only shown panels count, because the compact controller still exists and may keep its hidden
    // one.
    QWidget* panel = PanelEvidence::findPanel(true);
    if (!panel) {
        record("screen-layout-window-created", "failed", "normal app panel creation");
        model->stop();
        overlay.hide();
        return {};
    }

    const ScreenOverlayLayout layout(display.visibleFrame);
    const QRectF frame = panelFrame(*panel);
    // Layout frames may be fractional while widget geometry is whole pixels: 1055.6 against 1056
    // is accepted, a whole pixel off is not.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    check("screen-layout-fills-visible-frame",
          near(frame.x(), layout.frame.x()) && near(frame.y(), layout.frame.y()) &&
              near(frame.width(), layout.frame.width()) &&
              near(frame.height(), layout.frame.height()),
          "normal app panel frame, not full-screen mode");
    check("screen-layout-nonactivating", PanelEvidence::isNonActivating(*panel),
          "normal app panel policy");

    // The overlay covers the whole visible frame, so it must take the mouse only where there is
    // something to click: the countdown lets it through, the dismiss button and the animal do not.
    overlay.updatePointer(localPoint(layout, layout.countdown.center()));
    check("screen-countdown-passes-mouse",
          PanelEvidence::ignoresMouseAt(*panel, localPoint(layout, layout.countdown.center())),
          "synthetic coordinates -> actual panel property, not global click delivery");
    overlay.updatePointer(localPoint(layout, layout.dismiss.center()));
    check("screen-dismiss-receives-mouse",
          !PanelEvidence::ignoresMouseAt(*panel, localPoint(layout, layout.dismiss.center())),
          "synthetic coordinates -> actual panel property");
    overlay.updatePointer(artPoint(layout, 348, 191));
    check("screen-animal-receives-mouse",
          !PanelEvidence::ignoresMouseAt(*panel, artPoint(layout, 348, 191)),
          "synthetic coordinates -> actual panel property");
    check("screen-layout-keeps-current-key-window", keyWindowUnchanged(),
          "local key-window identity; not retained typing in another app");

    if (QWidget* content = overlay.content()) {
        const auto captured =
            BlankAwareCapture::capture(*content, QDir(folder_).filePath("screen-overlay.png"));
        if (!captured) {
            model->stop();
            overlay.hide();
            return std::unexpected(captured.error());
        }
        check("screen-layout-render-not-blank", *captured, "normal app native hosted content");
    } else {
        record("screen-layout-render-not-blank", "failed", "missing hosted content");
    }

    // Hidden before the model is stopped, so the row rests on hide() alone.
    overlay.hide();
    QCoreApplication::processEvents();
    check("screen-layout-removes-window", !PanelEvidence::findPanel(true), "native panel cleanup");
    model->stop();
    overlay.hide();
    return {};
}

// Lets the model tick by itself in real time, with no overlay, and compares the phases it signals
// with one automatic cycle.
void Run::realTimer() {
    auto model = makeModel(std::make_shared<SystemClock>());
    changeSettings(*model, [](SessionSettings& s) {
        s.workSeconds = 1;
        s.breakSeconds = 1;
        s.autoRestart = true;
    });
    std::vector<SessionPhase> phases;
    QObject::connect(model.get(), &DozelModel::phaseDidChange,
                     [&phases](SessionPhase phase) { phases.push_back(phase); });
    model->beginTicking();
    model->start();
    // Work ends after about 1 s and the break after about 2 s, which leaves roughly 1.2 s for the
    // departure and the restart to be signalled.
    EventPump::pump(realTimerPump);
    model->endTicking();
    const std::vector<SessionPhase> expected{SessionPhase::working, SessionPhase::resting,
                                             SessionPhase::leaving, SessionPhase::working};
    // Only the first four phases are compared, so a later one does no harm. The size test must
    // come first, or std::equal would read past the end of a short list.
    check("real-timer-auto-cycle",
          phases.size() >= expected.size() &&
              std::equal(expected.begin(), expected.end(), phases.begin()),
          "real run-loop Timer, approximately 3.2 seconds; no overlay for this case");
    model->stop();
}

// These rows remind a person of what is left to check. Their status neither fails nor blocks the
// run.
void Run::manualOnly() {
    record("global-click-through-and-keyboard-delivery", "not-tested",
           "No global mouse/keyboard events posted; manual acceptance required");
    record("audible-purr-and-muting", "not-tested",
           "No sound played; listening acceptance required");
    record("fullscreen-multidisplay-voiceover", "not-tested",
           "Requires real fullscreen, workspaces, display and screen reader acceptance");
}

// Writes the report and prints the summary before judging the rows, so a failed or blocked run
// still leaves its evidence behind.
std::expected<void, DozelError> Run::finish() {
    RuntimeReport::Report report;
    report.date = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    report.process = QCoreApplication::applicationPid();
    report.bundled = runsInstalled();
    report.displayCount = displayCount_;
    report.results = results_;
    const auto encoded = RuntimeReport::encode(report);
    // The encoder reports a plain string, which is wrapped here under code 1 to keep it apart from
    // the codes for failed and blocked rows.
    if (!encoded)
        return std::unexpected(DozelError{QString::fromLatin1(errorDomain), 1, encoded.error()});
    if (auto written = ToolFiles::write(QDir(folder_).filePath("runtime.json"), *encoded); !written)
        return written;

    if (auto printed = StandardOutput::writeLine(
            RuntimeReport::summary(results_, QFileInfo(folder_).absoluteFilePath()));
        !printed)
        return printed;

    const auto any = [&](const char* status) {
        return std::any_of(results_.begin(), results_.end(), [&](const Result& result) {
            return result.status == QLatin1String(status);
        });
    };
    // Failure outranks blocking: a run with both kinds of row ends with code 2, not 3.
    if (any("failed"))
        return std::unexpected(DozelError{QString::fromLatin1(errorDomain), failedCode,
                                          QStringLiteral("See runtime.json for failed checks")});
    if (any("blocked"))
        return std::unexpected(
            DozelError{QString::fromLatin1(errorDomain), noDisplayCode,
                       QStringLiteral("Desktop checks blocked: no accessible display")});
    return {};
}

} // namespace

std::expected<void, DozelError> run(const QString& folder) {
    return Run(folder).execute();
}

} // namespace RuntimeChecks
