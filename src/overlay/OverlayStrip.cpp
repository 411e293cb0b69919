/*
 * Renders the compact card's strip into a pixmap: torn paper with its shadow and tape, then the
 * two title lines, the badge and the send-back tab. Places are worked out in points, apart from
 * the drawing: render() measures the tab, hands its size to layout() and draws in the rectangles
 * that come back. The row is laid out from the right, so the tab and the badge get their full
 * width and the titles what is left.
 */
#include "overlay/OverlayStrip.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/paper/ShadowPainter.h"
#include "style/paper/TapeStrip.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

using DozelPalette::withOpacity;

constexpr double padding = 18;
constexpr double spacing = 14;
constexpr double minimumGap = 6;
constexpr double titleSpacing = 3;
constexpr double badgeTilt = -0.8;

QFont titleFont() {
    return dozelDisplay(13, FontWeight::bold);
}
QFont subtitleFont() {
    return dozelType(10.5, FontWeight::regular);
}
QFont badgeFont() {
    return DozelType::font(19, FontWeight::bold, false, DozelFace::mono);
}

QSizeF badgeSize(const QString& text) {
    const QFontMetricsF metrics(badgeFont());
    return {metrics.horizontalAdvance(text) + 16, metrics.ascent() + metrics.descent() + 6};
}

// One line, shrunk down to 0.7 of its size when too long, then cut with an ellipsis.
void drawFittedLine(QPainter& painter, QFont font, const QString& text, const QRectF& rect,
                    const QColor& color) {
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance > rect.width() && advance > 0) {
        const double scale = std::max(rect.width() / advance, 0.7);
        font.setPointSizeF(font.pointSizeF() * scale);
        // Absolute spacing does not follow the point size, so it is scaled by the same factor.
        font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
    }
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void drawTitles(QPainter& painter, const OverlayCardTexts& texts, const QRectF& rect) {
    const OverlayStrip::TitleLines lines = OverlayStrip::titleLines(rect);
    drawFittedLine(painter, titleFont(), texts.title, lines.title, DozelPalette::ink);
    drawFittedLine(painter, subtitleFont(), texts.subtitle, lines.subtitle,
                   DozelPalette::secondary);
}

void drawBadge(QPainter& painter, const QString& text, const QRectF& rect) {
    painter.save();
    // Combined with the current transform: replacing it would lose the scale to pixels set in
    // render().
    painter.setTransform(turnAbout(rect.center(), badgeTilt), true);
    QPainterPath plate;
    plate.addRoundedRect(rect, 3, 3);
    painter.fillPath(plate, DozelPalette::sun);
    painter.setFont(badgeFont());
    painter.setPen(DozelPalette::ink);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void drawPaper(QPainter& painter, const QRectF& strip) {
    const QPainterPath torn = TornPaperShape{91, 1}.path(strip);
    ShadowPainter({withOpacity(DozelPalette::ink, 0.26), 10, QPointF(0, 5)}).paint(painter, torn);
    painter.fillPath(torn, DozelPalette::cream);
    QPen edge(withOpacity(DozelPalette::ink, 0.08), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.strokePath(torn, edge);
    // Over the strip's top edge, moved up by 6 points.
    TapeStrip(1.4, 64).paint(painter,
                             QPointF(strip.center().x(), strip.top() + TapeStrip::height / 2 - 6));
}

} // namespace

namespace OverlayStrip {

// For example, in a strip from x 0 to 472 with a tab 80 wide and a badge 70 wide, the tab runs
// from 374 to 454, the badge from 290 to 360 and the titles from 18 to 256.
Layout layout(const OverlayCardTexts& texts, const QRectF& strip, QSizeF tab) {
    const double left = strip.left() + padding;
    const double right = strip.right() - padding;
    const double middle = strip.center().y();

    const QRectF sendBack(right - tab.width(), middle - tab.height() / 2, tab.width(),
                          tab.height());
    const QSizeF badge = badgeSize(texts.badge);
    const QRectF badgeRect(sendBack.left() - spacing - badge.width(), middle - badge.height() / 2,
                           badge.width(), badge.height());
    const double titlesRight = badgeRect.left() - spacing - minimumGap - spacing;
    // A wide badge or tab takes its room from the titles, whose width stops at 0 rather than
    // turning negative.
    const QRectF titles(left, strip.top(), std::max(titlesRight - left, 0.0), strip.height());
    return {titles, badgeRect, sendBack};
}

TitleLines titleLines(const QRectF& titles) {
    const QFontMetricsF title(titleFont());
    const QFontMetricsF subtitle(subtitleFont());
    const double titleHeight = title.ascent() + title.descent();
    const double subtitleHeight = subtitle.ascent() + subtitle.descent();
    // The two lines and their gap are centred as one block: with heights of 16 and 13 around a
    // centre of 32, the title starts at 16 and the subtitle at 35.
    const double top = titles.center().y() - (titleHeight + titleSpacing + subtitleHeight) / 2;
    return {
        QRectF(titles.left(), top, titles.width(), titleHeight),
        QRectF(titles.left(), top + titleHeight + titleSpacing, titles.width(), subtitleHeight)};
}

QRectF pixmapArea(const QRectF& strip) {
    return strip.adjusted(-margin, -margin, margin, margin);
}

QPixmap render(const OverlayCardTexts& texts, const OverlaySendBackTab& tab,
               OverlaySendBackTab::Look sendBackLook, double pixelsPerPoint) {
    // Set in by the margin, so that the area pixmapArea() gives for this strip begins at the
    // pixmap's origin and the shadow has room around the paper.
    const QRectF strip(QPointF(margin, margin), QSizeF(472, 64));
    const QSizeF area = strip.size() + QSizeF(2 * margin, 2 * margin);
    // Scaled by hand rather than through the pixmap's pixel ratio, which may not go below 1.
    QPixmap pixmap((area * pixelsPerPoint).toSize());
    // A new pixmap holds undefined pixels, and the drawing does not cover the whole margin.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPaper(painter, strip);
    const Layout row = layout(texts, strip, tab.ribbonSize(texts.sendBack));
    drawTitles(painter, texts, row.titles);
    drawBadge(painter, texts.badge, row.badge);
    tab.paint(painter, row.sendBack, texts.sendBack, texts.canSendBack, sendBackLook);
    painter.end();
    return pixmap;
}

} // namespace OverlayStrip
