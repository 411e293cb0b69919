/*
 * Draws the figure as a stack of vector pieces whose sizes come from the style and whose movement
 * comes from the pose. The constructor turns the pose into two transforms, one that stretches the
 * body and one that places the head, and the piece methods build their shapes on these. paint()
 * stacks the solid pieces from back to front, so its call order decides what hides what.
 * paintAccents() is a separate pass that shares the same transforms. Positive y points down and
 * the ground is y = 0, so upward offsets are negative.
 */
#include "FigurePainter.h"

#include "ShapeKit.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using namespace ShapeKit;

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

QPointF polar(QPointF centre, double radius, double angleDegrees) {
    return centre +
           QPointF(std::cos(angleDegrees * degrees), std::sin(angleDegrees * degrees)) * radius;
}

// A stable pseudo-random number in [0, 1) for a grid cell, so printed patterns never move
// between runs or between frames.
double cellNoise(int i, int j, int salt) {
    // Unsigned arithmetic wraps, so negative cell indices are as valid as positive ones. The low
    // 24 bits of the mixed value are divided by 2^24, which keeps the result below 1. A different
    // salt gives the same cell another value, which lets one cell draw several numbers.
    std::uint32_t h = std::uint32_t(i) * 374761393u + std::uint32_t(j) * 668265263u +
                      std::uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xffffffu) / double(0x1000000);
}

