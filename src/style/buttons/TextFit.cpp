/*
 * Fits a label into a width in three stages: the font as given, then a smaller one, then the
 * smallest allowed with an ellipsis.
 */
#include "style/buttons/TextFit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

QFont scaled(const QFont& font, double scale) {
    QFont smaller = font;
    smaller.setPointSizeF(font.pointSizeF() * scale);
    smaller.setLetterSpacing(font.letterSpacingType(), font.letterSpacing() * scale);
    return smaller;
}

} // namespace

FittedText fitText(const QString& text, const QFont& font, double width, double minimumScale,
                   double leading) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural + leading <= width || natural <= 0)
        return {text, font, 1, natural};
    // Advances do not scale exactly with the size (hinting, whole-pixel sizes), so a text that
    // misses at the proportional scale steps down further before it is cut.
    const double smallest = std::min(minimumScale, 1.0);
    // With width 90, natural 100 and leading 20 the first try is 90 / 120 = 0.75, or 0.8 if that
    // is the minimum.
    double scale = std::clamp(width / (natural + leading), smallest, 1.0);
    QFont smaller = scaled(font, scale);
    while (QFontMetricsF(smaller).horizontalAdvance(text) + leading * scale > width &&
           scale > smallest) {
        // The max makes the last step land exactly on the minimum, which ends the loop.
        scale = std::max(smallest, scale - 0.02);
        smaller = scaled(font, scale);
    }
    const QFontMetricsF metrics(smaller);
    const double room = width - leading * scale;
    const double fitted = metrics.horizontalAdvance(text);
    if (fitted <= room)
        return {text, smaller, scale, fitted};
    // The room is negative when the scaled leading alone exceeds the width.
    const QString elided = metrics.elidedText(text, Qt::ElideRight, std::max(room, 0.0));
    return {elided, smaller, scale, metrics.horizontalAdvance(elided)};
}
