#include "core/brand/BrandNumberText.h"

#include <cmath>

// The size limit keeps the integer cast within range; a value such as 13.999 gives "14.00" here
// but "14" through `rounded`.
QString BrandNumberText::svg(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', 2);
}

QString BrandNumberText::rounded(double value) {
    return svg(std::round(value * 100) / 100);
}
