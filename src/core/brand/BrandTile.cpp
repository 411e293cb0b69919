/*
 * Computes the tile's square and its superellipse outline, traced by angle around the centre of
 * the bounds and scaled separately by half the width and half the height.
 */
#include "core/brand/BrandTile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QRectF BrandTile::rect(double side) {
    const double tile = side * artRatio;
    const double origin = (side - tile) / 2;
    return {origin, origin, tile, tile};
}

QPainterPath BrandTile::path(const QRectF& bounds, double exponent, int steps) {
    const int n = std::max(steps, 1);
    const double a = bounds.width() / 2;
    const double b = bounds.height() / 2;
    // Exponent 5 gives a power of 0.4: at 45 degrees the cosine 0.707 becomes 0.871, which pushes
    // the point out towards the corner. Exponent 2 would give a plain ellipse.
    const double e = 2 / exponent;
    // A sign of 0 counts as positive; the power is 0 there anyway.
    auto signedPower = [e](double v) { return std::copysign(std::pow(std::abs(v), e), v); };
    auto point = [&](int k) {
        const double theta = 2 * std::numbers::pi * (k % n) / n; // the last point is the first
        return QPointF(bounds.center().x() + a * signedPower(std::cos(theta)),
                       bounds.center().y() + b * signedPower(std::sin(theta)));
    };
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.moveTo(point(0));
    for (int k = 1; k <= n; ++k)
        outline.lineTo(point(k));
    outline.closeSubpath();
    return outline;
}
