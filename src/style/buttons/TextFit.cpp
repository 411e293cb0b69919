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

FittedText fitText(const QString& text, const QFont& font, double width, double minimumScale) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return {text, font, 1, natural};
    // Advances do not scale exactly with the size (hinting, whole-pixel sizes), so a text that
    // misses at the proportional scale steps down further before it is cut.
    const double smallest = std::min(minimumScale, 1.0);
    double scale = std::clamp(width / natural, smallest, 1.0);
    QFont smaller = scaled(font, scale);
    while (QFontMetricsF(smaller).horizontalAdvance(text) > width && scale > smallest) {
        scale = std::max(smallest, scale - 0.02);
        smaller = scaled(font, scale);
    }
    const QFontMetricsF metrics(smaller);
    const double fitted = metrics.horizontalAdvance(text);
    if (fitted <= width)
        return {text, smaller, scale, fitted};
    const QString elided = metrics.elidedText(text, Qt::ElideRight, std::max(width, 0.0));
    return {elided, smaller, scale, metrics.horizontalAdvance(elided)};
}
