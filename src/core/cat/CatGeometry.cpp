/*
 * Builds the cat's outlines and answers whether a point touches them in a given pose. The constant
 * parts are stored unposed, and one helper pairs each with its transform from the pose; both the
 * silhouette and the point test go through that list, so they cover the same parts. The front leg
 * is the exception: it depends on two transforms at once, so it is rebuilt for each pose and
 * handled separately after the list.
 */
#include "core/cat/CatGeometry.h"

#include <QRectF>
#include <QTransform>

#include <array>
#include <cmath>

namespace {

QPainterPath ellipse(double x, double y, double width, double height) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QRectF(x, y, width, height));
    return path;
}

// Two curves meet at the tip, and closing the path draws the straight base from `end` back to
// `start`.
QPainterPath ear(QPointF start, QPointF control1, QPointF tip, QPointF control2, QPointF end) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(start);
    path.quadTo(control1, tip);
    path.quadTo(control2, end);
    path.closeSubpath();
    return path;
}

QPainterPath makeTail() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(441, 207);
    path.cubicTo(QPointF(549, 256), QPointF(575, 165), QPointF(506, 160));
    path.cubicTo(QPointF(466, 163), QPointF(462, 184), QPointF(489, 200));
    // This curve ends on the starting point, so closing the path adds no further edge.
    path.cubicTo(QPointF(512, 218), QPointF(459, 238), QPointF(441, 207));
    path.closeSubpath();
    return path;
}

// One constant outline under the transform the pose gives its part.
struct PlacedOutline {
    // Points at one of the function-local static paths, which outlive every placed outline, so
    // nothing is owned or copied here.
    const QPainterPath* outline;
    QTransform transform;
};

// A part added here reaches both the silhouette and the point test. The head and body transforms
// are computed once, as several parts share them.
std::array<PlacedOutline, 8> placedOutlines(const CatPose& pose) {
    const QTransform headTransform = pose.headTransform();
    const QTransform bodyTransform = pose.bodyTransform();
    return {{
        {&CatGeometry::body(), bodyTransform},
        {&CatGeometry::belly(), bodyTransform},
        {&CatGeometry::head(), headTransform},
        {&CatGeometry::leftEar(), headTransform},
        {&CatGeometry::rightEar(), headTransform},
        {&CatGeometry::tail(), pose.tailTransform()},
        {&CatGeometry::frontPaw(), pose.frontPawTransform()},
        {&CatGeometry::backPaw(), pose.backPawTransform()},
    }};
}

bool placedOutlineContains(const PlacedOutline& placed, QPointF point) {
    // Taking the point into the outline's own space is equivalent for these affine transforms and
    // avoids building a transformed copy of the path per test. A transform without an inverse
    // (a body squashed to zero height) leaves an outline with no area.
    bool invertible = false;
    const QTransform inverse = placed.transform.inverted(&invertible);
    return invertible && placed.outline->contains(inverse.map(point));
}

} // namespace

namespace CatGeometry {

const QPainterPath& body() {
    static const QPainterPath path = ellipse(205, 112, 303, 164);
    return path;
}

const QPainterPath& belly() {
    // The lower edge lies at y 277, one unit below the body's 276.
    static const QPainterPath path = ellipse(225, 206, 246, 71);
    return path;
}

const QPainterPath& head() {
    static const QPainterPath path = ellipse(101, 156, 148, 116);
    return path;
}

const QPainterPath& frontPaw() {
    static const QPainterPath path = ellipse(170, 255, 78, 26);
    return path;
}

const QPainterPath& backPaw() {
    static const QPainterPath path = ellipse(350, 248, 93, 30);
    return path;
}

const QPainterPath& leftEar() {
    static const QPainterPath path =
        ear({115, 181}, {112, 139}, {127, 112}, {158, 125}, {167, 167});
    return path;
}

const QPainterPath& rightEar() {
    static const QPainterPath path =
        ear({185, 164}, {214, 118}, {231, 115}, {244, 147}, {237, 184});
    return path;
}

const QPainterPath& tail() {
    static const QPainterPath path = makeTail();
    return path;
}

// The upper corners follow the body and the lower ones follow the paw, so the leg stays joined to
// both when they move apart.
QPainterPath frontLeg(const CatPose& pose) {
    const QTransform body = pose.bodyTransform();
    const QTransform paw = pose.frontPawTransform();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(body.map(QPointF(220, 240)));
    path.lineTo(body.map(QPointF(232, 267)));
    path.quadTo(QPointF(221, 276), paw.map(QPointF(192, 273)));
    path.lineTo(paw.map(QPointF(228, 259)));
    // The control point moves left by half the reach, so a `pawReach` of 20 takes its x from 207
    // to 197. The curve returns to the first point, which closes the leg at the body.
    path.quadTo(QPointF(207 - 0.5 * pose.pawReach, 249), body.map(QPointF(220, 240)));
    path.closeSubpath();
    return path;
}

QPainterPath silhouette(const CatPose& pose) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Mapping returns a transformed copy, so the shared outline stays unposed.
    for (const PlacedOutline& placed : placedOutlines(pose))
        path.addPath(placed.transform.map(*placed.outline));
    path.addPath(frontLeg(pose));
    return path;
}

bool contains(QPointF point, const CatPose& pose) {
    // Infinite or NaN coordinates count as a miss before any geometry is computed.
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    for (const PlacedOutline& placed : placedOutlines(pose)) {
        if (placedOutlineContains(placed, point))
            return true;
    }
    // The leg is already in art space, so the point needs no inverse mapping. Testing it last
    // means its path is built only when the other parts miss.
    return frontLeg(pose).contains(point);
}

} // namespace CatGeometry
