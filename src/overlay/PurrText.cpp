/*
 * Draws one line of translated text centred on a point and reports its rectangle; both functions
 * must keep using the same font and string, or the rectangle would not match the drawing.
 */
#include "overlay/PurrText.h"

#include "localization/L10n.h"
#include "overlay/CentredText.h"
#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"

namespace {

QFont purrFont() {
    return DozelType::font(19, FontWeight::medium, false, DozelFace::mono);
}

} // namespace

namespace PurrText {

void draw(QPainter& painter, QPointF centre) {
    painter.setPen(DozelPalette::secondary);
    CentredText::draw(painter, purrFont(), L10n::text("呼噜…"), centre);
}

QRectF rect(QPointF centre) {
    return CentredText::rect(purrFont(), L10n::text("呼噜…"), centre);
}

} // namespace PurrText
