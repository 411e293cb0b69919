/*
 * Keeps one computed frame and paints, hit-tests and places the accessible elements from it.
 * Schedule ticks, model changes, a new clock and a switch of reduced motion lead to advance(),
 * which computes the next frame, compares it with the shown one, stores it and repaints what
 * differs. All geometry is in card points and reaches the view through cardTransform(), so a click
 * lands on what is drawn even in the middle of a slide. Mouse and accessibility presses meet in
 * activate(), which calls the model. Partial repaints go through markDirty(), so that a gathering
 * panel hears of them too.
 */
#include "overlay/OverlayView.h"

#include "model/DozelModel.h"
#include "overlay/AnimationSchedule.h"
#include "overlay/ArtSpace.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/OverlayAccessibility.h"
#include "overlay/OverlayStrip.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

// The initialisers run in the order of the header's declarations, and frame_ depends on it:
// frameAt() reads the model, the review date, the motion setting and the clock, so these must be
// declared before it. It also dereferences the model, which therefore must not be null here.
OverlayView::OverlayView(DozelModel* model, bool animateEntry, std::optional<Instant> reviewDate,
                         QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , animateEntry_(animateEntry)
    , reviewDate_(reviewDate)
    , reduceMotion_(MotionEnvironment::shared().reduceMotion())
    , clock_(std::make_shared<SystemClock>())
    , schedule_(new AnimationSchedule(this, [this] { advance(); }))
    , sendBackTab_(this)
    , frame_(frameAt(clock_->now()))
    , animalElement_(new OverlayAccessibleElement(QAccessible::Button, this))
    , titleElement_(new OverlayAccessibleElement(QAccessible::StaticText, this))
    , subtitleElement_(new OverlayAccessibleElement(QAccessible::StaticText, this))
    , badgeElement_(new OverlayAccessibleElement(QAccessible::StaticText, this))
    , sendBackElement_(new OverlayAccessibleElement(QAccessible::Button, this)) {
    OverlayAccessibility::exposeElementsOf(staticMetaObject);
    // The two buttons take the accessibility focus in turn, as two buttons of a window would.
    for (OverlayAccessibleElement* button : {animalElement_, sendBackElement_}) {
        button->setFocusable(true);
        connect(button, &OverlayAccessibleElement::focusRequested, this,
                [this, button] { focusElement(button); });
    }
    // Presses from assistive technology take the same route as a mouse click, past the checks in
    // the mouse handlers.
    connect(animalElement_, &OverlayAccessibleElement::pressed, this,
            [this] { activate(Target::animal); });
    connect(sendBackElement_, &OverlayAccessibleElement::pressed, this,
            [this] { activate(Target::sendBack); });
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves only while a button is held, and the hover look would not
    // follow the pointer.
    setMouseTracking(true);
    resize(cardSize.toSize());
    // Called here because Qt holds back the resize event of a hidden widget until it is shown; the
    // elements have names and places before that.
    updateAccessibleElements();
    // A model change shows at once instead of at the next tick. With `animateEntry_` off the
    // schedule is not wanted, and this is how such a change reaches the card.
    connect(model, &DozelModel::changed, this, &OverlayView::advance);
    connect(&MotionEnvironment::shared(), &MotionEnvironment::reduceMotionChanged, this,
            &OverlayView::setReduceMotion);
    schedule_->setWanted(animateEntry_);
}

void OverlayView::setReduceMotion(bool reduce) {
    if (reduceMotion_ == reduce)
        return;
    reduceMotion_ = reduce;
    advance();
}

void OverlayView::setClock(std::shared_ptr<Clock> clock) {
    // A null clock falls back to the system clock, so `clock_` can be used without a check
    // everywhere else.
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
    advance();
}

bool OverlayView::isScheduleRunning() const {
    return schedule_->isRunning();
}

double OverlayView::scale() const {
    // Only the width counts: a view 320 pixels wide gives 0.5, whatever its height.
    return width() / cardSize.width();
}

// Reduced motion wins over a pack's clips, so the card then fades itself. With a pack and full
// motion it does so only while leaving, and only if the pack has no leave clip to play.
bool OverlayView::fadesItself(const DozelModel& model, bool animateEntry, bool reduceMotion) {
    if (!animateEntry)
        return false;
    const auto pack = model.animationPack();
    if (!pack || reduceMotion)
        return true;
    return model.machine().phase() == SessionPhase::leaving && pack->leaveDuration() <= 0;
}

// A review date replaces the schedule's date for the fade and the cat's pose, while the artwork
// still receives the schedule's date. The model is dereferenced unchecked, so callers make sure it
// is alive.
OverlayView::Frame OverlayView::frameAt(Instant scheduleDate) const {
    const DozelModel& model = *model_;
    const Instant date = reviewDate_.value_or(scheduleDate);
    const auto presentation =
        fadesItself(model, animateEntry_, reduceMotion_)
            ? OverlayPresentation(InstantMath::age(model.overlayPresentedAt(), date),
                                  InstantMath::age(model.leaveStarted(), date), reduceMotion_)
            : OverlayPresentation(std::nullopt, std::nullopt, true);

    AnimalArtworkFields fields;
    fields.animated = animateEntry_ && !reduceMotion_;
    if (reviewDate_)
        fields.fixedCatPose = model.catPose(*reviewDate_, reduceMotion_);
    return Frame{presentation, AnimalArtwork::frameAt(model, fields, scheduleDate, reduceMotion_),
                 OverlayCardTexts::of(model)};
}

// The slide is given in card points and so is scaled as well: at scale 0.5 with an offset of 10,
// the art space's top edge at 30 lands at 30 * 0.5 + 5 = 20 view pixels.
QTransform OverlayView::cardTransform(const Frame& frame) const {
    const double s = scale();
    return QTransform(s, 0, 0, s, 0, frame.presentation.offsetY * s);
}

void OverlayView::advance() {
    // The QPointer turns null when the model is destroyed; the card then keeps its last frame.
    if (!model_)
        return;
    Frame next = frameAt(clock_->now());
    // Compared before `frame_` is overwritten, since the old frame is gone after the move below.
    const QRegion changed = changedRegion(frame_, next);
    const bool relaid =
        !(next.texts == frame_.texts) || next.presentation.offsetY != frame_.presentation.offsetY;
    frame_ = std::move(next);
    // Runs after the new frame is stored, because the elements are named and placed from `frame_`.
    // A change of opacity alone moves and renames nothing, so it does not count.
    if (relaid)
        updateAccessibleElements();
    if (!changed.isEmpty())
        markDirty(changed);
}

// Repeats the strip's row layout from the same texts and ribbon size as sendBackRect(), so the
// accessible button and the clickable tab stay in one place. Rectangles are rounded outwards to
// whole view pixels.
void OverlayView::updateAccessibleElements() {
    const OverlayCardTexts& t = frame_.texts;
    const QTransform toView = cardTransform(frame_);
    const auto place = [&](OverlayAccessibleElement* element, const QRectF& card) {
        element->setRect(toView.mapRect(card).toAlignedRect());
    };
    const OverlayStrip::Layout row =
        OverlayStrip::layout(t, stripRect, sendBackTab_.ribbonSize(t.sendBack));
    const OverlayStrip::TitleLines lines = OverlayStrip::titleLines(row.titles);

    animalElement_->setName(t.animalLabel);
    animalElement_->setHint(t.animalHint);
    animalElement_->setHelp(t.animalHelp);
    place(animalElement_, artworkRect);
    titleElement_->setName(t.title);
    place(titleElement_, lines.title);
    subtitleElement_->setName(t.subtitle);
    place(subtitleElement_, lines.subtitle);
    // The remaining time also while "…" is shown.
    badgeElement_->setName(t.badgeAccessible);
    place(badgeElement_, row.badge);
    // Read before setEnabled(), which can take the focus away; the comparison at the end then
    // repaints the tab without its ring.
    const bool hadFocus = sendBackElement_->hasFocus();
    sendBackElement_->setName(t.sendBack);
    sendBackElement_->setHelp(t.sendBackHelp);
    sendBackElement_->setEnabled(t.canSendBack); // a disabled tab gives up the focus
    place(sendBackElement_, row.sendBack);
    if (hadFocus != sendBackElement_->hasFocus())
        markDirty(sendBackArea());
}

void OverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Replaced, not added to: the regions gathered so far were in pixels of the old size, and the
    // whole view has to be measured again.
    if (gathers_)
        repainted_ = rect();
    updateAccessibleElements();
}

