#include "overlay/desktop/DesktopOverlayController.h"

#include "core/photo/ScreenPhotoPlacement.h"
#include "model/DozelModel.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/OpaquePixels.h"
#include "overlay/OverlayView.h"
#include "overlay/ScreenOverlayPieces.h"
#include "overlay/ScreenOverlayView.h"
#include "overlay/desktop/AnimalPanel.h"
#include "overlay/desktop/PointerDecision.h"
#include "platform/SystemScreens.h"

#include <QImage>
#include <QPainter>

namespace {

// A compositor that starts or stops during a break is seen within about a second.
constexpr int samplesPerCompositorCheck = 30;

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
    auto* panel = new AnimalPanel;
    panel_ = panel;
    clickThrough_ = true; // the panel is made click-through
    shape_ = QRegion();
    // The window manager reads these when the window is first mapped.
    panel->winId();
    platform_.panel->prepare(*panel);
    reposition(true);
    if (panel_ != panel || (!layout_ && !screenLayout_))
        return;

    const Instant now = platform_.clock->now();
    model_.setOverlayPresentedAt(now);
    if (style_ == DesktopOverlayStyle::screen)
        model_.setScreenPresentationSnapshot(
            ScreenPresentationSnapshot{now, MotionEnvironment::shared().reduceMotion()});
    panel->show();
    // Qt re-applies the input flag when it maps the window; write the policy once it exists.
    platform_.panel->setClickThrough(*panel, true);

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
    fixedShape_ = QRegion();
    shapeMeasured_ = false;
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
            if (screen.frame.contains(platform_.pointer())) {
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
    } else {
        layout_.emplace(visibleFrame);
        screenLayout_.reset();
        target = layout_->frame;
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
        return new ScreenOverlayView(&model_, *screenLayout_, true, std::nullopt, false);
    }
    // The card draws itself at its width's scale (the layout's, at most 1) from the top-left.
    auto* card = new OverlayView(&model_, true, std::nullopt);
    card->setClock(platform_.clock);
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
            setClickThrough(true);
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
    setClickThrough(!decision.takesMouse);
    if (shaping_)
        renewShape();
    model_.samplePointer(samplePoint.x(), samplePoint.y(), decision.overAnimal);
}

void DesktopOverlayController::setClickThrough(bool clickThrough) {
    // Written only when it changes: each write is a round trip to the window system.
    if (!panel_ || clickThrough == clickThrough_)
        return;
    clickThrough_ = clickThrough;
    platform_.panel->setClickThrough(*panel_, clickThrough);
}

void DesktopOverlayController::checkCompositor(bool newContent) {
    samplesSinceCompositorCheck_ = 0;
    if (!panel_)
        return;
    const bool shaping = !platform_.panel->compositorActive();
    if (shaping == shaping_ && !newContent)
        return;
    shaping_ = shaping;
    shape_ = QRegion();
    fixedShape_ = QRegion();
    shapeMeasured_ = false;
    if (screenLayout_ && panel_->content())
        static_cast<ScreenOverlayView*>(panel_->content())->setTracksRepainted(shaping_);
    if (!shaping_) {
        // With a compositor the transparent pixels show the desktop: the whole panel stays.
        if (shapedBefore_)
            platform_.panel->setShape(*panel_, std::nullopt);
        shapedBefore_ = false;
        return;
    }
    shapedBefore_ = true;
    if (screenLayout_) {
        const double margin = ScreenOverlayPieces::margin;
        for (const QRectF& piece : {screenLayout_->countdown, screenLayout_->dismiss})
            fixedShape_ +=
                drawnRegion(piece.adjusted(-margin, -margin, margin, margin).toAlignedRect());
    }
    renewShape();
}

void DesktopOverlayController::renewShape() {
    if (!panel_ || !panel_->content())
        return;
    QRegion shape;
    if (screenLayout_) {
        // Only what the view repaints can change shape: measure those pieces again, keep the
        // rest.
        auto* view = static_cast<ScreenOverlayView*>(panel_->content());
        const QRegion changed = view->takeRepainted();
        if (!shapeMeasured_) {
            shape = fixedShape_ + drawnRegion(view->frame().animalCanvas().toAlignedRect());
            shapeMeasured_ = true;
        } else {
            // Measured in one rendering of the whole changed region, which the view then shows
            // without painting it again, merged in one step.
            const QRegion inside = changed & view->rect();
            shape = inside.isEmpty() ? shape_ : (shape_ - inside) + view->drawnAhead(inside);
        }
    } else {
        shape = drawnRegion(panel_->rect());
    }
    if (shape == shape_)
        return;
    shape_ = shape;
    // An empty region would restore the whole window; a single transparent pixel keeps it cut.
    platform_.panel->setShape(*panel_, shape.isEmpty() ? QRegion(0, 0, 1, 1) : shape);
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
