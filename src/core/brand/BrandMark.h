#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>
#include <variant>

// The product's mark: one open, wavy stroke of five path segments, defined in mark units in a
// space whose y axis points down. It is always stroked, never filled.
namespace BrandMark {

struct Move {
    QPointF to;
};

struct Quad {
    QPointF to;
    QPointF control;
};

using Segment = std::variant<Move, Quad>;

inline constexpr std::array<Segment, 5> segments{
    Move{{18, 10}},           Quad{{28, 40}, {23, 27}}, Quad{{50, 40}, {39, 62}},
    Quad{{72, 40}, {61, 62}}, Quad{{82, 10}, {77, 27}},
};

// The tight bounds of the stroke's centre line, curves included, control points excluded: the
// two middle curves dip to y 51.
inline constexpr QRectF centreLineBounds{18, 10, 64, 41};

// How heavily the mark is drawn: the smaller the rendition, the heavier the stroke in mark
// units.
enum class Tier {
    glyph, // the tray's template image
    mark,  // the mark on application icons 32 pixels wide or less
    icon,  // the mark on larger application icons
};

inline constexpr std::array<Tier, 3> allTiers{Tier::glyph, Tier::mark, Tier::icon};

QString toRaw(Tier tier);
std::optional<Tier> tierFromRaw(const QString& raw);

// In mark units: 9, 8.2 and 7.4.
double strokeWidth(Tier tier);
// The fraction of the target rectangle left free on each side: 0.04, 0.04 and 0.
double padding(Tier tier);

// The segments as a new, open path.
QPainterPath path();

// The centre line's bounds grown on every side by half the tier's stroke width.
QRectF inkBounds(Tier tier);

// Places the ink bounds, aspect-fitted and centred, inside `target` shrunk by the tier's
// padding: a mark point (x, y) lands at (tx + s·(x − minX), ty + s·(y − minY)).
QTransform fitTransform(Tier tier, const QRectF& target);

// The segments as SVG path data: "M18 10 Q23 27 28 40 ...".
QString svgPathData();

} // namespace BrandMark
