#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <vector>

// The outlines of the paper kit. Each is a pure function of its parameters and the rectangle.

// A rectangle with hand-torn edges: every edge point is moved by the next jitter × roughness
// (points), so the noise reaches half the roughness inside and outside the rectangle.
struct TornPaperShape {
    std::uint64_t seed = 0;
    double roughness = 0;

    // Edge points per side: (w + h) / 22 truncated, at least 10 (and at most `maxSegments`, so
    // a huge rectangle cannot ask for unbounded memory).
    static int segments(const QRectF& rect);
    static constexpr int maxSegments = 4096;

    // The 4n + 1 outline points: the top edge left to right (n + 1 points), the right edge
    // downwards, the bottom edge leftwards and the left edge upwards (n each). The bottom-right
    // corner carries two points, one jittered sideways and one downwards. None for a rectangle
    // with a non-finite side.
    std::vector<QPointF> points(const QRectF& rect) const;

    // The closed outline through the points (a zero-length step is not kept in a path).
    QPainterPath path(const QRectF& rect) const;
};

// A strip with a V cut of depth `notch` into each short end.
struct RibbonShape {
    double notch = 0;

    QPainterPath path(const QRectF& rect) const;
};

// The wobbly horizontal line of a grease-pencil rule across a w × h frame (origin top-left).
namespace GreaseRulePath {

// w / 16 truncated, at least 6 (and at most TornPaperShape::maxSegments).
int segments(double width);

// The open path: its first point within 0.1 × h of the middle, the others within 0.17 × h.
QPainterPath path(QSizeF size, std::uint64_t seed);

} // namespace GreaseRulePath