// 0 before `start`, 1 after `end`, smooth in between.
double ramp(double value, double start, double end) {
    // `end` must differ from `start`, since their difference is the divisor. A quarter of the way
    // along gives 0.0625 * 2.5, about 0.16, and halfway gives exactly 0.5.
    const double t = std::clamp((value - start) / (end - start), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Pattern space whose x axis runs from `from` to `to`, so stripes ring a sleeve or a leg.
QTransform alongLine(QPointF from, QPointF to) {
    const QPointF d = to - from;
    // rotate() on an existing transform acts before it, so a pattern point is turned first and
    // then moved, and the pattern's origin lands on `from`.
    return QTransform::fromTranslate(from.x(), from.y()).rotate(std::atan2(d.y(), d.x()) / degrees);
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

} // namespace

// Style and pose are kept by reference, so both must outlive this object. The two transforms are
// worked out once here: a pose changed afterwards would move the parts that read it directly but
// leave the body and head where they were.
FigurePainter::FigurePainter(QPainter& painter, const FigureStyle& style, const FigurePose& pose)
    : p(painter)
    , s(style)
    , pose(pose) {
    // A breath of 1 makes the body 2.8% taller and 0.84% narrower. The vertical scale is about y =
    // 0, so the underside stays on the ground while the back rises.
    const double rise = 0.028 * pose.breath;
    // Products of QTransform apply left to right: move to the body's middle, scale, move back.
    breathing = QTransform::fromTranslate(-s.bodyCentre.x(), 0) *
                QTransform::fromScale(1.0 - 0.3 * rise, 1.0 + rise) *
                QTransform::fromTranslate(s.bodyCentre.x(), 0);

    // Both lift and breath carry the head upwards, the breath by 3% of the body's half height, so
    // the head rides on the chest instead of sinking into it.
    const QPointF headAt =
        s.headCentre + QPointF(0, -pose.headLift * s.headLiftRange - pose.breath * s.bodyRy * 0.03);
    // Tilt is applied before the move, so the head turns about its own centre and not about the
    // figure's origin.
    head = QTransform().rotate(pose.headTilt) * QTransform::fromTranslate(headAt.x(), headAt.y());
}

// The front legs come before the head so that it rests on them, the ears come before it so that
// the skull covers their roots, and the cap and face go on top. The tail changes place halfway
// through its lift: raised it is behind the body, curled it lies over the body and hind leg but
// under the front legs. paintTail() tests the same 0.5, so the two must change together.
void FigurePainter::paint() {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool tailBehind = pose.tailLift >= 0.5;
    if (tailBehind) {
        paintTail();
    }
    paintBody();
    paintHindLeg();
    if (!tailBehind) {
        paintTail();
    }
    paintFrontLegs();
    paintEars();
    paintHead();
    paintCap();
    paintFace();
    p.restore();
}

// Each effect after the whiskers checks its own pose value and returns at once when it is off, so
// this can be called for any pose.
void FigurePainter::paintAccents() {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    paintWhiskers();
    paintSnore();
    paintHearts();
    paintStartle();
    paintSparkles();
    p.restore();
}

// --- pieces -------------------------------------------------------------------------------------

void FigurePainter::paintFabric(const QPainterPath& shape, const QTransform& patternSpace) {
    p.save();
    // The clip is set before the pattern transform goes on, because `shape` is in the painter's
    // present space. Intersecting keeps a clip the caller already has.
    p.setClipPath(shape, Qt::IntersectClip);
    const QTransform toPattern = patternSpace.inverted();
    // The shape is carried back into pattern space to find how far the print must run there. The
    // margin of 20 units on each side covers marks that reach in from just outside the box.
    const QRectF box = toPattern.map(shape).boundingRect().adjusted(-20, -20, 20, 20);
    p.setTransform(patternSpace, true);
    p.setPen(Qt::NoPen);
    if (s.fabric == Fabric::Stripes) {
        const double pitch = s.bodyRx * 0.19;
        const double wide = pitch * 0.42;
        const double thin = pitch * 0.08;
        // Starting on a whole multiple of the pitch ties the stripes to the pattern's origin and
        // not to the shape's edge, so they don't slide when the shape changes. With a pitch of 10
        // and a left edge of -23, the first stripe is at -30.
        const double first = std::floor(box.left() / pitch) * pitch;
        for (double x = first; x < box.right(); x += pitch) {
            p.fillRect(QRectF(x, box.top(), wide, box.height()), s.clothPattern);
            // The thin stripe sits midway between two wide ones: the wide one ends at 0.42 of the
            // pitch, the thin one runs from 0.67 to 0.75, and 0.25 stays bare on either side.
            p.fillRect(QRectF(x + wide + (pitch - wide - thin) / 2, box.top(), thin, box.height()),
                       s.clothPatternSmall);
        }
    } else {
        const double pitch = s.bodyRx * 0.36;
        // One extra cell all round, because the shifts below can push a star or its dots out of
        // their own cell and into the shape.
        const int i0 = int(std::floor(box.left() / pitch)) - 1;
        const int i1 = int(std::ceil(box.right() / pitch)) + 1;
        const int j0 = int(std::floor(box.top() / pitch)) - 1;
        const int j1 = int(std::ceil(box.bottom() / pitch)) + 1;
        for (int i = i0; i <= i1; ++i) {
            for (int j = j0; j <= j1; ++j) {
                // Odd columns drop by half a cell so the stars don't line up in rows. The
                // remainder is -1 for negative odd columns, so comparing with 0 works on both
                // sides of the origin.
                const double offset = (i % 2 == 0) ? 0.0 : pitch / 2;
                // The star's centre stays between 0.2 and 0.8 of the cell before the column
                // offset, which keeps neighbours apart while hiding the grid. Each property has
                // its own salt; sharing one would tie, say, size to position.
                const QPointF at((i + 0.2 + 0.6 * cellNoise(i, j, 1)) * pitch,
                                 (j + 0.2 + 0.6 * cellNoise(i, j, 2)) * pitch + offset);
                const double radius = pitch * (0.16 + 0.07 * cellNoise(i, j, 3));
                p.fillPath(star(at, radius, radius * 0.46, 40 * cellNoise(i, j, 4) - 20),
                           s.clothPattern);
                const QPointF dot =
                    at + QPointF(pitch * 0.48, pitch * (0.3 - 0.2 * cellNoise(i, j, 5)));
                p.setBrush(s.clothPatternSmall);
                p.drawEllipse(dot, pitch * 0.045, pitch * 0.045);
                const QPointF speck = at + QPointF(-pitch * 0.3, pitch * 0.5);
                p.drawEllipse(speck, pitch * 0.03, pitch * 0.03);
            }
        }
    }
    p.restore();
}

// The shading goes over the print so that the pattern darkens with the cloth, and the outline goes
// last to cover the edges of everything beneath it.
void FigurePainter::paintClothPiece(const QPainterPath& shape, const QTransform& patternSpace) {
    fill(p, shape, s.cloth);
    paintFabric(shape, patternSpace);
    shade(p, shape, s.clothShadow, 0.9);
    outline(p, shape, s.ink, s.line);
}

void FigurePainter::paintFurPiece(const QPainterPath& shape, double shading) {
    fill(p, shape, s.fur);
    shade(p, shape, s.shadowTint, shading);
    outline(p, shape, s.ink, s.line);
}

void FigurePainter::paintTrimPiece(const QPainterPath& shape) {
    fill(p, shape, s.trim);
    shade(p, shape, s.clothShadow, 0.5);
    outline(p, shape, s.ink, s.line * 0.85);
}

// --- body ---------------------------------------------------------------------------------------

QPainterPath FigurePainter::bodyPath() const {
    // A soft loaf with the round hind leg rising at its back.
    QPainterPath haunch;
    haunch.addEllipse(s.haunchCentre, s.haunchRadius, s.haunchRadius);
    // The two shapes are joined before the breathing transform, so the haunch and the trunk
    // stretch as one. paintTail() cuts the tail against this same path, which keeps its edge
    // matched to the painted body at every breath.
    return breathing.map(superEllipse(s.bodyCentre, s.bodyRx, s.bodyRy, 2.2).united(haunch));
}

void FigurePainter::paintBody() {
    const QPainterPath body = bodyPath();
    fill(p, body, s.cloth);
    // The print takes the breathing transform too, so it stretches with the chest; otherwise the
    // body would seem to slide beneath its own pattern.
    paintFabric(body, QTransform::fromTranslate(s.bodyCentre.x(), 0) * breathing);
    if (s.planetPatch) {
        paintPlanetPatch(
            breathing.map(s.haunchCentre + QPointF(s.haunchRadius * 0.1, -s.haunchRadius * 0.15)));
    }

    // The head and the curled tail press into the body: a soft contact shadow under each.
    p.save();
    p.setClipPath(body, Qt::IntersectClip);
    // The spot is fixed in head space and mapped out, so the shadow follows the head as it lifts
    // and tilts.
    const QPointF headFoot = head.map(QPointF(s.headRx * 0.55, s.headRy * 0.55));
    softSpot(p, headFoot, s.headRx * 0.75, s.headRy * 0.7, withAlpha(s.clothShadow, 0.35));
    p.restore();

    shade(p, body, s.clothShadow, 1.0);
    outline(p, body, s.ink, s.line);

    // The hind leg's contour and the hem of the pyjama top give the body its shape.
    const QPointF hc = breathing.map(s.haunchCentre);
    const double r = s.haunchRadius;
    QPainterPath thigh;
    // With y pointing down, 128 to 228 degrees runs from the lower left over the left side to the
    // upper left, which is the front edge of the haunch. The rest needs no line because the body's
    // outline already has it.
    thigh.moveTo(polar(hc, r * 0.94, 128));
    for (int a = 132; a <= 228; a += 4) {
        thigh.lineTo(polar(hc, r * 0.94, a));
    }
    p.save();
    p.setClipPath(body, Qt::IntersectClip);
    line(p, thigh, withAlpha(s.ink, 0.75), s.line * 0.7);

    // Hem: the top's edge with its piping, crossing the body in front of the hind leg.
    QPainterPath hem;
    // Both ends lie at 1.1 times the body's half height, beyond the ellipse, so the flat ends of
    // the band are cut off by the body's curve and never show as square corners.
    const QPointF top = breathing.map(s.bodyCentre + QPointF(-s.bodyRx * 0.12, -s.bodyRy * 1.1));
    const QPointF bottom = breathing.map(s.bodyCentre + QPointF(-s.bodyRx * 0.22, s.bodyRy * 1.1));
    hem.moveTo(top);
    hem.cubicTo(top + QPointF(-s.bodyRx * 0.1, s.bodyRy * 0.6),
                bottom + QPointF(s.bodyRx * 0.02, -s.bodyRy * 0.7), bottom);
    QPainterPathStroker band;
    band.setWidth(s.bodyRy * 0.14);
    band.setCapStyle(Qt::FlatCap);
    const QPainterPath hemBand = band.createStroke(hem).intersected(body);
    fill(p, hemBand, s.trim);
    shade(p, hemBand, s.clothShadow, 0.7);
    outline(p, hemBand, s.ink, s.line * 0.7);
    // Buttons down the placket.
    for (const double along : {0.3, 0.52}) {
        const QPointF at = hem.pointAtPercent(along);
        QPainterPath button;
        button.addEllipse(at, s.bodyRy * 0.075, s.bodyRy * 0.075);
        fill(p, button, s.trim);
        outline(p, button, s.ink, s.line * 0.6);
    }
    p.restore();
}

void FigurePainter::paintPlanetPatch(QPointF centre) {
    // A sewn-on ringed planet: the ring passes behind the ball at the top and in front of it at
    // the bottom.
    const double r = s.haunchRadius * 0.3;
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), r * 1.75, r * 0.55);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), r * 1.32, r * 0.3);
    // Turned first and then moved, so the ring tilts about the planet's centre. The ball is a
    // circle and needs only the position.
    const QTransform place =
        QTransform().rotate(-18) * QTransform::fromTranslate(centre.x(), centre.y());
    const QPainterPath band = place.map(ring.subtracted(hole));
    QPainterPath ball;
    ball.addEllipse(centre, r, r);
    QPainterPath front;
    // The lower half is cut in the ring's own space and then placed like the ring, so the cut
    // tilts with it. The rectangle reaches 2r each way, past the ring's 1.75r.
    front.addRect(QRectF(-r * 2, 0, r * 4, r * 2));
    // The whole ring is painted first, the ball over it, and then this front part once more, which
    // puts the ball between the two halves.
    const QPainterPath frontBand = band.intersected(place.map(front));

    fill(p, band, s.clothPattern);
    outline(p, band, s.ink, s.line * 0.6);
    fill(p, ball, s.trim);
    shade(p, ball, s.clothShadow, 0.8);
    outline(p, ball, s.ink, s.line * 0.7);
    fill(p, frontBand, s.clothPattern);
    outline(p, frontBand, s.ink, s.line * 0.6);
}

