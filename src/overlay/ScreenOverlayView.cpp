#include "overlay/ScreenOverlayView.h"

#include "model/DozelModel.h"
#include "overlay/ArtSpace.h"
#include "overlay/CatLayers.h"
#include "overlay/DamageGrid.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/OpaquePixels.h"
#include "overlay/OverlayAccessibility.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>

namespace {

// Damage is kept on a grid of this many pixels: the swept outline comes as hundreds of small
// overlapping rectangles, and snapped to a grid they merge into a few bands, which the painter
// clips against far faster.
constexpr int damageGrid = 16;
// A sleeping cat's breath changes thin lines along the edges its body's picture crosses: a finer
// grid keeps them thin.
constexpr int breathGrid = 8;

// Art-space rectangles in view pixels, widened by the antialiased pixel.
void markAreas(DamageGrid& grid, const std::vector<QRectF>& areas, const QTransform& toView) {
    for (const QRectF& area : areas)
        grid.mark(toView.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// A photo is redrawn whole whenever it moves, and its breath moves its top edge by a fraction of
// a pixel per frame: it is drawn again only once one of its edges would move by this many device
// pixels, which leaves the breath looking the same at a small share of the repaints.
constexpr double photoStep = 1;

// The photo's rectangle on the device when `frame` shows one.
std::optional<QRectF> devicePhoto(const ScreenOverlayFrame& frame, double ratio) {
    const auto* photo = std::get_if<AnimalFrame::PhotoImage>(&frame.animal.content);
    if (!photo)
        return std::nullopt;
    return (ArtSpace::into(frame.animalCanvas()) * QTransform::fromScale(ratio, ratio))
        .mapRect(photo->rect);
}

// Whether `next` shows the photo `shown` shows, moved by less than `photoStep` on every edge.
bool photoBarelyMoved(const ScreenOverlayFrame& shown, const ScreenOverlayFrame& next,
                      double ratio) {
    const auto from = devicePhoto(shown, ratio);
    const auto to = devicePhoto(next, ratio);
    if (!from || !to || shown.presentation.opacity != next.presentation.opacity ||
        shown.animal.purrText != next.animal.purrText)
        return false;
    const auto& a = std::get<AnimalFrame::PhotoImage>(shown.animal.content);
    const auto& b = std::get<AnimalFrame::PhotoImage>(next.animal.content);
    const auto moved = [](double p, double q) { return std::abs(p - q) >= photoStep; };
    return a.image.cacheKey() == b.image.cacheKey() && !a.outline && !b.outline &&
           !moved(from->left(), to->left()) && !moved(from->right(), to->right()) &&
           !moved(from->top(), to->top()) && !moved(from->bottom(), to->bottom());
}

// The drawn cat `next` shows, held where its breath and its letters would move by less than a
// device pixel from what `shown` draws.
void holdCatMotion(const ScreenOverlayFrame& shown, ScreenOverlayFrame& next, double ratio) {
    const auto* from = std::get_if<CatArtwork::Frame>(&shown.animal.content);
    auto* to = std::get_if<CatArtwork::Frame>(&next.animal.content);
    const QRectF canvas = next.animalCanvas();
    if (!from || !to || shown.animalCanvas() != canvas ||
        shown.presentation.opacity != next.presentation.opacity)
        return;
    *to = CatArtwork::held(*from, *to, canvas.height() / ArtSpace::height * ratio);
}

// Asked once per view, which the panel makes anew when it is placed: review renders, which run
// without a display, name the tray as the application has one.
bool trayAvailable() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace

ScreenOverlayView::ScreenOverlayView(DozelModel* model, const ScreenOverlayLayout& layout,
                                     bool animated, std::optional<Instant> reviewDate,
                                     bool reviewReducedMotion, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , layout_(layout)
    , request_{animated, reviewDate, reviewReducedMotion,
               MotionEnvironment::shared().reduceMotion(), trayAvailable()}
    , frame_(ScreenOverlayFrame::make(*model, layout, request_))
    , animalElement_(new OverlayAccessibleElement(QAccessible::Button, this))
    , countdownElement_(new OverlayAccessibleElement(QAccessible::StaticText, this))
    , dismissButtonElement_(new OverlayAccessibleElement(QAccessible::Button, this))
    , dismissalPlateElement_(new OverlayAccessibleElement(QAccessible::StaticText, this)) {
    OverlayAccessibility::exposeElementsOf(staticMetaObject);
    connect(animalElement_, &OverlayAccessibleElement::pressed, this,
            [this] { activate(Target::animal); });
    connect(dismissButtonElement_, &OverlayAccessibleElement::pressed, this,
            [this] { activate(Target::dismissal); });
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    resize(layout_.width(), layout_.height());
    connect(model, &DozelModel::changed, this, &ScreenOverlayView::refresh);
    connect(&MotionEnvironment::shared(), &MotionEnvironment::reduceMotionChanged, this,
            &ScreenOverlayView::setReduceMotion);
    refresh();
}

void ScreenOverlayView::setOverlayLayout(const ScreenOverlayLayout& layout) {
    layout_ = layout;
    resize(layout_.width(), layout_.height());
    frame_ = makeFrame();
    ++generation_;
    ahead_.reset();
    if (gathers_)
        repainted_ = rect();
    updateAccessibleElements();
    update();
}

void ScreenOverlayView::setGathersRepainted(bool gathers) {
    gathers_ = gathers;
    repainted_ = QRegion();
}

void ScreenOverlayView::setCutToDrawn(bool cut) {
    if (cut_ == cut)
        return;
    cut_ = cut;
    ++generation_;
    ahead_.reset();
    update();
}

double ScreenOverlayView::animalOpacity() const {
    return cut_ ? 1.0 : frame_.presentation.opacity;
}

void ScreenOverlayView::fadeLayer(QPainter& painter, const QRegion& cells) const {
    const double opacity = animalOpacity();
    if (opacity >= 1)
        return;
    painter.save();
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const QColor keep(0, 0, 0, qBound(0, qRound(opacity * 255), 255));
    for (const QRect& cell : cells)
        painter.fillRect(cell, keep);
    painter.restore();
}

namespace {

// Without a compositor the server shows a pixel's colour bytes as they are, which for a
// premultiplied pixel is its colour darkened by its own transparency. Kept pixels are made
// opaque in their colour; the rest, cut away, are made clear.
void makeOpaqueOrClear(QImage& image, const QRegion& cells) {
    for (const QRect& cell : cells) {
        const QRect pixels = cell & image.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb pixel = line[x];
                const int alpha = qAlpha(pixel);
                if (alpha == 255)
                    continue;
                line[x] = alpha >= 128 ? qUnpremultiply(pixel) | 0xFF000000u : 0u;
            }
        }
    }
}

} // namespace

void ScreenOverlayView::paintCut(const QRegion& region, QPoint origin) {
    const QRect bounds = region.boundingRect();
    const double ratio = devicePixelRatioF();
    QImage& pixels = cutPixels_.fit((QSizeF(bounds.size()) * ratio).toSize(), ratio);
    QPainter painter(&pixels);
    paintCells(painter, region, origin, true);
    painter.end();
    QRegion devicePixels;
    for (const QRect& cell : region.translated(-origin))
        devicePixels +=
            QRectF(cell.x() * ratio, cell.y() * ratio, cell.width() * ratio, cell.height() * ratio)
                .toAlignedRect();
    makeOpaqueOrClear(pixels, devicePixels);
}

QRegion ScreenOverlayView::takeRepainted() {
    return std::exchange(repainted_, QRegion());
}

std::array<QRegion, 3> ScreenOverlayView::drawableParts(const QRegion& region) const {
    const QRect card = countdownBounds().toAlignedRect();
    const QRegion plate = QRegion(dismissalBounds().toAlignedRect()) - card;
    const QRect animal =
        ArtSpace::into(frame_.animalCanvas()).mapRect(frame_.animal.bounds()).toAlignedRect();
    return {region & card, (region & plate) - card, (region & animal) - card - plate};
}

QRegion ScreenOverlayView::drawnAhead(const QRegion& region) {
    const QRect bounds = region.boundingRect();
    if (bounds.isEmpty())
        return {};
    ahead_.reset();
    if (cut_ && devicePixelRatioF() == 1) {
        // Measured on the pixels that will go out, part by part (nothing is drawn outside the
        // parts); the next paint blits the last part's, the animal's, and paints the card's
        // and the plate's, which are small, again.
        QRegion drawn;
        for (const QRegion& part : drawableParts(region)) {
            if (part.isEmpty())
                continue;
            const QPoint origin = part.boundingRect().topLeft();
            paintCut(part, origin);
            std::swap(aheadPixels_, cutPixels_);
            ahead_ = Ahead{part, origin, generation_};
            drawn += OpaquePixels::region(aheadPixels_.image(), part.translated(-origin))
                         .translated(origin);
        }
        return drawn;
    }
    QPainter painter(&aheadPixels_.fit(bounds.size(), 1));
    paintCells(painter, region, bounds.topLeft(), true);
    painter.end();
    // Only blitted back one to one: at another pixel ratio the next paint draws anew.
    if (devicePixelRatioF() == 1)
        ahead_ = Ahead{region, bounds.topLeft(), generation_};
    return OpaquePixels::region(aheadPixels_.image(), region.translated(-bounds.topLeft()))
        .translated(bounds.topLeft());
}

qint64 ScreenOverlayView::heldPictureBytes() const {
    return scratch_.image().sizeInBytes() + cutPixels_.image().sizeInBytes() +
           aheadPixels_.image().sizeInBytes();
}

void ScreenOverlayView::setReduceMotion(bool reduce) {
    if (request_.reduceMotion == reduce)
        return;
    request_.reduceMotion = reduce;
    refresh();
}

ScreenOverlayFrame ScreenOverlayView::makeFrame() const {
    return ScreenOverlayFrame::make(*model_, layout_, request_);
}

void ScreenOverlayView::refresh() {
    if (!model_)
        return;
    ScreenOverlayFrame next = makeFrame();
    if (photoBarelyMoved(frame_, next, devicePixelRatioF())) {
        // The photo stays as drawn; the hit test's sub-pixel difference cannot be seen.
        next.placement = frame_.placement;
        next.presentation = frame_.presentation;
        next.animal = frame_.animal;
    } else {
        holdCatMotion(frame_, next, devicePixelRatioF());
    }
    const QRegion changed = changedRegion(frame_, next);
    frame_ = std::move(next);
    updateAccessibleElements();
    if (!changed.isEmpty()) {
        ++generation_;
        ahead_.reset();
        if (gathers_)
            repainted_ += changed;
        update(changed);
    }
}

void ScreenOverlayView::updateAccessibleElements() {
    animalElement_->setName(frame_.animalLabel);
    animalElement_->setHint(frame_.animalHint);
    // Where the animal is drawn now, sliding in or out with it.
    animalElement_->setRect(frame_.animalCanvas().toAlignedRect());
    countdownElement_->setName(frame_.countdownAccessibleText);
    countdownElement_->setRect(layout_.countdown.toAlignedRect());
    for (OverlayAccessibleElement* dismissal : {dismissButtonElement_, dismissalPlateElement_}) {
        dismissal->setName(frame_.dismissalLabel);
        dismissal->setHelp(frame_.dismissalHelp);
        dismissal->setRect(layout_.dismiss.toAlignedRect());
    }
    dismissButtonElement_->setShown(frame_.interactive);
    dismissalPlateElement_->setShown(!frame_.interactive);
}

QRectF ScreenOverlayView::countdownBounds() const {
    return layout_.countdown.adjusted(-ScreenOverlayPieces::margin, -ScreenOverlayPieces::margin,
                                      ScreenOverlayPieces::margin, ScreenOverlayPieces::margin);
}

QRectF ScreenOverlayView::dismissalBounds() const {
    return layout_.dismiss.adjusted(-ScreenOverlayPieces::margin, -ScreenOverlayPieces::margin,
                                    ScreenOverlayPieces::margin, ScreenOverlayPieces::margin);
}

QRegion ScreenOverlayView::changedRegion(const ScreenOverlayFrame& from,
                                         const ScreenOverlayFrame& to) const {
    const QRectF fromCanvas = from.animalCanvas();
    const QRectF toCanvas = to.animalCanvas();
    const QTransform toView = ArtSpace::into(toCanvas);
    const auto* fromCat = std::get_if<CatArtwork::Frame>(&from.animal.content);
    const auto* toCat = std::get_if<CatArtwork::Frame>(&to.animal.content);
    const bool still =
        fromCanvas == toCanvas && from.presentation.opacity == to.presentation.opacity;
    // Drawn one to one, the breathing body comes from a picture whose edges tell where it can
    // change (the whole frame and a repaint of its region go through that picture alike).
    const bool breathing = still && fromCat && toCat &&
                           from.animal.purrText == to.animal.purrText && devicePixelRatioF() == 1 &&
                           CatArtwork::onlyBreathDiffers(*fromCat, *toCat);
    DamageGrid grid(breathing ? breathGrid : damageGrid, rect());
    if (breathing) {
        if (fromCat->pose.breath != toCat->pose.breath)
            CatLayers::markBreathChange(toView, fromCat->pose, toCat->pose, grid);
        const CatArtwork::BreathChange change = CatArtwork::breathChange(*fromCat, *toCat);
        markAreas(grid, change.frontLeg, toView);
        // Much of the body's outline and the front leg lie under the head and the front paw.
        if (to.presentation.opacity == 1)
            CatLayers::unmarkHiddenByHead(toView, toCat->pose, grid);
        markAreas(grid, change.text, toView);
    } else if (still) {
        markAreas(grid, from.animal.changedAreas(to.animal), toView);
    } else {
        markAreas(grid, {from.animal.bounds()}, ArtSpace::into(fromCanvas));
        markAreas(grid, {to.animal.bounds()}, toView);
    }
    QRegion region = grid.region();
    // The card's text sits inside the card; the card itself never changes.
    if (from.countdownText != to.countdownText || from.countdownSize != to.countdownSize)
        region += layout_.countdown.toAlignedRect().adjusted(-4, -4, 4, 4);
    if (from.dismissalLabel != to.dismissalLabel || from.interactive != to.interactive)
        region += dismissalBounds().toAlignedRect();
    return region & rect();
}

void ScreenOverlayView::paintEvent(QPaintEvent* event) {
    const QRegion& dirty = event->region();
    // The backing store hands over the region already cleared to transparent; the painter is
    // clipped to it.
    QPainter painter(this);
    // A cut panel may have no alpha channel, and then nothing clears its backing store: its
    // pixels are set, not blended.
    if (cut_)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    QRegion fresh = dirty;
    if (ahead_ && ahead_->generation == generation_) {
        // Over the cleared region the rendered pixels are what painting would give.
        const QRegion reused = dirty & ahead_->region;
        if (!reused.isEmpty()) {
            blitCells(painter, aheadPixels_.image(), reused, ahead_->origin);
            fresh -= reused;
            if (fresh.isEmpty())
                return;
            painter.setClipRegion(fresh);
        }
    }
    if (cut_) {
        // Outside the parts nothing is drawn, and the cut keeps nothing there.
        for (const QRegion& part : drawableParts(fresh)) {
            if (part.isEmpty())
                continue;
            const QPoint origin = part.boundingRect().topLeft();
            paintCut(part, origin);
            blitCells(painter, cutPixels_.image(), part, origin);
        }
        return;
    }
    paintAnimal(painter, fresh);
    if (fresh.intersects(countdownBounds().toAlignedRect()))
        pieces_.paintCountdown(painter, layout_.countdown, frame_.countdownText,
                               frame_.countdownSize);
    if (fresh.intersects(dismissalBounds().toAlignedRect()))
        pieces_.paintDismissal(painter, layout_.dismiss, frame_.dismissalLabel, frame_.interactive);
}

void ScreenOverlayView::paintAnimal(QPainter& painter, const QRegion& dirty) {
    const QTransform toView = ArtSpace::into(frame_.animalCanvas());
    const QRegion area = dirty & toView.mapRect(frame_.animal.bounds()).toAlignedRect();
    if (area.isEmpty())
        return;
    const double ratio = devicePixelRatioF();
    if (area.rectCount() == 1 ||
        !std::holds_alternative<CatArtwork::Frame>(frame_.animal.content) ||
        ratio != std::round(ratio)) {
        painter.save();
        painter.setTransform(toView);
        frame_.animal.paint(painter);
        painter.restore();
        // The fade is the whole animal's: its parts do not show through one another.
        fadeLayer(painter, area);
        return;
    }
    // The breathing cat's damage is a few dozen grid cells. Painted straight into the panel,
    // every picture of the cat would be clipped to all of them, which the raster engine does
    // span by span on its worker threads and which costs as much as painting the whole panel.
    // Instead the cells are painted in a scratch image and go onto the panel in one blit.
    const QRect box = area.boundingRect();
    QPainter cellPainter(&scratch_.fit(box.size() * int(ratio), ratio));
    paintCells(cellPainter, area, box.topLeft(), false);
    cellPainter.end();

    blitCells(painter, scratch_.image(), area, box.topLeft());
}

// Cell by cell: a blit of one rectangle stays on the plain path however the painter is clipped.
void ScreenOverlayView::blitCells(QPainter& painter, const QImage& pixels, const QRegion& cells,
                                  QPoint origin) {
    const double ratio = pixels.devicePixelRatio();
    for (const QRect& cell : cells) {
        const QRect source = cell.translated(-origin);
        painter.drawImage(QRectF(cell), pixels,
                          QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                                 source.height() * ratio));
    }
}

// The cells are cleared and the pictures blitted a cell at a time, each blit clipped to one
// rectangle: the cells do not overlap, so no pixel of a cell is painted twice, and nothing is
// blitted beyond them. Over the transparent cells the pixels are those a paint of the panel
// gives.
void ScreenOverlayView::paintCells(QPainter& painter, const QRegion& region, QPoint origin,
                                   bool withPieces) {
    const QTransform shift = QTransform::fromTranslate(-origin.x(), -origin.y());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& cell : region.translated(-origin))
        painter.fillRect(cell, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QTransform toView = ArtSpace::into(frame_.animalCanvas());
    const QRegion area = region & toView.mapRect(frame_.animal.bounds()).toAlignedRect();
    if (!area.isEmpty()) {
        painter.save();
        painter.setTransform(toView * shift);
        frame_.animal.paint(painter, area.translated(-origin));
        painter.restore();
        painter.setTransform(QTransform());
        fadeLayer(painter, area.translated(-origin));
    }
    if (!withPieces)
        return;
    painter.setTransform(shift);
    if (region.intersects(countdownBounds().toAlignedRect()))
        pieces_.paintCountdown(painter, layout_.countdown, frame_.countdownText,
                               frame_.countdownSize);
    if (region.intersects(dismissalBounds().toAlignedRect()))
        pieces_.paintDismissal(painter, layout_.dismiss, frame_.dismissalLabel, frame_.interactive);
}

// --- Input
// ---------------------------------------------------------------------------------------

ScreenOverlayView::Target ScreenOverlayView::targetAt(QPointF point) const {
    QPainterPath plate;
    plate.setFillRule(Qt::WindingFill);
    plate.addRoundedRect(layout_.dismiss, ScreenOverlayLayout::dismissCornerRadius,
                         ScreenOverlayLayout::dismissCornerRadius);
    // The plate lies over the animal's layer, so it takes the click first.
    if (plate.contains(point))
        return frame_.interactive ? Target::dismissal : Target::none;
    if (frame_.animalCanvas().contains(point))
        return Target::animal;
    return Target::none;
}

void ScreenOverlayView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? targetAt(event->position()) : Target::none;
    event->accept();
}

void ScreenOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    const Target pressed = pressed_;
    pressed_ = Target::none;
    event->accept();
    if (event->button() != Qt::LeftButton || pressed == Target::none ||
        targetAt(event->position()) != pressed)
        return;
    activate(pressed);
}

void ScreenOverlayView::activate(Target target) {
    if (!model_)
        return;
    // Read the frame first: dismissing can end in the panel being closed.
    if (target == Target::animal)
        model_->wiggle();
    else if (target == Target::dismissal && frame_.interactive)
        model_->dismiss();
}

bool ScreenOverlayView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QPainterPath plate;
        plate.addRoundedRect(layout_.dismiss, ScreenOverlayLayout::dismissCornerRadius,
                             ScreenOverlayLayout::dismissCornerRadius);
        if (plate.contains(help->pos()))
            QToolTip::showText(help->globalPos(), frame_.dismissalHelp, this,
                               layout_.dismiss.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