void OverlayView::markDirty(const QRegion& region) {
    update(region);
    if (gathers_)
        repainted_ += region;
}

// Switching either way starts from an empty region, so nothing gathered earlier is reported later.
void OverlayView::setGathersRepainted(bool gathers) {
    gathers_ = gathers;
    repainted_ = QRegion();
}

// Hands the region over and empties it in one step. The clip is needed because sendBackArea() is
// not cut to the view.
QRegion OverlayView::takeRepainted() {
    return std::exchange(repainted_, QRegion()) & rect();
}

// The strip starts at 347 and the art space ends at 360, so they overlap by 13 points. The tape
// rectangle comes to x 286 to 354 and y 340 to 348, which is 2 points wider on each side and 1
// higher than the tape itself.
QRegion OverlayView::animalArea() const {
    // The strip and its tape (64 points wide, reaching 6 points above it) lie over the art
    // space's bottom edge.
    const QRectF tape(stripRect.center().x() - 32 - 2, stripRect.top() - 6 - 1, 68, 8);
    const QTransform toView = cardTransform(frame_);
    return QRegion(toView.mapRect(artworkRect).toAlignedRect() & rect()) -
           toView.mapRect(stripRect).toAlignedRect() - toView.mapRect(tape).toAlignedRect();
}

QRegion OverlayView::changedRegion(const Frame& from, const Frame& to) const {
    // Opacity and offset affect every drawn pixel and new texts can move the whole row, so each of
    // these repaints everything.
    if (from.presentation.opacity != to.presentation.opacity ||
        from.presentation.offsetY != to.presentation.offsetY || !(from.texts == to.texts))
        return rect();
    // QTransform applies the left factor first: art space to card, then card to view. Using `to`
    // alone is enough, since both frames have the same offset once the test above has passed.
    const QTransform toView = ArtSpace::into(artworkRect) * cardTransform(to);
    QRegion region;
    for (const QRectF& area : from.animal.changedAreas(to.animal))
        region += toView.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
    return region & rect();
}