// Blends the curled and raised control points into one line that the outline, the rings and the
// tip shading all follow. Seven points make two cubic curves that share the fourth.
QList<QPointF> FigurePainter::tailCentre() const {
    const double lift = ramp(pose.tailLift, 0.0, 1.0);
    std::array<QPointF, 7> c;
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i] = mix(s.tailCurled[i], s.tailRaised[i], lift);
    }
    // The tip sways sideways along the curl, more towards the end.
    const double sway = pose.tailWave * s.tailWidth * 0.55;
    // Only the second curve's points move, so the root stays still. The rise uses the absolute
    // value, so the tip goes up whichever way it swings: a tailWave of 1 or -1 moves it 0.55 tail
    // widths sideways and 0.33 up.
    c[4] += QPointF(sway * 0.3, -std::abs(sway) * 0.15);
    c[5] += QPointF(sway * 0.7, -std::abs(sway) * 0.3);
    c[6] += QPointF(sway, -std::abs(sway) * 0.6);
    QList<QPointF> points = cubicPoints(c[0], c[1], c[2], c[3], 24);
    // The shared point c[3] would otherwise be in the list twice, once from each curve.
    points.removeLast();
    points.append(cubicPoints(c[3], c[4], c[5], c[6], 20));
    return points;
}

QPainterPath FigurePainter::tailPath() const {
    return taperedTube(tailCentre(), s.tailWidth, s.tailTipWidth);
}

