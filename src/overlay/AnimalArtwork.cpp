#include "overlay/AnimalArtwork.h"

#include "core/photo/RainbowEdge.h"
#include "model/DozelModel.h"
#include "overlay/AnimationSchedule.h"
#include "overlay/ArtSpace.h"
#include "overlay/FramePictures.h"
#include "overlay/MotionEnvironment.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The clip's visible pixels within the drawn frame rectangle (the sleep clip's for a clip the
// pack lacks, as the frame itself then comes from the sleep clip).
QRectF visiblePart(const AnimationPack& pack, AnimationClip clip, const QRectF& rect) {
    const auto& bounds = pack.clipBounds();
    auto found = bounds.find(clip);
    if (found == bounds.end())
        found = bounds.find(AnimationClip::sleep);
    const QSizeF canvas = pack.canvasSize();
    if (found == bounds.end() || canvas.isEmpty())
        return rect;
    const double sx = rect.width() / canvas.width();
    const double sy = rect.height() / canvas.height();
    const QRect& pixels = found->second;
    return {rect.x() + pixels.x() * sx, rect.y() + pixels.y() * sy, pixels.width() * sx,
            pixels.height() * sy};
}

AnimalFrame packFrame(const DozelModel& model, const AnimationPack& pack, bool closeUp,
                      Instant date, bool reduced) {
    AnimalFrame frame;
    frame.purrText = model.purrUntil().has_value();
    const auto sample = model.animationSample(date, reduced);
    if (!sample)
        return frame;
    const AnimationFrame& image = pack.frame(*sample);
    const AnimationStage stage =
        closeUp ? AnimationStage::closeUp(sample->clip) : AnimationStage::canvas();
    const QRectF rect = pack.imageRect(image, stage);
    frame.content = AnimalFrame::PackImage{FramePictures::picture(image), rect,
                                           visiblePart(pack, sample->clip, rect)};
    return frame;
}

AnimalFrame photoFrame(const DozelModel& model, const AnimalPhoto& photo, Instant date,
                       bool reduced) {
    AnimalFrame frame;
    frame.purrText = model.purrUntil().has_value();
    const auto geometry = model.photoGeometry(date, reduced);
    if (!geometry)
        return frame;
    AnimalFrame::PhotoImage drawn{photo.image, geometry->frame, std::nullopt, QRectF(), 0};
    const QImage& image = photo.image;
    if (model.rainbowOutline() && photo.outlineImage && image.width() > 0 && image.height() > 0) {
        // Grown so that the ring's pixels line up with the photo's.
        const QRectF& rect = drawn.rect;
        const double dx = rect.width() * photo.outlinePadding / image.width();
        const double dy = rect.height() * photo.outlinePadding / image.height();
        drawn.outline = *photo.outlineImage;
        drawn.outlineRect = rect.adjusted(-dx, -dy, dx, dy);
        drawn.hue = RainbowEdge::hue(model.photoMotionElapsed(date), reduced);
    }
    frame.content = std::move(drawn);
    return frame;
}

} // namespace

AnimalArtwork::AnimalArtwork(DozelModel* model, AnimalArtworkFields fields, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , fields_(std::move(fields))
    , reduceMotion_(MotionEnvironment::shared().reduceMotion())
    , clock_(std::make_shared<SystemClock>())
    , schedule_(new AnimationSchedule(this, [this] { refresh(); })) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // The host gives the animal its label, hint and action; the picture is decoration.
    setAccessibleName(QString());
    if (model_)
        connect(model_, &DozelModel::changed, this, &AnimalArtwork::rebuild);
    connect(&MotionEnvironment::shared(), &MotionEnvironment::reduceMotionChanged, this,
            &AnimalArtwork::setReduceMotion);
    rebuild();
}

void AnimalArtwork::setFields(const AnimalArtworkFields& fields) {
    if (fields_ == fields)
        return;
    fields_ = fields;
    rebuild();
}

void AnimalArtwork::setAnimated(bool animated) {
    AnimalArtworkFields next = fields_;
    next.animated = animated;
    setFields(next);
}

void AnimalArtwork::setCloseUpAnimal(bool closeUp) {
    AnimalArtworkFields next = fields_;
    next.closeUpAnimal = closeUp;
    setFields(next);
}

void AnimalArtwork::setFixedCatPose(std::optional<CatPose> pose) {
    AnimalArtworkFields next = fields_;
    next.fixedCatPose = pose;
    setFields(next);
}

