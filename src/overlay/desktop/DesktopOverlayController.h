#pragma once

#include "core/overlay/OverlayEntryGate.h"
#include "core/overlay/OverlayLayout.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "model/Clock.h"
#include "overlay/ScreenOverlayFrame.h"
#include "overlay/desktop/DesktopOverlayStyle.h"
#include "platform/DozelScreen.h"
#include "platform/PanelPlatform.h"
#include "platform/ScreenSpace.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AnimalPanel;
class DozelModel;

// Where the controller gets the desktop from; the defaults are the running desktop's, tests and
// tools put fakes in. The reduce-motion setting comes from the shared MotionEnvironment, which
// the views it hosts follow too.
struct DesktopOverlayPlatform {
    PointerLocation pointer; // y-up screen points; default the real pointer
    std::shared_ptr<PanelPlatform> panel;
    std::shared_ptr<Clock> clock;       // default the system clock
    std::function<ScreenSpace()> space; // to place the panel; default the primary screen's

    // Fills what is missing with the running desktop's.
    DesktopOverlayPlatform completed() const;
};

// Puts the animal on the desktop during a break and takes it away again: one borderless,
// translucent panel on one display that never takes keyboard focus, hosting the screen overlay
// (or the compact card), kept on a display that exists. About 30 times a second it samples the
// pointer, for petting; in the screen style each sample first renews the model's presentation
// snapshot, the instant the view draws and the hit test uses.
//
// Which clicks the panel takes is not decided by where the last sample found the pointer: the
// window system routes a click by the panel's input region when the click comes, which may be
// before the next sample. So the input region always holds everything that takes clicks at that
// moment, wherever the pointer is: the controls while resting (also while the entry gate holds
// the animal back) and, once the animal answers the pointer, the animal's drawn pixels, renewed
// with each sample as it moves. Everywhere else clicks fall through to the applications below.
//
// Without a compositor transparent pixels would show black over the whole desktop, so the panel
// is then cut to what it draws, and in the screen style made without an alpha channel (see
// AnimalPanel); a compositor that starts or stops during the break gets a new panel. Both the cut
// and the animal's part of the input region come from one measure of the content's drawn pixels,
// renewed only where the content repainted.
class DesktopOverlayController final : public QObject {
    Q_OBJECT

public:
    // The object name of every panel, by which checks find it.
    static constexpr char panelIdentifier[] = "org.dozel.overlay-panel";
    static constexpr int screenInterval = 33;  // ms: 30 samples a second
    static constexpr int compactInterval = 40; // ms: 25 samples a second

    DesktopOverlayController(DozelModel& model, DesktopOverlayStyle style,
                             ScreenProvider screens = {}, DesktopOverlayPlatform platform = {},
                             QObject* parent = nullptr);
    ~DesktopOverlayController() override;

    // Shows the panel on the display under the pointer (else the first), stamps the model,
    // arms the entry gate, samples once and starts the pointer timer. Nothing when a panel is
    // shown or no display exists.
    void present();
    // Stops the timer, closes the panel, forgets layout and gate, clears the model's stamps and
    // resets petting. Safe at any time, also inside the panel's own click handler.
    void hide();
    // Follows a change of the displays: keeps the panel's display unless told to take the
    // pointer's, else the pointer's, else the first; hides without displays; presents when
    // resting without a panel.
    void reposition(bool selectPointerScreen = false);
    // One pointer sample in y-up screen points.
    void updatePointer(QPointF point);

    // --- State, for tools and tests ------------------------------------------------------------
    DesktopOverlayStyle style() const { return style_; }
    QWidget* panel() const;
    QWidget* content() const;
    bool isTimerRunning() const { return pointerTimer_ && pointerTimer_->isActive(); }
    int timerInterval() const { return pointerTimer_ ? pointerTimer_->interval() : 0; }
    const std::optional<std::optional<QString>>& displayID() const { return displayID_; }
    const std::optional<OverlayLayout>& layout() const { return layout_; }
    const std::optional<ScreenOverlayLayout>& screenLayout() const { return screenLayout_; }
    const std::optional<OverlayEntryGate>& entryGate() const { return entryGate_; }
    // Whether a click at the last sampled pointer falls through (outside the input region).
    bool clickThrough() const { return clickThrough_; }
    // What takes clicks now, in panel coordinates, as last given to the window system.
    const QRegion& inputRegion() const { return input_; }
    // Whether the panel is cut to what it draws (no compositor at the last check).
    bool shaping() const { return shaping_; }
    const QRegion& shape() const { return shape_; }

private:
    // Whether a screen panel made now is cut to its drawn pixels (no compositor runs), and so
    // made without an alpha channel.
    bool cutsScreenPanel() const;
    AnimalPanel* makePanel(bool translucent);
    // Puts a panel of the other depth in the shown one's place, with the same content, stamps and
    // entry gate, when a compositor started or stopped during the break.
    void replacePanel(bool translucent);
    void timerFired();
    // Asks whether a compositor runs and cuts or restores the panel when that changed, or when
    // the content is new.
    void checkCompositor(bool newContent);
    // Measures the content's drawn pixels again where it repainted, when the cut or the animal's
    // clicks need them.
    void renewDrawn(bool animalTakesClicks);
    void renewShape(const QRegion& repaint);
    void renewInput(bool animalTakesClicks, bool controlsTakeClicks);
    // Where the animal's drawn pixels take its clicks, in panel coordinates.
    QRegion animalArea() const;
    QRegion drawnRegion(const QRegion& area) const;
    QWidget* makeContent();

    DozelModel& model_;
    DesktopOverlayStyle style_;
    ScreenProvider screens_;
    DesktopOverlayPlatform platform_;

    QPointer<AnimalPanel> panel_;
    QPointer<QTimer> pointerTimer_;
    // Outer: whether a display is chosen; inner: its number, which it may lack.
    std::optional<std::optional<QString>> displayID_;
    std::optional<OverlayLayout> layout_;
    std::optional<ScreenOverlayLayout> screenLayout_;
    std::optional<OverlayEntryGate> entryGate_;
    bool clickThrough_ = true;
    bool shaping_ = false;
    bool shapedBefore_ = false; // the panel's window carries a cut shape
    QRegion shape_;
    QRegion fixedArea_;  // around the countdown card and the plate, which do not move
    QRegion drawn_;      // the content's pixels drawn at least half opaque, as last measured
    QRegion unmeasured_; // where the content repainted since that measure
    QRegion controls_;   // the controls' hit shape
    QRegion input_;      // as the window system holds it
    int samplesSinceCompositorCheck_ = 0;
};