void FigurePainter::paintTail() {
    QPainterPath tail = tailPath();
    if (pose.tailLift < 0.5) {
        // Curled round the front, the tail still grows from behind the body: hide its root.
        const QPainterPath body = bodyPath();
        const QRectF box = body.boundingRect();
        QPainterPath rear;
        // The cut takes in what lies behind the haunch's centre, except a strip 0.9 tail widths
        // high along the bottom, where the tail comes into view and sweeps forward. A raised tail
        // needs no cut, as the body is painted over its root.
        rear.addRect(QRectF(QPointF(s.haunchCentre.x(), box.top() - 1),
                            box.bottomRight() + QPointF(1, -s.tailWidth * 0.9)));
        tail = tail.subtracted(body.intersected(rear));
    }
    fill(p, tail, s.fur);
    const QList<QPointF> centre = tailCentre();
    p.save();
    p.setClipPath(tail, Qt::IntersectClip);
    // Rings along the tail, and a darker tip.
    const qsizetype n = centre.size();
    // Starting at 10 leaves the root plain, and stopping short of the end keeps i + 1 in range and
    // leaves room for the tip. The points on either side give the tail's direction; they must not
    // coincide, because their distance is a divisor below.
    for (qsizetype i = 10; i < n - 3; i += 8) {
        const QPointF a = centre[i - 1];
        const QPointF b = centre[i + 1];
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        const QPointF normal(-d.y() / length, d.x() / length);
        QPainterPath ring;
        // Each ring reaches a full tail width to both sides, more than the tail needs, and the
        // clip trims it to the tapering outline.
        ring.moveTo(centre[i] + normal * s.tailWidth);
        ring.lineTo(centre[i] - normal * s.tailWidth);
        p.setPen(QPen(s.furMarking, s.tailWidth * 0.26, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(ring);
    }
    softSpot(p, centre.last(), s.tailWidth * 1.1, s.tailWidth * 1.1,
             withAlpha(s.furMarking, s.tabbyMarkings ? 0.8 : 0.0));
    p.restore();
    shade(p, tail, s.shadowTint, 0.9);
    outline(p, tail, s.ink, s.line);
}

void FigurePainter::paintHindLeg() {
    // The hind foot peeks out under the round hind leg, toes forward, from the trouser hem.
    const QPointF hc = breathing.map(s.haunchCentre);
    const double r = s.haunchRadius;
    const double lift = 8 * pose.pawReach;
    // Only the haunch's x is used, so breathing never lifts the foot. At rest the centre is as far
    // above the ground as the foot is tall from its centre, so the foot just touches y = 0; a
    // pawReach of 1 moves it 8 units down.
    const QPointF toes(hc.x() - r * 0.3, -s.pawRy * 0.95 + lift);
    const QPointF hem = toes + QPointF(s.pawRx * 0.85, -s.pawRy * 0.35);
    // The trouser hem is painted before the foot so that the foot overlaps it.
    paintTrimPiece(band(hem, 78, s.pawRy * 2.1, s.pawRx * 0.5));
    QPainterPath foot;
    foot.addEllipse(toes, s.pawRx * 1.1, s.pawRy * 0.95);
    paintFurPiece(foot, 0.55);
    for (int t = 0; t < 2; ++t) {
        const double x = toes.x() - s.pawRx * (0.62 - 0.32 * t);
        QPainterPath toe;
        toe.moveTo(x, toes.y() + s.pawRy * 0.1);
        toe.lineTo(x + s.pawRx * 0.06, toes.y() + s.pawRy * 0.7);
        line(p, toe, s.ink, s.line * 0.55);
    }
}

void FigurePainter::paintFrontLegs() {
    const QPointF reach(-6 * pose.pawReach, 9 * pose.pawReach);
    // The far leg is painted first so that the near one covers it where they cross.
    for (const QPointF rest : {s.frontPawFar, s.frontPawNear}) {
        const QPointF paw = rest + reach;
        const QPointF wrist = paw + QPointF(s.pawRx * 0.75, -s.pawRy * 0.35);
        // The shoulder breathes while the paw keeps its place, so the sleeve between them flexes
        // and the paws don't slide.
        const QPointF shoulder = breathing.map(s.shoulder);
        // The elbow serves as both inner control points of the sleeve's curve, set a little below
        // the straight line so that the arm sags.
        const QPointF elbow = mix(shoulder, wrist, 0.5) + QPointF(s.pawRx * 0.3, s.pawRy * 0.4);
        const QPainterPath sleeve = taperedTube(cubicPoints(shoulder, elbow, elbow, wrist, 12),
                                                s.sleeveWidth * 1.1, s.sleeveWidth * 0.9);
        // The pattern starts at the wrist, the end that breathing doesn't move, so the print holds
        // still at the cuff.
        paintClothPiece(sleeve, alongLine(wrist, shoulder));
        QPainterPath hand;
        hand.addEllipse(paw, s.pawRx, s.pawRy);
        paintFurPiece(hand, 0.55);
        // Toes.
        for (int t = 0; t < 2; ++t) {
            const double x = paw.x() - s.pawRx * (0.62 - 0.32 * t);
            QPainterPath toe;
            toe.moveTo(x, paw.y() + s.pawRy * 0.15);
            toe.lineTo(x + s.pawRx * 0.06, paw.y() + s.pawRy * 0.75);
            line(p, toe, s.ink, s.line * 0.55);
        }
        const QPointF along = shoulder - wrist;
        const double angle = std::atan2(along.y(), along.x()) / degrees;
        // The cuff sits 6% of the way from wrist to shoulder and is painted last, hiding the join
        // between sleeve and paw.
        paintTrimPiece(
            band(wrist + along * (0.06), angle, s.sleeveWidth * 0.32, s.sleeveWidth * 1.04));
    }
}

// --- head ---------------------------------------------------------------------------------------

void FigurePainter::paintEars() {
    p.save();
    p.setTransform(head, true);
    for (const int side : {-1, 1}) {
        const QPointF base(side * s.headRx * 0.52, -s.headRy * 0.72);
        // A perked ear stands straighter and slightly larger: earPerk from 0 to 1 takes the lean
        // from 26 to 14 degrees and adds 8% to the height. Multiplying by the side mirrors the
        // lean.
        const double angle = side * (26.0 - 12.0 * pose.earPerk);
        const double h = s.earSize * (1.0 + 0.08 * pose.earPerk);
        const double w = s.earSize * 0.6;
        p.save();
        p.translate(base);
        p.rotate(angle);
        QPainterPath ear;
        // The ear's foot reaches below its base point, where the skull painted afterwards covers
        // the open corners.
        ear.moveTo(-w, h * 0.25);
        ear.quadTo(-w * 0.62, -h * 0.5, -w * 0.14, -h * 0.94);
        ear.quadTo(0, -h * 1.04, w * 0.14, -h * 0.94);
        ear.quadTo(w * 0.62, -h * 0.5, w, h * 0.25);
        ear.closeSubpath();
        fill(p, ear, s.fur);
        QPainterPath inner;
        inner.moveTo(-w * 0.55, h * 0.05);
        inner.quadTo(-w * 0.34, -h * 0.45, -w * 0.06, -h * 0.72);
        inner.quadTo(0, -h * 0.78, w * 0.06, -h * 0.72);
        inner.quadTo(w * 0.34, -h * 0.45, w * 0.55, h * 0.05);
        inner.closeSubpath();
        fill(p, inner, s.innerEar);
        shade(p, ear, s.shadowTint, 0.8);
        outline(p, ear, s.ink, s.line);
        p.restore();
    }
    p.restore();
}

void FigurePainter::paintHead() {
    p.save();
    p.setTransform(head, true);
    const QPainterPath skull = superEllipse({0, 0}, s.headRx, s.headRy, 2.25);
    fill(p, skull, s.fur);
    p.save();
    // The cheek stripes start at 1.02 of the half width, just outside the skull, so the clip gives
    // them a clean end at its edge.
    p.setClipPath(skull, Qt::IntersectClip);
    if (s.tabbyMarkings) {
        // Forehead stripes and cheek stripes.
        const double rx = s.headRx;
        const double ry = s.headRy;
        for (const double x : {-0.2, 0.0, 0.2}) {
            // The middle stripe is longer, ending at 0.4 of the half height above the centre where
            // its neighbours end at 0.48. Comparing exactly is sound because x takes the literal
            // 0.0.
            const double length = x == 0.0 ? 0.3 : 0.22;
            fill(p,
                 taperedTube(
                     {QPointF(rx * x * 1.1, -ry * 0.7), QPointF(rx * x, -ry * (0.7 - length))},
                     rx * 0.09, rx * 0.03),
                 s.furMarking);
        }
        for (const int side : {-1, 1}) {
            for (int k = 0; k < 2; ++k) {
                const double y = ry * (-0.02 + 0.18 * k);
                fill(p,
                     taperedTube(
                         {QPointF(side * rx * 1.02, y), QPointF(side * rx * 0.78, y + ry * 0.04)},
                         ry * 0.09, ry * 0.03),
                     s.furMarking);
            }
        }
    }
    // A lighter face and a white muzzle and chin.
    softSpot(p, QPointF(0, s.headRy * 0.15), s.headRx * 0.8, s.headRy * 0.6,
             withAlpha(s.furLight, 0.75));
    QPainterPath muzzle;
    muzzle.addEllipse(QPointF(-s.headRx * 0.15, s.headRy * 0.36), s.headRx * 0.2, s.headRy * 0.17);
    muzzle.addEllipse(QPointF(s.headRx * 0.15, s.headRy * 0.36), s.headRx * 0.2, s.headRy * 0.17);
    muzzle.addEllipse(QPointF(0, s.headRy * 0.5), s.headRx * 0.17, s.headRy * 0.13);
    // The ellipses overlap, and under the default odd-even rule the overlaps would be left as
    // holes.
    muzzle.setFillRule(Qt::WindingFill);
    fill(p, muzzle.simplified(), s.muzzle);
    p.restore();
    shade(p, skull, s.shadowTint, 0.85);
    outline(p, skull, s.ink, s.line);
    p.restore();
}

void FigurePainter::paintCap() {
    p.save();
    p.setTransform(head, true);
    const double rx = s.headRx;
    const double ry = s.headRy;
    const double length = s.capLength;
    const double bandWidth = rx * 0.98;
    const double bandHeight = ry * 0.25;
    // Band space: centred on the crown, tilted back.
    p.translate(rx * 0.06, -ry * 0.76);
    p.rotate(13);

    // The cone's foot lies inside the band in both directions, so the band painted over it hides
    // the lower edge.
    const QPointF baseLeft(-bandWidth * 0.45, -bandHeight * 0.2);
    const QPointF baseRight(bandWidth * 0.45, -bandHeight * 0.2);
    const double swing = pose.capSwing;
    // Swing moves the tip outwards and down: from 0 to 1 it goes from 0.98 to 1.03 lengths across
    // and from 0.12 to 0.02 above the band's centre. The curves and the tip ornament are built
    // from this point and follow it.
    const QPointF tip(length * 0.98 + swing * length * 0.05, -length * 0.12 + swing * length * 0.1);
    QPainterPath cone;
    cone.moveTo(baseLeft);
    cone.cubicTo(baseLeft + QPointF(bandWidth * 0.12, -length * 0.62),
                 tip + QPointF(-length * 0.5, -length * 0.42), tip);
    cone.cubicTo(tip + QPointF(-length * 0.28, -length * 0.1),
                 baseRight + QPointF(length * 0.12, -length * 0.32), baseRight);
    cone.closeSubpath();
    paintClothPiece(cone, QTransform::fromTranslate(0, 0));

    QPainterPath band;
    band.addRoundedRect(QRectF(-bandWidth / 2, -bandHeight / 2, bandWidth, bandHeight),
                        bandHeight / 2, bandHeight / 2);
    paintTrimPiece(band);
    QPainterPath piping;
    piping.moveTo(-bandWidth * 0.42, 0);
    piping.lineTo(bandWidth * 0.42, 0);
    p.save();
    p.setClipPath(band, Qt::IntersectClip);
    line(p, piping, s.piping, bandHeight * 0.18);
    p.restore();

    if (s.capTip == CapTip::Pompom) {
        QPainterPath puff;
        puff.setFillRule(Qt::WindingFill);
        const double r = length * 0.13;
        puff.addEllipse(tip, r, r);
        // Nine lobes 40 degrees apart close the circle and reach 1.26r from the centre. The
        // winding rule set above keeps their overlaps solid, and simplified() merges them so that
        // the outline runs only round the outside.
        for (int k = 0; k < 9; ++k) {
            puff.addEllipse(polar(tip, r * 0.92, k * 40.0 + 10), r * 0.34, r * 0.34);
        }
        const QPainterPath fluffy = puff.simplified();
        fill(p, fluffy, s.capTipColour);
        shade(p, fluffy, s.clothShadow, 0.6);
        outline(p, fluffy, s.ink, s.line * 0.85);
    } else {
        const double r = length * 0.2;
        const QPainterPath tipStar = star(tip + QPointF(r * 0.2, 0), r, r * 0.5, 12 + swing * 10);
        QPainterPathStroker round;
        // Half of the stroke falls outside the star, so joining the two grows it by 0.11r and
        // rounds its points.
        round.setWidth(r * 0.22);
        round.setJoinStyle(Qt::RoundJoin);
        const QPainterPath soft = tipStar.united(round.createStroke(tipStar)).simplified();
        fill(p, soft, s.capTipColour);
        shade(p, soft, s.shadowTint, 0.5);
        outline(p, soft, s.ink, s.line * 0.85);
    }
    p.restore();
}

// Works in head space and sets no transform of its own, so it must be called with the head
// transform already in place, as paintFace() does.
void FigurePainter::paintEyes() {
    const double ew = s.eyeSize;
    for (const int side : {-1, 1}) {
        const QPointF c(side * s.headRx * 0.37, s.headRy * 0.06);
        switch (pose.eyes) {
        case Eyes::Asleep: {
            QPainterPath lid;
            lid.moveTo(c + QPointF(-ew / 2, 0));
            // The curve passes halfway to its control point, so the closed lid dips 0.23 of the
            // eye size. The content eye below bends the other way, peaking 0.17 above the centre.
            lid.quadTo(c + QPointF(0, ew * 0.46), c + QPointF(ew / 2, 0));
            line(p, lid, s.ink, s.line * 1.05);
            QPainterPath lash;
            lash.moveTo(c + QPointF(side * ew * 0.5, 0));
            lash.lineTo(c + QPointF(side * ew * 0.72, -ew * 0.12));
            line(p, lash, s.ink, s.line * 0.8);
            break;
        }
        case Eyes::Content: {
            QPainterPath arc;
            arc.moveTo(c + QPointF(-ew / 2, ew * 0.16));
            arc.quadTo(c + QPointF(0, -ew * 0.5), c + QPointF(ew / 2, ew * 0.16));
            line(p, arc, s.ink, s.line * 1.1);
            break;
        }
        case Eyes::Open:
        case Eyes::Wide: {
            const double grow = pose.eyes == Eyes::Wide ? 1.18 : 1.0;
            const double rx = ew * 0.34 * grow;
            const double ry = ew * 0.44 * grow;
            p.save();
            QPainterPath eye;
            eye.addEllipse(c, rx, ry);
            fill(p, eye, s.eye);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255));
            // The highlights are not mirrored by side, so both eyes catch the light from the same
            // direction. Both radii come from rx, which keeps them round in an oval eye.
            p.drawEllipse(c + QPointF(-rx * 0.28, -ry * 0.34), rx * 0.42, rx * 0.42);
            p.drawEllipse(c + QPointF(rx * 0.34, ry * 0.36), rx * 0.18, rx * 0.18);
            p.restore();
            break;
        }
        }
    }
}

