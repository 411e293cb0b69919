#include "overlay/desktop/DesktopOverlayController.h"

#include "core/photo/ScreenPhotoPlacement.h"
#include "model/DozelModel.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/OpaquePixels.h"
#include "overlay/OverlayView.h"
#include "overlay/ScreenOverlayPieces.h"
#include "overlay/ScreenOverlayView.h"
#include "overlay/desktop/AnimalPanel.h"
#include "overlay/desktop/CutDissolve.h"
#include "overlay/desktop/PointerDecision.h"
#include "platform/SystemScreens.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

// A compositor that starts or stops during a break is seen within about a second.
constexpr int samplesPerCompositorCheck = 30;

// The pixels inside a rounded rectangle, as a click on them is tested.
QRegion roundedRegion(const QRectF& rect, double radius) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect, radius, radius);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

// Whether the pointer is on the display. The pointer is the top-left corner of its pixel: a
// display holds the pointers on its left and top edges and leaves those on its right and bottom
// edges to the neighbour whose first column or row they are.
bool holdsPointer(const QRectF& frame, QPointF pointer) {
    return pointer.x() >= frame.x() && pointer.x() < frame.x() + frame.width() &&
           pointer.y() > frame.y() && pointer.y() <= frame.y() + frame.height();
}

} // namespace

DesktopOverlayPlatform DesktopOverlayPlatform::completed() const {
    DesktopOverlayPlatform full = *this;
    if (!full.pointer)
        full.pointer = &SystemScreens::pointer;
    if (!full.panel)
        full.panel = makeDesktopPanelPlatform();
    if (!full.clock)
        full.clock = std::make_shared<SystemClock>();
    if (!full.space)
        full.space = &ScreenSpace::current;
    return full;
}

DesktopOverlayController::DesktopOverlayController(DozelModel& model, DesktopOverlayStyle style,
                                                   ScreenProvider screens,
                                                   DesktopOverlayPlatform platform, QObject* parent)
    : QObject(parent)
    , model_(model)
    , style_(style)
    , screens_(screens ? std::move(screens) : ScreenProvider(&SystemScreens::list))
    , platform_(platform.completed()) {}

DesktopOverlayController::~DesktopOverlayController() {
    delete panel_.data();
}

QWidget* DesktopOverlayController::panel() const {
    return panel_.data();
}

QWidget* DesktopOverlayController::content() const {
    return panel_ ? panel_->content() : nullptr;
}

void DesktopOverlayController::present() {
    if (panel_)
        return;
    if (screens_().empty())
        return;
    AnimalPanel* panel = makePanel(!cutsScreenPanel());
    reposition(true);
    if (panel_ != panel || (!layout_ && !screenLayout_))
        return;

    const Instant now = platform_.clock->now();
    model_.setOverlayPresentedAt(now);
    if (style_ == DesktopOverlayStyle::screen)
        model_.setScreenPresentationSnapshot(
            ScreenPresentationSnapshot{now, MotionEnvironment::shared().reduceMotion()});
    panel->show();

    const auto pack = model_.animationPack();
    entryGate_ = OverlayEntryGate(now, pack ? pack->entryDuration() : 0.6);
    updatePointer(platform_.pointer());

    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(style_ == DesktopOverlayStyle::screen ? screenInterval : compactInterval);
    connect(timer, &QTimer::timeout, this, &DesktopOverlayController::timerFired);
    timer->start();
    pointerTimer_ = timer;
}

bool DesktopOverlayController::cutsScreenPanel() const {
    // The compact card, which only the tools show, keeps its translucent panel either way.
    return style_ == DesktopOverlayStyle::screen && !platform_.panel->compositorActive();
}

AnimalPanel* DesktopOverlayController::makePanel(bool translucent) {
    auto* panel = new AnimalPanel(translucent);
    panel_ = panel;
    clickThrough_ = true; // the panel is made click-through
    input_ = QRegion();
    shape_ = QRegion();
    shapedBefore_ = false;
    // The window manager reads these when the window is first mapped.
    panel->winId();
    platform_.panel->prepare(*panel);
    return panel;
}