const QPixmap& OverlayView::strip(double dpr) {
    // Only the product matters to the pixmap: scale 0.5 on a screen of ratio 2 shares its key with
    // scale 1 at ratio 1.
    const double pixelsPerPoint = scale() * dpr;
    const OverlayCardTexts& t = frame_.texts;
    const OverlaySendBackTab::Look look = sendBackLook();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7%8%9")
                            .arg(pixelsPerPoint)
                            .arg(t.title, t.subtitle, t.badge, t.sendBack)
                            .arg(t.canSendBack)
                            .arg(look.pressed)
                            .arg(look.hovered)
                            .arg(look.focused);
    // The reference returned points into the hash and holds only until the next insert or clear,
    // so it is for immediate use.
    const auto found = strips_.constFind(key);
    if (found != strips_.constEnd())
        return *found;
    // At most five pixmaps stay: a sixth key empties the cache first.
    if (strips_.size() > 4)
        strips_.clear();
    return *strips_.insert(key, OverlayStrip::render(t, sendBackTab_, look, pixelsPerPoint));
}

// Paints the stored frame and computes no new one, so the screen matches what advance() compared
// and what targetAt() tests. The animal comes first because the strip lies over its lower edge.
void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(frame_.presentation.opacity);
    painter.setTransform(ArtSpace::into(artworkRect) * cardTransform(frame_));
    frame_.animal.paint(painter);

    // The strip's pixmap covers the strip and the room its shadow and tape need around it.
    const QPixmap& pixmap = strip(devicePixelRatioF());
    // Replaces the art space mapping instead of adding to it, as the strip is placed in card
    // points.
    painter.setTransform(cardTransform(frame_));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(OverlayStrip::pixmapArea(stripRect), pixmap, QRectF(pixmap.rect()));
}

// --- Input ---------------------------------------------------------------------------------------

OverlaySendBackTab::Look OverlayView::sendBackLook() const {
    const bool enabled = frame_.texts.canSendBack;
    return {.pressed = enabled && pressed_ == Target::sendBack,
            .hovered = enabled && hovered_,
            .focused = enabled && sendBackElement_->hasFocus()};
}