void FigurePainter::paintFace() {
    p.save();
    p.setTransform(head, true);
    const double rx = s.headRx;
    const double ry = s.headRy;

    for (const int side : {-1, 1}) {
        // The pose scales the blush colour's own alpha, so the style sets the strongest blush and
        // a pose value of 0 or less hides it.
        softSpot(p, QPointF(side * rx * 0.6, ry * 0.32), rx * 0.2, ry * 0.13,
                 withAlpha(s.blush, s.blush.alphaF() * std::clamp(pose.blush, 0.0, 1.0)));
    }
    paintEyes();

    // Nose.
    const QPointF n(0, ry * 0.24);
    const double nw = rx * 0.17;
    const double nh = rx * 0.11;
    QPainterPath nose;
    nose.moveTo(n + QPointF(-nw / 2, -nh * 0.4));
    nose.quadTo(n + QPointF(0, -nh * 0.75), n + QPointF(nw / 2, -nh * 0.4));
    nose.quadTo(n + QPointF(nw * 0.3, nh * 0.35), n + QPointF(0, nh * 0.55));
    nose.quadTo(n + QPointF(-nw * 0.3, nh * 0.35), n + QPointF(-nw / 2, -nh * 0.4));
    nose.closeSubpath();
    fill(p, nose, s.nose);
    outline(p, nose, s.ink, s.line * 0.6);

    // Mouth.
    const QPointF m = n + QPointF(0, nh * 0.55);
    const double mw = rx * (pose.mouth == Mouth::Smile ? 0.17 : 0.13);
    if (pose.mouth == Mouth::Oh) {
        QPainterPath mouth;
        mouth.addEllipse(m + QPointF(0, ry * 0.13), rx * 0.075, ry * 0.09);
        fill(p, mouth, QColor(0x9e, 0x3b, 0x45));
        p.save();
        p.setClipPath(mouth, Qt::IntersectClip);
        // The spot reaches below the open mouth, and the clip cuts it to the mouth's shape.
        softSpot(p, m + QPointF(0, ry * 0.2), rx * 0.06, ry * 0.05, s.nose);
        p.restore();
        outline(p, mouth, s.ink, s.line * 0.75);
    } else {
        QPainterPath mouth;
        mouth.moveTo(m);
        mouth.lineTo(m + QPointF(0, ry * 0.05));
        mouth.quadTo(m + QPointF(-mw * 0.45, ry * (pose.mouth == Mouth::Smile ? 0.2 : 0.15)),
                     m + QPointF(-mw, ry * 0.04));
        // A second start at the foot of the short upright stroke lets both halves curve away from
        // the same point within one path.
        mouth.moveTo(m + QPointF(0, ry * 0.05));
        mouth.quadTo(m + QPointF(mw * 0.45, ry * (pose.mouth == Mouth::Smile ? 0.2 : 0.15)),
                     m + QPointF(mw, ry * 0.04));
        line(p, mouth, s.ink, s.line * 0.75);
    }

    p.restore();
}

