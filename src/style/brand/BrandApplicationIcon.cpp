/*
 * Makes an icon that paints itself on demand and lists the sizes it offers.
 */
#include "style/brand/BrandApplicationIcon.h"

#include "core/brand/BrandGraphics.h"
#include "style/brand/DrawnIconEngine.h"

#include <algorithm>

QIcon BrandApplicationIcon::make(int pixels) {
    const int side = std::max(1, pixels);
    QList<QSize> sizes;
    for (const int each : {16, 24, 32, 48, 64, 128, 256, 512}) {
        if (each <= side)
            sizes.append(QSize(each, each));
    }
    // For 100 the loop keeps 16 to 64 and 100 is added; for 48 the list already ends in 48.
    if (sizes.isEmpty() || sizes.last().width() != side)
        sizes.append(QSize(side, side));
    return QIcon(new DrawnIconEngine(
        [](QPainter& painter, QSizeF size) { BrandGraphics::appIcon(painter, size); }, side,
        sizes));
}
