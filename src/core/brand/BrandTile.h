#pragma once

#include <QPainterPath>
#include <QRectF>

// The application icon's pale superellipse tile.
namespace BrandTile {

// The design size of the icon in pixels, and the tile's share of it: 100 of 1024 stay free on
// each side.
inline constexpr double canvas = 1024;
inline constexpr double artRatio = 0.8046875;

// The centred square tile area of a square canvas of side `side`.
QRectF rect(double side);

// The closed superellipse |x/a|^n + |y/b|^n = 1 inscribed in `bounds`, as `steps` (at least 1)
// straight lines.
QPainterPath path(const QRectF& bounds, double exponent, int steps);

} // namespace BrandTile