void FigurePainter::paintWhiskers() {
    p.save();
    p.setTransform(head, true);
    const double rx = s.headRx;
    const double ry = s.headRy;
    for (const int side : {-1, 1}) {
        for (int k = 0; k < 2; ++k) {
            const QPointF from(side * rx * 0.45, ry * (0.3 + 0.1 * k));
            const QPointF to(side * rx * 1.2, ry * (0.16 + 0.22 * k));
            QPainterPath whisker;
            whisker.moveTo(from);
            // The middle control point is raised slightly so the whisker arches. The upper one
            // climbs from 0.3 to 0.16 of the half height below the centre, while the lower one
            // runs almost level.
            whisker.quadTo(mix(from, to, 0.5) + QPointF(0, -ry * 0.04), to);
            line(p, whisker, withAlpha(s.ink, 0.75), s.line * 0.5);
        }
    }
    p.restore();
}

// --- what floats around ------------------------------------------------------------------------

void FigurePainter::paintSnore() {
    if (pose.snorePhase < 0) {
        return;
    }
    // Two letters, half a loop apart, drifting up and to the right as they grow and fade.
    for (int k = 0; k < 2; ++k) {
        // The phase wraps, so a steadily growing value loops: at 0.7 the letters are at 0.7 and
        // 0.2 of their path.
        const double f = std::fmod(pose.snorePhase + k / 2.0, 1.0);
        const double size = s.headRx * (0.12 + 0.17 * f);
        const QPointF at = s.snoreOrigin + QPointF(s.headRx * (0.62 * f + 0.06 * std::sin(f * 6.3)),
                                                   -s.headRx * 0.75 * f);
        // Fully faded at both ends of the loop, so the jump from the end of the path back to its
        // start can't be seen.
        const double alpha = ramp(f, 0.0, 0.18) * (1.0 - ramp(f, 0.72, 1.0));
        if (alpha <= 0.0) {
            continue;
        }
        QPainterPath z;
        z.moveTo(-size / 2, -size / 2);
        z.lineTo(size / 2, -size / 2);
        z.lineTo(-size / 2, size / 2);
        z.lineTo(size / 2, size / 2);
        p.save();
        p.translate(at);
        p.rotate(-12 + 8 * f);
        // Multiplying keeps any fade the caller has put on the whole figure; setting alpha alone
        // would discard it.
        p.setOpacity(p.opacity() * alpha);
        outlinedStroke(p, z, size * 0.2, s.line * 0.75, s.trim, s.ink);
        p.restore();
    }
}

