/*
 * Paints the countdown card and the dismissal plate. The paper, its shadow and the ribbon go once
 * into a pixmap kept by cached(), and later repaints only copy it. The countdown's digits are
 * drawn afresh over the card on each repaint, so a new time needs no new pixmap, while the plate's
 * label is part of its pixmap and of its key. Both texts are shrunk by fittedSize() when they are
 * too wide.
 */
#include "overlay/ScreenOverlayPieces.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/paper/ShadowPainter.h"
#include "style/paper/TapeStrip.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>

namespace {

using DozelPalette::withOpacity;

// Used for the card's pixmap and again for the digits, which would sit askew on the paper if the
// two differed.
constexpr double cardTilt = -0.6;
constexpr double tapeTilt = -2.6;
constexpr double interactivePlateTilt = 0.7;
constexpr double restingPlateTilt = -0.5;
constexpr double plateNotch = 7;
// Between a notch and the plate's label.
constexpr double labelRoom = 4;
constexpr double minimumLabelScale = 0.6;

QFont countdownFont(double size) {
    return DozelType::font(size, FontWeight::bold, false, DozelFace::mono);
}

void drawCard(QPainter& painter, const QRectF& card) {
    painter.setTransform(turnAbout(card.center(), cardTilt), true);
    const QPainterPath torn = TornPaperShape{83, 1.2}.path(card);
    // The shadow goes down first, so the paper filled next covers its inner part.
    ShadowPainter({QColor(0, 0, 0, 77), 10, QPointF(0, 5)}).paint(painter, torn);
    painter.fillPath(torn, DozelPalette::cream);
    painter.strokePath(torn, QPen(withOpacity(DozelPalette::ink, 0.08), 1));
    // About a third of the card's width up to a limit: 51 points on a card 150 wide, 58 on one of
    // 200.
    const TapeStrip tape(tapeTilt, std::min(0.34 * card.width(), 58.0));
    tape.paint(painter, QPointF(card.center().x(), card.top() + TapeStrip::height / 2));
}

void drawPlate(QPainter& painter, const QRectF& plate, const QString& label, bool interactive) {
    // Stays in force to the end, so the label turns with the ribbon. Nothing restores it, as the
    // painter serves this one pixmap only.
    painter.setTransform(
        turnAbout(plate.center(), interactive ? interactivePlateTilt : restingPlateTilt), true);
    const QPainterPath ribbon = RibbonShape{plateNotch}.path(plate);
    ShadowPainter({QColor(0, 0, 0, 71), 8, QPointF(0, 4)}).paint(painter, ribbon);
    painter.fillPath(ribbon, interactive ? DozelPalette::sun : DozelPalette::pale);
    painter.strokePath(ribbon, QPen(withOpacity(DozelPalette::ink, 0.1), 1));

    const ScreenOverlayPieces::PlateLabel shown = ScreenOverlayPieces::plateLabel(label, plate);
    painter.setFont(shown.font);
    painter.setPen(interactive ? DozelPalette::ink : withOpacity(DozelPalette::ink, 0.68));
    painter.drawText(shown.rect, Qt::AlignCenter | Qt::TextSingleLine, shown.text);
}

} // namespace

// `font` must already have the size `size`, as its measured width sets the ratio. Text 200 wide at
// size 20 gets 15 in a width of 150; in a width of 80 with a minimum of 0.5 it gets 10 and still
// overflows, which the caller has to deal with. Text without any advance keeps its size, so
// nothing is divided by zero.
double ScreenOverlayPieces::fittedSize(const QFont& font, const QString& text, double size,
                                       double width, double minimumScale) {
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || advance <= 0)
        return size;
    return size * std::max(width / advance, minimumScale);
}

ScreenOverlayPieces::PlateLabel ScreenOverlayPieces::plateLabel(const QString& label,
                                                                const QRectF& plate) {
    // The letters keep off the notches cut into the ribbon's ends, where they would stand out
    // over the desktop.
    const double inset = plateNotch + labelRoom;
    // The inset is 7 + 4 = 11 points at each end, leaving 98 of a plate 120 wide.
    const QRectF inside = plate.adjusted(inset, 0, -inset, 0);
    const double size = std::min(0.38 * plate.height(), 13.0);
    // Also the bound that ends the loop below: from 13 points down to 7.8 in steps of 0.26 takes
    // about twenty rounds at most.
    const double smallest = minimumLabelScale * size;
    double fitted = fittedSize(dozelLabel(size, FontWeight::bold), label, size, inside.width(),
                               minimumLabelScale);
    // The tracking does not shrink quite in proportion: step down until the text fits.
    while (fitted > smallest &&
           QFontMetricsF(dozelLabel(fitted, FontWeight::bold)).horizontalAdvance(label) >
               inside.width())
        fitted = std::max(smallest, fitted - 0.02 * size);
    // A label still too wide at the smallest size is cut with an ellipsis; one that fits comes
    // back unchanged.
    const QFont font = dozelLabel(fitted, FontWeight::bold);
    return {font, QFontMetricsF(font).elidedText(label, Qt::ElideRight, inside.width()), inside};
}

// The key must name everything `draw` depends on. The position is left out, because `draw` gets
// the rectangle moved to (margin, margin), and callers place the pixmap that much up and left. The
// reference holds until a later call inserts or clears.
const QPixmap&
ScreenOverlayPieces::cached(const QString& key, const QRectF& rect, double dpr,
                            const std::function<void(QPainter&, const QRectF&)>& draw) {
    const auto found = pixmaps_.constFind(key);
    if (found != pixmaps_.constEnd())
        return *found;
    // A new size or text: pieces of an old layout are not needed again.
    if (pixmaps_.size() > 8)
        pixmaps_.clear();
    const QSizeF area = rect.size() + QSizeF(2 * margin, 2 * margin);
    // Sized in device pixels; the ratio set next lets `draw` keep working in points.
    QPixmap pixmap((area * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, and the margin around the piece has to be see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter, QRectF(QPointF(margin, margin), rect.size()));
    // The painter has to let go of the pixmap before it is copied into the cache.
    painter.end();
    return *pixmaps_.insert(key, pixmap);
}

void ScreenOverlayPieces::paintCountdown(QPainter& painter, const QRectF& rect, const QString& text,
                                         double size) {
    const double dpr = painter.device()->devicePixelRatioF();
    const QString key =
        QStringLiteral("card %1x%2@%3").arg(rect.width()).arg(rect.height()).arg(dpr);
    const QPixmap& card = cached(key, rect, dpr, drawCard);
    painter.drawPixmap(rect.topLeft() - QPointF(margin, margin), card);

    // The digits, on the card and turned with it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(turnAbout(rect.center(), cardTilt), true);
    // Measured afresh for each text, down to half the given size at the least.
    const double fitted = fittedSize(countdownFont(size), text, size, rect.width(), 0.5);
    painter.setFont(countdownFont(fitted));
    painter.setPen(DozelPalette::ink);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void ScreenOverlayPieces::paintDismissal(QPainter& painter, const QRectF& rect,
                                         const QString& label, bool interactive) {
    const double dpr = painter.device()->devicePixelRatioF();
    // The label goes in last, so a percent sign with a digit in it is not taken for a placeholder.
    const QString key = QStringLiteral("plate %1x%2@%3 %4 %5")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(dpr)
                            .arg(interactive)
                            .arg(label);
    const QPixmap& plate = cached(
        key, rect, dpr, [&](QPainter& p, const QRectF& r) { drawPlate(p, r, label, interactive); });
    painter.drawPixmap(rect.topLeft() - QPointF(margin, margin), plate);
}