void AnimalArtwork::setSampledDate(std::optional<Instant> date) {
    AnimalArtworkFields next = fields_;
    next.sampledDate = date;
    setFields(next);
}

void AnimalArtwork::setFixedReducedMotion(std::optional<bool> reduced) {
    AnimalArtworkFields next = fields_;
    next.fixedReducedMotion = reduced;
    setFields(next);
}

void AnimalArtwork::setReduceMotion(bool reduce) {
    if (reduceMotion_ == reduce)
        return;
    reduceMotion_ = reduce;
    rebuild();
}

void AnimalArtwork::setClock(std::shared_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
    refresh();
}

bool AnimalArtwork::isScheduleRunning() const {
    return schedule_->isRunning();
}

// The branch is chosen again at every change of the model; the schedule runs for the drawn cat
// whenever it moves, for a pack or photo only when no host fixes the instant.
void AnimalArtwork::rebuild() {
    bool moving = fields_.animated && !reduceMotion_;
    if (model_ && (model_->animationPack() || model_->displayedPhoto()))
        moving = moving && !fields_.sampledDate;
    schedule_->setWanted(moving);
    refresh();
}

// The model publishes a change at every tick and the schedule fires 30 times a second, yet most
// of the picture stays as it is: only where this instant's frame differs from the one on screen
// is repainted (with the paper behind it, as the view is translucent).
void AnimalArtwork::refresh() {
    if (!model_ || !shown_ || !isVisible()) {
        pending_.reset();
        update();
        return;
    }
    AnimalFrame next = frameAt(*model_, fields_, clock_->now(), reduceMotion_);
    const QTransform toView = ArtSpace::into(ArtSpace::fitted(QRectF(rect())));
    QRegion damage;
    for (const QRectF& area : shown_->changedAreas(next))
        damage += toView.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
    damage &= rect();
    if (damage.isEmpty())
        return;
    pending_ = std::move(next);
    update(damage);
}

void AnimalArtwork::paintEvent(QPaintEvent* event) {
    if (!model_)
        return;
    // The frame that the damage was measured for; for a window-system repaint of a part, the
    // frame on screen, so the rest of the view and what is recorded as shown still agree.
    const bool whole = (QRegion(rect()) - event->region()).isEmpty();
    AnimalFrame frame = pending_ ? std::move(*pending_)
                        : shown_ && !whole
                            ? *shown_
                            : frameAt(*model_, fields_, clock_->now(), reduceMotion_);
    pending_.reset();
    QPainter painter(this);
    const QTransform toView = ArtSpace::into(ArtSpace::fitted(QRectF(rect())));
    painter.setTransform(toView);
    frame.paint(painter, whole ? QRegion() : event->region());
    shown_ = std::move(frame);
}

void AnimalArtwork::showEvent(QShowEvent* event) {
    pictures_.emplace();
    QWidget::showEvent(event);
}

void AnimalArtwork::hideEvent(QHideEvent* event) {
    // Hidden, the view holds no picture: the next showing draws afresh.
    shown_.reset();
    pending_.reset();
    pictures_.reset();
    QWidget::hideEvent(event);
}

AnimalFrame AnimalArtwork::frameAt(const DozelModel& model, const AnimalArtworkFields& fields,
                                   Instant scheduleDate, bool reduceMotion) {
    const Instant date = fields.sampledDate.value_or(scheduleDate);
    const bool reduced = fields.fixedReducedMotion.value_or(fields.animated ? reduceMotion : true);
    if (const auto pack = model.animationPack())
        return packFrame(model, *pack, fields.closeUpAnimal, date, reduced);
    if (const AnimalPhoto* photo = model.displayedPhoto())
        return photoFrame(model, *photo, date, reduced);

    // The drawn cat keeps its own clock and the view's reduce-motion setting.
    CatArtworkFields cat;
    cat.wiggleStarted = model.wiggleStarted();
    cat.purring = model.purrUntil().has_value();
    cat.animated = fields.animated;
    cat.entryStarted = model.restStarted();
    cat.petStarted = model.pettingStarted();
    cat.leaveStarted = model.leaveStarted();
    cat.fixedPose = fields.fixedCatPose;
    cat.departurePose = model.departurePose();
    AnimalFrame frame;
    frame.content = CatArtwork::frameAt(cat, scheduleDate, reduceMotion);
    return frame;
}
