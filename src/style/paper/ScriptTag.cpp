/*
 * Measures and outlines the label's text once in the constructor, then paints the box and the
 * outline from those stored values, so a repaint does no text layout.
 */
#include "style/paper/ScriptTag.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/type/DozelType.h"
#include "style/type/TextOutline.h"

#include <QFontMetricsF>

namespace {

constexpr double horizontalPadding = 8;
constexpr double verticalPadding = 3.5;

} // namespace

ScriptTag::ScriptTag(const QString& text, double tilt)
    : text_(text)
    , tilt_(tilt)
    , font_(DozelType::font(10, FontWeight::bold, false, DozelFace::mono)) {
    // Set before the metrics are made, since QFontMetricsF takes the font as it is at that moment;
    // otherwise the box would be measured without the spacing.
    font_.setLetterSpacing(QFont::AbsoluteSpacing, 1.02);
    const QFontMetricsF metrics(font_);
    const QString shown = text_.toUpper();
    outline_ = TextOutline::line(shown, font_);
    size_ = QSizeF(metrics.horizontalAdvance(shown) + 2 * horizontalPadding,
                   metrics.height() + 2 * verticalPadding);
}

void ScriptTag::paint(QPainter& painter, QPointF topLeft) const {
    const QRectF box(topLeft, size_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Combined with the painter's transform rather than replacing it, so the caller's own shifts
    // and scaling still hold.
    painter.setTransform(turnAbout(box.center(), tilt_), true);
    painter.fillRect(box, DozelPalette::withOpacity(DozelPalette::ink, 0.62));
    painter.fillPath(
        outline_.translated(box.topLeft() + QPointF(horizontalPadding, verticalPadding)),
        DozelPalette::cream);
    painter.restore();
}