QRect OverlayView::sendBackArea() const {
    // A pixel more for the smoothing of the strip's pixmap at a reduced scale.
    return cardTransform(frame_)
        .mapRect(OverlaySendBackTab::paintedArea(sendBackRect()))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QRectF OverlayView::sendBackRect() const {
    return OverlayStrip::layout(frame_.texts, stripRect,
                                sendBackTab_.ribbonSize(frame_.texts.sendBack))
        .sendBack;
}

OverlayView::Target OverlayView::targetAt(QPointF viewPoint) const {
    bool invertible = false;
    // Maps the click back to the card: at scale 0.5 without a slide, view point (160, 100) becomes
    // (320, 200), which is in the art space. A view of zero width has no inverse and hits nothing.
    const QPointF card = cardTransform(frame_).inverted(&invertible).map(viewPoint);
    if (!invertible)
        return Target::none;
    // Asked before the artwork, whose rectangle reaches down into the strip, so the tab wins
    // wherever both would hold the point.
    if (OverlaySendBackTab::contains(sendBackRect(), card))
        return Target::sendBack;
    if (artworkRect.contains(card))
        return Target::animal;
    return Target::none;
}

void OverlayView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A press of any other button clears the target, so its release activates nothing.
    pressed_ = event->button() == Qt::LeftButton ? targetAt(event->position()) : Target::none;
    if (pressed_ == Target::sendBack && !frame_.texts.canSendBack)
        pressed_ = Target::none;
    if (pressed_ == Target::sendBack)
        markDirty(sendBackArea());
}

void OverlayView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Taken and cleared first, so the pressed look ends with the release whether or not the click
    // counts.
    const Target pressed = pressed_;
    pressed_ = Target::none;
    if (pressed == Target::sendBack)
        markDirty(sendBackArea());
    // Counts as a click only when the left button is released over the target it went down on;
    // dragging off the tab before letting go cancels it.
    if (event->button() != Qt::LeftButton || targetAt(event->position()) != pressed)
        return;
    activate(pressed);
}

// The tab's state is checked again here, because accessibility presses skip mousePressEvent() and
// the texts may have changed between press and release.
void OverlayView::activate(Target target) {
    if (!model_)
        return;
    if (target == Target::animal)
        model_->wiggle();
    else if (target == Target::sendBack && frame_.texts.canSendBack)
        model_->dismiss();
}

void OverlayView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(targetAt(event->position()) == Target::sendBack);
    QWidget::mouseMoveEvent(event);
}

// The panel takes the pointer only once a pointer sample finds it on the strip, and a pointer
// that stays still there then only enters, without moving.
void OverlayView::enterEvent(QEnterEvent* event) {
    setHovered(targetAt(event->position()) == Target::sendBack);
    QWidget::enterEvent(event);
}

void OverlayView::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void OverlayView::setHovered(bool hovered) {
    if (hovered_ == hovered)
        return;
    // Stored even while the tab is disabled, since sendBackLook() masks it; once the tab is
    // enabled the hover look needs no new pointer move.
    hovered_ = hovered;
    // A disabled tab shows no hover look.
    if (frame_.texts.canSendBack)
        markDirty(sendBackArea());
}

// Takes the focus from the other button before giving it, so the two never hold it together. Only
// the tab draws a ring, hence a repaint just when its own focus changed.
void OverlayView::focusElement(OverlayAccessibleElement* element) {
    const bool tabHadFocus = sendBackElement_->hasFocus();
    for (OverlayAccessibleElement* button : {animalElement_, sendBackElement_})
        if (button != element)
            button->setFocused(false);
    element->setFocused(true);
    if (tabHadFocus != sendBackElement_->hasFocus())
        markDirty(sendBackArea());
}

bool OverlayView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        switch (targetAt(help->pos())) {
        case Target::sendBack:
            QToolTip::showText(help->globalPos(), frame_.texts.sendBackHelp, this);
            break;
        case Target::animal:
            QToolTip::showText(help->globalPos(), frame_.texts.animalHelp, this);
            break;
        case Target::none:
            // Clears a tip left from the tab or the animal when the pointer rests on an empty part
            // of the card.
            QToolTip::hideText();
            break;
        }
        return true;
    }
    return QWidget::event(event);
}