void FigurePainter::paintHearts() {
    if (pose.heartPhase < 0) {
        return;
    }
    // Mapping the point out of head space makes the hearts start above the head wherever it is,
    // yet they are drawn upright and rise straight up even when it is tilted.
    const QPointF crown = head.map(QPointF(s.headRx * 0.25, -s.headRy * 1.2));
    for (int k = 0; k < 2; ++k) {
        // Unlike the snore this doesn't wrap: the second heart trails by 0.35, so at 0.5 they
        // stand at 0.5 and 0.15. It finishes only at a phase of 1.35, and a run that stops at 1
        // leaves it at 0.65, still visible.
        const double f = pose.heartPhase - 0.35 * k;
        if (f <= 0.0 || f >= 1.0) {
            continue;
        }
        const double alpha = ramp(f, 0.0, 0.15) * (1.0 - ramp(f, 0.7, 1.0));
        const QPointF at = crown + QPointF(s.headRx * (0.35 + 0.45 * k + 0.12 * std::sin(f * 7)),
                                           -s.headRx * 0.7 * f);
        const double size = s.headRx * (0.36 + 0.12 * f - 0.08 * k);
        p.save();
        p.setOpacity(p.opacity() * alpha);
        const QPainterPath shape = heart(at, size);
        QRadialGradient glow(at + QPointF(-size * 0.2, -size * 0.25), size * 0.8);
        glow.setColorAt(0, QColor(0xff, 0xb3, 0xc0));
        glow.setColorAt(1, QColor(0xf2, 0x5f, 0x7d));
        p.fillPath(shape, glow);
        outline(p, shape, s.ink, s.line * 0.8);
        p.restore();
    }
}

