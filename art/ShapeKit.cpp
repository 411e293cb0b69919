/*
 * Works in two halves: geometry functions return paths or points in frame pixels, and painting
 * functions lay colour, shading or ink through the caller's QPainter. No state is kept here
 * between calls, and painters that change pen, brush, clip or transform restore them before
 * returning. Later paint covers earlier paint, so `shade` belongs after `fill` and before
 * `outline`. The points from `cubicPoints` can serve as the centre line of `taperedTube`, which
 * offsets them to both sides and closes the ends with caps.
 */
#include "ShapeKit.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace ShapeKit {

namespace {

// The direction from `a` to `b` turned by a quarter: (1, 0) gives (0, 1). Coincident points have
// no direction, so they get a fixed normal instead of a division by zero.
QPointF unitNormal(QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0.0) {
        return {0.0, -1.0};
    }
    return {-d.y() / length, d.x() / length};
}

// Half a circle from `from` around `centre`, turning through `forward`; appended without its
// first point.
void appendCap(QPainterPath& path, QPointF centre, QPointF from, QPointF forward, double radius) {
    const double start = std::atan2(from.y(), from.x());
    const double ahead = std::atan2(forward.y(), forward.x());
    double sweep = ahead - start;
    // Wraps the difference into -180° to 180° so its sign names the shorter way to `forward`. For
    // the start cap of a tube running right, `from` points to -90° and `forward` to 180°: 270°
    // becomes -90°, and the cap bulges backwards, not into the tube.
    while (sweep > std::numbers::pi) {
        sweep -= 2 * std::numbers::pi;
    }
    while (sweep < -std::numbers::pi) {
        sweep += 2 * std::numbers::pi;
    }
    // Just the sign of the sweep is used; the arc itself is always a full half turn, ending
    // opposite `from`, where the tube's other side begins.
    const double direction = sweep >= 0 ? 1.0 : -1.0;
    constexpr int steps = 14;
    for (int i = 1; i <= steps; ++i) {
        const double angle = start + direction * std::numbers::pi * i / steps;
        path.lineTo(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
}

} // namespace

QPainterPath superEllipse(QPointF centre, double rx, double ry, double exponent) {
    constexpr int steps = 180;
    QPainterPath path;
    // Steps of 2°; the last one stops short of the full turn because closing the path joins it to
    // the first point.
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // The power is taken of the magnitude and the sign put back, since a negative base with a
        // fractional power gives NaN. With exponent 4, 45° gives x = 0.84 rx instead of the
        // ellipse's 0.71 rx, which pushes the corners out.
        const double x = rx * std::copysign(std::pow(std::abs(c), 2.0 / exponent), c);
        const double y = ry * std::copysign(std::pow(std::abs(s), 2.0 / exponent), s);
        if (i == 0) {
            path.moveTo(centre + QPointF(x, y));
        } else {
            path.lineTo(centre + QPointF(x, y));
        }
    }
    path.closeSubpath();
    return path;
}

// Weighs the four points by the Bernstein polynomials; at t = 0.5 they count 1/8, 3/8, 3/8 and
// 1/8. `steps` must be at least 1, as it divides, and the points are even in t, not in distance.
QList<QPointF> cubicPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int steps) {
    QList<QPointF> points;
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double u = 1.0 - t;
        points.append(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                      p3 * (t * t * t));
    }
    return points;
}

