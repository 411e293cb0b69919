#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// Small drawing vocabulary shared by every figure: rounded silhouettes, tapered tubes for tails
// and sleeves, soft shading and outlines. All sizes are in frame pixels.
namespace ShapeKit {

// A rounded "mochi" outline: |x/rx|^n + |y/ry|^n = 1. n = 2 is an ellipse; a little more gives
// the chubby, squarer cheeks that read as a cat head.
QPainterPath superEllipse(QPointF centre, double rx, double ry, double exponent);

// Points along a cubic Bezier curve, both ends included.
QList<QPointF> cubicPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int steps);

// A closed tube around a centre line whose width goes from `startWidth` to `endWidth`, with
// round ends: tails, sleeves and legs.
QPainterPath taperedTube(const QList<QPointF>& centre, double startWidth, double endWidth);

// A strip `length` long and `width` across with rounded corners, centred on `centre` and turned
// by `angleDegrees`: cuffs and hems.
QPainterPath band(QPointF centre, double angleDegrees, double length, double width);

// A heart whose point is at the bottom, `size` wide.
QPainterPath heart(QPointF centre, double size);

// A five-pointed star with softened points.
QPainterPath star(QPointF centre, double outerRadius, double innerRadius, double rotationDegrees);

// Fills a shape with its flat colour.
void fill(QPainter& painter, const QPainterPath& shape, const QColor& colour);

// Soft volume over whatever was painted inside `shape`: a light spot towards the top left fading
// into a tinted shadow at the bottom right. `strength` 1 is the usual amount.
void shade(QPainter& painter, const QPainterPath& shape, const QColor& shadowTint,
           double strength = 1.0);

// The outline of a shape, drawn with round joins so corners never spike.
void outline(QPainter& painter, const QPainterPath& shape, const QColor& ink, double width);

// An open line (whiskers, closed eyes, inner contours) with round caps.
void line(QPainter& painter, const QPainterPath& path, const QColor& ink, double width);

// A soft round blot that fades to nothing at its edge (blush, glows, contact shadows).
void softSpot(QPainter& painter, QPointF centre, double rx, double ry, const QColor& colour);

// A letter-like outlined stroke: `path` drawn as a light core with an ink rim, without the two
// overlapping so it can fade cleanly.
void outlinedStroke(QPainter& painter, const QPainterPath& path, double coreWidth, double rimWidth,
                    const QColor& core, const QColor& ink);

// Linear interpolation helpers used by the poses.
inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
inline QPointF mix(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}

} // namespace ShapeKit