void FigurePainter::paintStartle() {
    if (!pose.startled) {
        return;
    }
    p.save();
    p.setTransform(head, true);
    // With y pointing down, these angles fan out over the upper left of the head. The dashes are
    // in head space and so turn with it.
    for (const double angle : {-165.0, -140.0, -115.0}) {
        QPainterPath dash;
        const QPointF centre(0, -s.headRy * 0.1);
        dash.moveTo(polar(centre, s.headRy * 1.45, angle));
        dash.lineTo(polar(centre, s.headRy * 1.72, angle));
        outlinedStroke(p, dash, s.line * 1.1, s.line * 0.7, s.trim, s.ink);
    }
    p.restore();
}

void FigurePainter::paintSparkles() {
    if (pose.sparklePhase < 0) {
        return;
    }
    // Clear of the head, the whiskers and the raised tail.
    const std::array<QPointF, 4> spots = {s.headCentre + QPointF(-s.headRx * 1.2, -s.headRy * 1.2),
                                          s.bodyCentre + QPointF(s.bodyRx * 0.9, -s.bodyRy * 2.2),
                                          s.bodyCentre + QPointF(s.bodyRx * 1.45, -s.bodyRy * 0.8),
                                          s.headCentre +
                                              QPointF(-s.headRx * 1.42, s.headRy * 0.75)};
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const double f = std::fmod(pose.sparklePhase + k * 0.27, 1.0);
        // The sine is 0 at both ends of the loop, so each twinkle grows from nothing and shrinks
        // away before it wraps. At a phase of 0.5 the four stand at 0.5, 0.77, 0.04 and 0.31, so
        // they don't pulse together.
        const double size = s.headRx * 0.16 * std::sin(f * std::numbers::pi);
        if (size < 0.5) {
            continue;
        }
        const QPointF c = spots[k];
        QPainterPath twinkle;
        twinkle.moveTo(c + QPointF(0, -size));
        // Using the centre as the control point pulls each side inwards, which gives four sharp
        // points instead of a diamond.
        twinkle.quadTo(c, c + QPointF(size, 0));
        twinkle.quadTo(c, c + QPointF(0, size));
        twinkle.quadTo(c, c + QPointF(-size, 0));
        twinkle.quadTo(c, c + QPointF(0, -size));
        twinkle.closeSubpath();
        fill(p, twinkle, s.capTipColour);
        outline(p, twinkle, s.ink, s.line * 0.6);
    }
}