QPainterPath taperedTube(const QList<QPointF>& centre, double startWidth, double endWidth) {
    QPainterPath path;
    const qsizetype count = centre.size();
    if (count < 2) {
        return path;
    }
    QList<QPointF> left;
    QList<QPointF> right;
    QList<double> radii;
    for (qsizetype i = 0; i < count; ++i) {
        // Inner points take their normal from the chord between both neighbours, which smooths the
        // sides through a bend. The ends have one neighbour, so the index is clamped to the point
        // itself.
        const QPointF before = centre[std::max<qsizetype>(i - 1, 0)];
        const QPointF after = centre[std::min<qsizetype>(i + 1, count - 1)];
        const QPointF normal = unitNormal(before, after);
        const double radius = mix(startWidth, endWidth, double(i) / double(count - 1)) / 2;
        radii.append(radius);
        left.append(centre[i] + normal * radius);
        right.append(centre[i] - normal * radius);
    }
    path.moveTo(left.first());
    for (qsizetype i = 1; i < count; ++i) {
        path.lineTo(left[i]);
    }
    // The outline runs down the left side, round the end, back up the right side and round the
    // start. Each cap has to start from the side just finished, or the path would cross the tube.
    const QPointF endForward = centre[count - 1] - centre[count - 2];
    appendCap(path, centre.last(), left.last() - centre.last(), endForward, radii.last());
    for (qsizetype i = count - 1; i >= 0; --i) {
        path.lineTo(right[i]);
    }
    const QPointF startBackward = centre[0] - centre[1];
    appendCap(path, centre.first(), right.first() - centre.first(), startBackward, radii.first());
    path.closeSubpath();
    // Has to precede `simplified`, which reads the fill rule: where a tight bend makes the tube
    // overlap itself, the default odd-even rule could leave a hole.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

QPainterPath band(QPointF centre, double angleDegrees, double length, double width) {
    QPainterPath strip;
    // Under half of the shorter side, so the ends keep a short straight piece: a 40 by 10 strip
    // gets corners of 4.5 and 1 pixel of straight edge.
    const double corner = std::min(length, width) * 0.45;
    strip.addRoundedRect(QRectF(-length / 2, -width / 2, length, width), corner, corner);
    // QTransform applies the last added step first: the strip turns about its own middle at the
    // origin, then moves to `centre`.
    return QTransform::fromTranslate(centre.x(), centre.y()).rotate(angleDegrees).map(strip);
}

QPainterPath heart(QPointF centre, double size) {
    const double s = size / 2;
    QPainterPath path;
    const QPointF bottom = centre + QPointF(0, s * 0.85);
    path.moveTo(bottom);
    // Two curves climb the left side to the dip, and the next two repeat them with x negated in
    // reverse order, so a change on one side needs its mirror on the other.
    path.cubicTo(centre + QPointF(-s * 0.55, s * 0.45), centre + QPointF(-s * 1.1, -s * 0.1),
                 centre + QPointF(-s * 0.95, -s * 0.5));
    path.cubicTo(centre + QPointF(-s * 0.8, -s * 1.0), centre + QPointF(-s * 0.15, -s * 1.0),
                 centre + QPointF(0, -s * 0.45));
    path.cubicTo(centre + QPointF(s * 0.15, -s * 1.0), centre + QPointF(s * 0.8, -s * 1.0),
                 centre + QPointF(s * 0.95, -s * 0.5));
    path.cubicTo(centre + QPointF(s * 1.1, -s * 0.1), centre + QPointF(s * 0.55, s * 0.45), bottom);
    path.closeSubpath();
    return path;
}

QPainterPath star(QPointF centre, double outerRadius, double innerRadius, double rotationDegrees) {
    QPainterPath path;
    const double rotation = rotationDegrees * std::numbers::pi / 180.0;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36° apart, alternating between the radii. The quarter turn back puts the
        // first outer point straight up, as y grows downwards.
        const double angle = rotation - std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? outerRadius : innerRadius;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void fill(QPainter& painter, const QPainterPath& shape, const QColor& colour) {
    painter.fillPath(shape, colour);
}

void shade(QPainter& painter, const QPainterPath& shape, const QColor& shadowTint,
           double strength) {
    const QRectF box = shape.boundingRect();
    const double radius = std::max(box.width(), box.height()) * 0.78;
    const QPointF light(box.left() + box.width() * 0.36, box.top() + box.height() * 0.26);
    QRadialGradient gradient(light, radius);
    auto tinted = [&](const QColor& colour, double alpha) {
        QColor c = colour;
        c.setAlphaF(float(std::clamp(alpha * strength, 0.0, 1.0)));
        return c;
    };
    // For a 100 by 100 box the radius is 78: the highlight is gone 25 pixels from the light, the
    // shadow starts at 48, and the flat colour shows unchanged between. Each colour fades to its
    // own transparent version, so no other hue creeps in.
    gradient.setColorAt(0.0, tinted(QColor(255, 255, 255), 0.42));
    gradient.setColorAt(0.32, tinted(QColor(255, 255, 255), 0.0));
    gradient.setColorAt(0.62, tinted(shadowTint, 0.0));
    gradient.setColorAt(1.0, tinted(shadowTint, 0.42));
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, gradient);
    painter.restore();
}

void outline(QPainter& painter, const QPainterPath& shape, const QColor& ink, double width) {
    painter.save();
    QPen pen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // Without this, `drawPath` would also fill the shape with whatever brush the painter holds.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void line(QPainter& painter, const QPainterPath& path, const QColor& ink, double width) {
    outline(painter, path, ink, width);
}

void softSpot(QPainter& painter, QPointF centre, double rx, double ry, const QColor& colour) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    painter.save();
    painter.translate(centre);
    // Squashes a circle of radius `rx` together with its gradient, so the fade follows the
    // ellipse; rx 20 and ry 5 scale y by 0.25. The check above keeps the divisor from being zero.
    painter.scale(1.0, ry / rx);
    QRadialGradient gradient(QPointF(0, 0), rx);
    QColor edge = colour;
    edge.setAlpha(0);
    QColor middle = colour;
    middle.setAlphaF(colour.alphaF() * 0.55f);
    gradient.setColorAt(0.0, colour);
    gradient.setColorAt(0.55, middle);
    gradient.setColorAt(1.0, edge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(0, 0), rx, rx);
    painter.restore();
}

void outlinedStroke(QPainter& painter, const QPainterPath& path, double coreWidth, double rimWidth,
                    const QColor& core, const QColor& ink) {
    QPainterPathStroker outer;
    // A stroker's width spans both sides of the path, so the rim counts twice: core 6 and rim 2
    // give 10.
    outer.setWidth(coreWidth + 2 * rimWidth);
    outer.setCapStyle(Qt::RoundCap);
    outer.setJoinStyle(Qt::RoundJoin);
    QPainterPathStroker inner;
    inner.setWidth(coreWidth);
    inner.setCapStyle(Qt::RoundCap);
    inner.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outerShape = outer.createStroke(path).simplified();
    const QPainterPath innerShape = inner.createStroke(path).simplified();
    // The core is cut out of the rim, so with a translucent painter no ink shows through the light
    // core.
    painter.fillPath(outerShape.subtracted(innerShape), ink);
    painter.fillPath(innerShape, core);
}

} // namespace ShapeKit