void DesktopOverlayController::replacePanel(bool translucent) {
    // The old panel shows until the new one, cut before it is shown, takes its place.
    const QPointer<AnimalPanel> old = panel_;
    AnimalPanel* panel = makePanel(translucent);
    reposition(false);
    if (panel_ == panel) {
        panel->show();
        updatePointer(platform_.pointer());
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

void DesktopOverlayController::timerFired() {
    if (style_ == DesktopOverlayStyle::screen)
        model_.setScreenPresentationSnapshot(ScreenPresentationSnapshot{
            platform_.clock->now(), MotionEnvironment::shared().reduceMotion()});
    if (++samplesSinceCompositorCheck_ >= samplesPerCompositorCheck)
        checkCompositor(false);
    updatePointer(platform_.pointer());
}

void DesktopOverlayController::hide() {
    if (pointerTimer_) {
        pointerTimer_->stop();
        pointerTimer_->deleteLater();
    }
    pointerTimer_ = nullptr;
    if (panel_) {
        // hide() may run inside the panel's own click handler: delete it after that returns.
        panel_->hide();
        panel_->deleteLater();
    }
    panel_ = nullptr;
    displayID_.reset();
    layout_.reset();
    screenLayout_.reset();
    entryGate_.reset();
    shaping_ = false;
    shapedBefore_ = false;
    shape_ = QRegion();
    fixedArea_ = QRegion();
    drawn_ = QRegion();
    unmeasured_ = QRegion();
    controls_ = QRegion();
    input_ = QRegion();
    clickThrough_ = true;
    model_.setOverlayPresentedAt(std::nullopt);
    model_.setScreenPresentationSnapshot(std::nullopt);
    model_.samplePointer(0, 0, false);
}

void DesktopOverlayController::reposition(bool selectPointerScreen) {
    if (!panel_) {
        if (model_.machine().phase() == SessionPhase::resting)
            present();
        return;
    }
    const std::vector<DozelScreen> screens = screens_();
    const DozelScreen* chosen = nullptr;
    if (!selectPointerScreen && displayID_) {
        for (const DozelScreen& screen : screens) {
            if (screen.number == *displayID_) {
                chosen = &screen;
                break;
            }
        }
    }
    if (!chosen) {
        if (screens.empty()) {
            hide();
            return;
        }
        for (const DozelScreen& screen : screens) {
            if (holdsPointer(screen.frame, platform_.pointer())) {
                chosen = &screen;
                break;
            }
        }
        if (!chosen)
            chosen = &screens.front();
    }
    displayID_ = chosen->number;
    const QRectF visibleFrame = chosen->visibleFrame;
    model_.samplePointer(0, 0, false);

    QRectF target;
    if (style_ == DesktopOverlayStyle::screen) {
        screenLayout_.emplace(visibleFrame);
        layout_.reset();
        target = screenLayout_->frame;
        // The view's coordinates are the layout's local ones.
        controls_ = roundedRegion(screenLayout_->dismiss, ScreenOverlayLayout::dismissCornerRadius);
    } else {
        layout_.emplace(visibleFrame);
        screenLayout_.reset();
        target = layout_->frame;
        const double scale = layout_->scale;
        const QRectF strip = OverlayLayout::controlsFrame;
        controls_ = roundedRegion(QRectF(strip.topLeft() * scale, strip.size() * scale),
                                  OverlayLayout::controlsCornerRadius * scale);
    }
    panel_->setContent(makeContent());
    panel_->setGeometry(platform_.space().toQt(target).toRect());
    if (QWidget* content = panel_->content())
        content->resize(panel_->size());
    // New content on a new frame: its shape is measured afresh.
    checkCompositor(true);
}

QWidget* DesktopOverlayController::makeContent() {
    if (style_ == DesktopOverlayStyle::screen) {
        auto* view = new ScreenOverlayView(&model_, *screenLayout_, true, std::nullopt, false);
        view->setGathersRepainted(true);
        return view;
    }
    // The card draws itself at its width's scale (the layout's, at most 1) from the top-left.
    auto* card = new OverlayView(&model_, true, std::nullopt);
    card->setClock(platform_.clock);
    card->setGathersRepainted(true);
    return card;
}

void DesktopOverlayController::updatePointer(QPointF point) {
    if (!panel_)
        return;
    const std::optional<ScreenPresentationSnapshot> snapshot =
        style_ == DesktopOverlayStyle::screen ? model_.screenPresentationSnapshot() : std::nullopt;
    const Instant now = snapshot ? snapshot->date : platform_.clock->now();
    const bool reduced =
        snapshot ? snapshot->reducedMotion : MotionEnvironment::shared().reduceMotion();

    QPointF artPoint;
    QPointF samplePoint;
    bool onControls = false;
    if (!screenLayout_) {
        if (!layout_)
            return;
        artPoint = layout_->artworkPoint(point);
        samplePoint = layout_->canvasPoint(point);
        onControls = layout_->onControls(point);
    } else {
        if (!snapshot) {
            renewInput(false, false);
            clickThrough_ = true;
            model_.samplePointer(0, 0, false);
            return;
        }
        PhotoEffect effect = PhotoEffect::breathe;
        if (!model_.animationPack() && model_.displayedPhoto())
            effect = model_.photoEffect();
        const ScreenPhotoPlacement placement(*screenLayout_, effect, model_.photoMotionElapsed(now),
                                             reduced);
        const QPointF local = screenLayout_->localPoint(point);
        artPoint = placement.artworkPoint(local);
        samplePoint = placement.pettingPoint(local);
        onControls = screenLayout_->containsDismiss(point);
    }

    const bool resting = model_.machine().phase() == SessionPhase::resting;
    const PointerDecision decision =
        PointerDecision::decide(resting, reduced, entryGate_, now, onControls,
                                [&](bool r) { return model_.animalContains(artPoint, now, r); });
    const bool animalTakesClicks =
        resting && PointerDecision::animalAnswers(reduced, entryGate_, now);
    renewDrawn(animalTakesClicks);
    renewInput(animalTakesClicks, PointerDecision::controlsAnswer(resting, entryGate_));
    const QPointF onPanel = platform_.space().toQt(point) - QPointF(panel_->geometry().topLeft());
    clickThrough_ =
        !input_.contains(QPoint(int(std::floor(onPanel.x())), int(std::floor(onPanel.y()))));
    model_.samplePointer(samplePoint.x(), samplePoint.y(), decision.overAnimal);
}

void DesktopOverlayController::renewInput(bool animalTakesClicks, bool controlsTakeClicks) {
    QRegion input;
    if (controlsTakeClicks)
        input += controls_;
    // Where the cut shows it: the window system takes no clicks outside the cut anyway.
    if (animalTakesClicks)
        input += (shaping_ ? shape_ : drawn_) & animalArea();
    // Sent only when it changes; the platform sends only the difference.
    if (!panel_ || input == input_)
        return;
    input_ = input;
    platform_.panel->setInputRegion(*panel_, input);
}

QRegion DesktopOverlayController::animalArea() const {
    QWidget* content = panel_ ? panel_->content() : nullptr;
    if (!content)
        return {};
    if (screenLayout_)
        return static_cast<ScreenOverlayView*>(content)->frame().animalCanvas().toAlignedRect() &
               content->rect();
    return static_cast<OverlayView*>(content)->animalArea();
}

void DesktopOverlayController::checkCompositor(bool newContent) {
    samplesSinceCompositorCheck_ = 0;
    if (!panel_)
        return;
    const bool shaping = !platform_.panel->compositorActive();
    // A shown screen panel's depth follows the compositor: it gives way to a new panel, placed
    // and cut before it shows. One not shown yet was made for the desktop as it was a moment
    // ago, and is replaced at the next check should that have changed since.
    if (style_ == DesktopOverlayStyle::screen && panel_->isVisible() &&
        panel_->translucent() == shaping) {
        replacePanel(!shaping);
        return;
    }
    if (shaping == shaping_ && !newContent)
        return;
    shaping_ = shaping;
    shape_ = QRegion();
    fixedArea_ = QRegion();
    QWidget* content = panel_->content();
    if (!content)
        return;
    // The screen view draws otherwise for a cut: everything drawn is measured afresh.
    drawn_ = QRegion();
    if (screenLayout_) {
        auto* view = static_cast<ScreenOverlayView*>(content);
        view->setCutToDrawn(shaping_);
        view->takeRepainted();
        const double margin = ScreenOverlayPieces::margin;
        for (const QRectF& piece : {screenLayout_->countdown, screenLayout_->dismiss})
            fixedArea_ += piece.adjusted(-margin, -margin, margin, margin).toAlignedRect();
        unmeasured_ = fixedArea_ + animalArea();
    } else {
        static_cast<OverlayView*>(content)->takeRepainted();
        unmeasured_ = content->rect();
    }
    if (!shaping_) {
        // With a compositor the transparent pixels show the desktop: the whole panel stays.
        if (shapedBefore_)
            platform_.panel->setShape(*panel_, std::nullopt);
        shapedBefore_ = false;
        return;
    }
    shapedBefore_ = true;
    // Cut before the panel first shows.
    renewDrawn(false);
}

void DesktopOverlayController::renewDrawn(bool animalTakesClicks) {
    QWidget* content = panel_ ? panel_->content() : nullptr;
    if (!content)
        return;
    auto* view = screenLayout_ ? static_cast<ScreenOverlayView*>(content) : nullptr;
    unmeasured_ +=
        view ? view->takeRepainted() : static_cast<OverlayView*>(content)->takeRepainted();
    unmeasured_ &= content->rect();
    // Kept for later while nothing needs the pixels: with a compositor, while the animal takes no
    // clicks (the entry gate, the departure).
    if ((!shaping_ && !animalTakesClicks) || unmeasured_.isEmpty())
        return;
    const QRegion area = std::exchange(unmeasured_, QRegion());
    // Without a cut only the animal's pixels are wanted: the countdown's change every second
    // would stretch the measure across the screen.
    const QRegion measured = shaping_ ? area : area & animalArea();
    // The screen view renders what it measures ahead of its paint, which then shows those
    // pixels without painting them again.
    drawn_ = (drawn_ - area) + (view ? view->drawnAhead(measured) : drawnRegion(measured));
    if (shaping_)
        renewShape(area);
}

void DesktopOverlayController::renewShape(const QRegion& repaint) {
    QRegion shape = drawn_;
    ScreenOverlayView* view = nullptr;
    if (screenLayout_) {
        view = static_cast<ScreenOverlayView*>(panel_->content());
        // A fade that cannot be translucent dissolves: the animal keeps a share of its blocks.
        const double opacity = view->frame().presentation.opacity;
        const QRect animal = view->frame().animalCanvas().toAlignedRect() & view->rect();
        if (opacity < 1)
            shape =
                (shape & fixedArea_) + ((shape - fixedArea_) & CutDissolve::kept(animal, opacity));
    }
    if (shape == shape_)
        return;
    if (view && panel_->isVisible() && !panel_->translucent()) {
        // At the screen's depth the window holds no pixels of its own (no background, nothing
        // redirected): where the cut grows the screen goes on showing what is below until the
        // repaint right after it, and where it shrinks the server has what is below redrawn.
        // So one change of the cut, which makes the server recompute the window's clip once.
        shape_ = shape;
        platform_.panel->setShape(*panel_, shape);
        if (!repaint.isEmpty())
            view->repaint(repaint);
        return;
    }
    // A window with an alpha channel is blended onto the screen from pixels of its own, which
    // are stale where the cut grows. One step on the screen: what leaves the cut goes first,
    // then the new pixels, then what joins it, so no pixel of the panel shows before it is drawn
    // or after it was cleared.
    const QRegion kept = shape_ & shape;
    if (view && panel_->isVisible() && kept != shape_) {
        platform_.panel->setShape(*panel_, kept);
        shape_ = kept;
    }
    if (view && panel_->isVisible() && !repaint.isEmpty())
        view->repaint(repaint);
    shape_ = shape;
    platform_.panel->setShape(*panel_, shape);
}

// The pixels of the content inside `area` (panel coordinates) that are drawn at least half
// opaque: those show as drawn without a compositor, the rest would show black.
QRegion DesktopOverlayController::drawnRegion(const QRegion& area) const {
    QWidget* content = panel_->content();
    const QRegion clipped = area & content->rect();
    if (clipped.isEmpty())
        return {};
    // The region's bounding rectangle lands at the image's origin; outside the region the
    // image stays transparent.
    const QRect bounds = clipped.boundingRect();
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    content->render(&image, QPoint(), clipped, QWidget::DrawChildren);
    return OpaquePixels::region(image).translated(bounds.topLeft());
}
