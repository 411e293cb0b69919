#include "overlay/CatArtwork.h"

#include "core/cat/CatGeometry.h"
#include "overlay/AnimationSchedule.h"
#include "overlay/ArtSpace.h"
#include "overlay/CatLayers.h"
#include "overlay/CentredText.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/PurrText.h"
#include "style/palette/DozelPalette.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using DozelPalette::withOpacity;

constexpr double outlineWidth = 3.6;
constexpr QPointF sleepLetterCentre{115, 82};
constexpr QPointF smallLetterCentre{91, 60};

QPainterPath ellipse(double x, double y, double width, double height) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QRectF(x, y, width, height));
    return path;
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

QPainterPath haunch() {
    QPainterPath path;
    path.moveTo(400, 204);
    path.cubicTo(QPointF(454, 187), QPointF(473, 264), QPointF(406, 266));
    return path;
}

QPainterPath stripe(double x0) {
    QPainterPath path;
    path.moveTo(x0, 126);
    path.quadTo(QPointF(x0 + 13, 139), QPointF(x0 - 8, 162));
    return path;
}

QPainterPath noseOutline() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(165, 225);
    path.quadTo(QPointF(173, 222), QPointF(181, 225));
    path.lineTo(173, 234);
    path.closeSubpath();
    return path;
}

QPainterPath mouth() {
    QPainterPath path;
    path.moveTo(173, 234);
    path.quadTo(QPointF(168, 245), QPointF(160, 242));
    path.moveTo(173, 234);
    path.quadTo(QPointF(178, 245), QPointF(186, 242));
    return path;
}

// Four whiskers: for each side (-1 from x 126, then +1 from x 220) and each dy (0, then 10).
std::array<QPainterPath, 4> whiskers() {
    std::array<QPainterPath, 4> lines;
    int index = 0;
    for (const double side : {-1.0, 1.0}) {
        const double start = side < 0 ? 126 : 220;
        for (const double dy : {0.0, 10.0})
            lines[index++] = line({start, 230 + dy}, {start + 37 * side, 222 + 1.7 * dy});
    }
    return lines;
}

QPainterPath lid(double x, double eyeOpen) {
    QPainterPath path;
    path.moveTo(x - 11, 209);
    path.quadTo(QPointF(x, 222 - 17 * eyeOpen), QPointF(x + 11, 209));
    return path;
}

// The detail paths that never change, built once per process like the part outlines.
struct Details {
    QPainterPath haunchLine = haunch();
    std::array<QPainterPath, 3> stripes{stripe(306), stripe(341), stripe(376)};
    std::array<QPainterPath, 2> backToes{line({383, 264}, {382, 273}),
                                         line({395, 264}, {394, 273})};
    QPainterPath leftInnerEar = triangle({127, 163}, {131, 133}, {149, 162});
    QPainterPath rightInnerEar = triangle({209, 162}, {227, 134}, {230, 168});
    QPainterPath muzzle = ellipse(117, 204, 119, 65);
    QPainterPath nosePath = noseOutline();
    QPainterPath mouthPath = mouth();
    std::array<QPainterPath, 4> whiskerLines = whiskers();
    std::array<QPainterPath, 2> frontToes{line({192, 264}, {191, 273}),
                                          line({204, 264}, {203, 273})};
};

const Details& details() {
    static const Details shared;
    return shared;
}

QPen pen(const QColor& color, double width) {
    QPen stroke(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stroke.setMiterLimit(10);
    return stroke;
}

void fillAndStroke(QPainter& painter, const QPainterPath& path, const QColor& fill) {
    painter.fillPath(path, fill);
    painter.strokePath(path, pen(DozelPalette::ink, outlineWidth));
}

double bob(double time) {
    return time != 0 ? 4 * std::sin(1.3 * time) : 0;
}

bool showsSleepLetters(const CatArtwork::Frame& frame) {
    return !frame.purring && (frame.pose.state == CatMotionState::sleeping ||
                              frame.pose.state == CatMotionState::petted);
}

// The sleep letters are the one text outside the app's own faces: the system font, medium.
QFont letterFont(double size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(static_cast<int>(size));
    font.setWeight(QFont::Medium);
    return font;
}

const QString& letterZ() {
    static const QString z = QStringLiteral("z");
    return z;
}

void drawText(QPainter& painter, const CatArtwork::Frame& frame) {
    const double offset = bob(frame.time);
    if (frame.purring) {
        PurrText::draw(painter, sleepLetterCentre + QPointF(0, offset));
        return;
    }
    if (!showsSleepLetters(frame))
        return;
    painter.setPen(DozelPalette::secondary);
    CentredText::draw(painter, letterFont(25), letterZ(), sleepLetterCentre + QPointF(0, offset));
    painter.setPen(withOpacity(DozelPalette::secondary, 0.65));
    CentredText::draw(painter, letterFont(17), letterZ(), smallLetterCentre - QPointF(0, offset));
}

std::vector<QRectF> textAreas(const CatArtwork::Frame& frame) {
    const double offset = bob(frame.time);
    if (frame.purring)
        return {PurrText::rect(sleepLetterCentre + QPointF(0, offset))};
    if (!showsSleepLetters(frame))
        return {};
    return {CentredText::rect(letterFont(25), letterZ(), sleepLetterCentre + QPointF(0, offset)),
            CentredText::rect(letterFont(17), letterZ(), smallLetterCentre - QPointF(0, offset))};
}

// --- What changes between two frames -------------------------------------------------------------

// A group of paths that move together, flattened once into polygons so that the same vertex
// can be followed from one frame to the next. Each polygon keeps how far its paint reaches
// beyond it: half its stroke, plus the antialiased pixel.
struct MovingGroup {
    struct Outline {
        QPolygonF polygon;
        double reach = 0;
    };
    std::vector<Outline> outlines;
};

struct Stroked {
    const QPainterPath* path;
    double strokeWidth;
};

MovingGroup flatten(std::initializer_list<Stroked> paths) {
    MovingGroup group;
    for (const Stroked& stroked : paths) {
        for (const QPolygonF& polygon : stroked.path->toSubpathPolygons())
            group.outlines.push_back({polygon, stroked.strokeWidth / 2 + 1});
    }
    return group;
}

struct Groups {
    MovingGroup body;
    MovingGroup tail;
    MovingGroup backPaw;
    MovingGroup frontPaw;
    MovingGroup head;
};

const Groups& groups() {
    static const Groups shared = [] {
        const Details& d = details();
        constexpr double w = outlineWidth;
        Groups g;
        g.body = flatten({{&CatGeometry::body(), w},
                          {&CatGeometry::belly(), 0},
                          {&d.haunchLine, w},
                          {&d.stripes[0], 11},
                          {&d.stripes[1], 11},
                          {&d.stripes[2], 11}});
        g.tail = flatten({{&CatGeometry::tail(), w}});
        g.backPaw =
            flatten({{&CatGeometry::backPaw(), w}, {&d.backToes[0], 2}, {&d.backToes[1], 2}});
        g.frontPaw =
            flatten({{&CatGeometry::frontPaw(), w}, {&d.frontToes[0], 2}, {&d.frontToes[1], 2}});
        g.head = flatten({{&CatGeometry::leftEar(), w},
                          {&CatGeometry::rightEar(), w},
                          {&CatGeometry::head(), w},
                          {&d.leftInnerEar, 0},
                          {&d.rightInnerEar, 0},
                          {&d.muzzle, 0},
                          {&d.nosePath, 0},
                          {&d.mouthPath, 2.4},
                          {&d.whiskerLines[0], 2.2},
                          {&d.whiskerLines[1], 2.2},
                          {&d.whiskerLines[2], 2.2},
                          {&d.whiskerLines[3], 2.2}});
        return g;
    }();
    return shared;
}

QRectF boundsOf(std::initializer_list<QPointF> points) {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    return {QPointF(left, top), QPointF(right, bottom)};
}

QRectF inflated(const QRectF& rect, double by) {
    return rect.adjusted(-by, -by, by, by);
}

// A move of more than this many points is damaged as a whole rather than along its outline.
constexpr double largeMove = 24;
// Outline pieces are cut this short, so that the rectangle around a slanted piece stays thin.
constexpr double pieceLength = 6;

// Where a polygon drawn at `a` and then at `b` (the same vertices under two transforms) can
// change: along the outline, each short piece swept from its old place to its new one and
// widened by the paint's reach.
void sweep(const QPolygonF& a, const QPolygonF& b, double reach, std::vector<QRectF>& areas) {
    if (a.isEmpty() || a.size() != b.size())
        return;
    double largest = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        largest = std::max(largest, QLineF(a[i], b[i]).length());
    if (largest > largeMove) {
        areas.push_back(inflated(a.boundingRect().united(b.boundingRect()), reach));
        return;
    }
    if (a.size() == 1)
        areas.push_back(inflated(boundsOf({a[0], b[0]}), reach));
    for (qsizetype i = 0; i + 1 < a.size(); ++i) {
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(QLineF(a[i], a[i + 1]).length() / pieceLength)));
        for (int k = 0; k < pieces; ++k) {
            const double t0 = double(k) / pieces;
            const double t1 = double(k + 1) / pieces;
            const auto along = [](QPointF p, QPointF q, double t) { return p + (q - p) * t; };
            areas.push_back(
                inflated(boundsOf({along(a[i], a[i + 1], t0), along(a[i], a[i + 1], t1),
                                   along(b[i], b[i + 1], t0), along(b[i], b[i + 1], t1)}),
                         reach));
        }
    }
}

void sweepGroup(const MovingGroup& group, const QTransform& from, const QTransform& to,
                std::vector<QRectF>& areas) {
    if (from == to)
        return;
    for (const MovingGroup::Outline& outline : group.outlines)
        sweep(from.map(outline.polygon), to.map(outline.polygon), outline.reach, areas);
}

QRectF groupBounds(const MovingGroup& group, const QTransform& transform) {
    QRectF united;
    for (const MovingGroup::Outline& outline : group.outlines)
        united =
            united.united(inflated(transform.map(outline.polygon).boundingRect(), outline.reach));
    return united;
}

// The eyes' lids and pupils, in head space, for every opening.
constexpr QRectF eyesArea{127, 203, 84, 21};

// --- Painting the parts ------------------------------------------------------------------------

// Rows 1-11 and 13-31 of the cat in four layers, each painted under the painter's art-space
// transform; row 12, the front leg, is painted on its own between the back paw and the head.
void paintLayer(QPainter& painter, CatLayers::Layer layer, const CatPose& pose) {
    using namespace DozelPalette;
    const Details& d = details();
    const QTransform base = painter.transform();
    const auto under = [&](const QTransform& part) { painter.setTransform(part * base); };
    const auto strokeOnly = [&](const QPainterPath& path, const QColor& color, double width) {
        painter.strokePath(path, pen(color, width));
    };
    switch (layer) {
    case CatLayers::base: // 1 shadow, 2 tail
        painter.fillPath(ellipse(108, 279, 430, 17), withOpacity(ink, 0.1));
        under(pose.tailTransform());
        fillAndStroke(painter, CatGeometry::tail(), fur);
        break;
    case CatLayers::body: // 3-8 body, belly, haunch, stripes
        under(pose.bodyTransform());
        fillAndStroke(painter, CatGeometry::body(), fur);
        painter.fillPath(CatGeometry::belly(), lightFur);
        strokeOnly(d.haunchLine, ink, outlineWidth);
        for (const QPainterPath& stripePath : d.stripes)
            strokeOnly(stripePath, withOpacity(ink, 0.42), 11);
        break;
    case CatLayers::backPaw: // 9-11 back paw and toes
        under(pose.backPawTransform());
        fillAndStroke(painter, CatGeometry::backPaw(), lightFur);
        for (const QPainterPath& toe : d.backToes)
            strokeOnly(toe, withOpacity(ink, 0.55), 2);
        break;
    case CatLayers::head: // 13-28 the head and its face, 29-31 the front paw over its lower edge
        under(pose.headTransform());
        fillAndStroke(painter, CatGeometry::leftEar(), fur);
        fillAndStroke(painter, CatGeometry::rightEar(), fur);
        painter.fillPath(d.leftInnerEar, innerEar);
        painter.fillPath(d.rightInnerEar, innerEar);
        fillAndStroke(painter, CatGeometry::head(), lightFur);
        painter.fillPath(d.muzzle, muzzle);
        for (const double x : {140.0, 198.0}) {
            strokeOnly(lid(x, pose.eyeOpen), ink, outlineWidth);
            if (pose.eyeOpen > 0.25)
                painter.fillPath(ellipse(x - 2, 205, 4, 6 * pose.eyeOpen), ink);
        }
        painter.fillPath(d.nosePath, nose);
        strokeOnly(d.mouthPath, ink, 2.4);
        for (const QPainterPath& whisker : d.whiskerLines)
            strokeOnly(whisker, withOpacity(ink, 0.65), 2.2);
        under(pose.frontPawTransform());
        fillAndStroke(painter, CatGeometry::frontPaw(), lightFur);
        for (const QPainterPath& toe : d.frontToes)
            strokeOnly(toe, withOpacity(ink, 0.55), 2);
        break;
    }
    painter.setTransform(base);
}

void paintFrontLeg(QPainter& painter, const QPainterPath& leg) {
    fillAndStroke(painter, leg, DozelPalette::lightFur);
}

} // namespace

// --- The view ------------------------------------------------------------------------------------

CatArtwork::CatArtwork(CatArtworkFields fields, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , reduceMotion_(MotionEnvironment::shared().reduceMotion())
    , clock_(std::make_shared<SystemClock>())
    , schedule_(new AnimationSchedule(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // The host gives the animal its spoken name; the picture itself is decoration.
    setAccessibleName(QString());
    connect(&MotionEnvironment::shared(), &MotionEnvironment::reduceMotionChanged, this,
            &CatArtwork::setReduceMotion);
    reconsiderSchedule();
}

void CatArtwork::setFields(const CatArtworkFields& fields) {
    fields_ = fields;
    reconsiderSchedule();
    update();
}

void CatArtwork::setReduceMotion(bool reduce) {
    if (reduceMotion_ == reduce)
        return;
    reduceMotion_ = reduce;
    reconsiderSchedule();
    update();
}

void CatArtwork::setClock(std::shared_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
    update();
}

bool CatArtwork::isScheduleRunning() const {
    return schedule_->isRunning();
}

void CatArtwork::reconsiderSchedule() {
    schedule_->setWanted(fields_.animated && !reduceMotion_);
}

void CatArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(ArtSpace::into(ArtSpace::fitted(QRectF(rect()))));
    drawCat(painter, frameAt(fields_, clock_->now(), reduceMotion_));
}

// --- The frame at an instant ---------------------------------------------------------------------

CatArtwork::Frame CatArtwork::frameAt(const CatArtworkFields& fields, Instant now,
                                      bool reduceMotion) {
    const bool moving = fields.animated && !reduceMotion;
    Frame frame;
    frame.time = moving ? InstantMath::referenceSeconds(now) : 0;
    frame.purring = fields.purring;
    if (fields.fixedPose) {
        frame.pose = *fields.fixedPose;
        return frame;
    }
    const bool reduced = fields.animated ? reduceMotion : true;
    const auto leaveAge = InstantMath::age(fields.leaveStarted, now);
    const CatPose sampled =
        CatPose::sample(frame.time, InstantMath::age(fields.entryStarted, now),
                        InstantMath::age(fields.petStarted, now),
                        InstantMath::age(fields.wiggleStarted, now), leaveAge, reduced);
    frame.pose = fields.departurePose && leaveAge
                     ? sampled.departing(*fields.departurePose, *leaveAge, reduced)
                     : sampled;
    return frame;
}

// --- Painting ------------------------------------------------------------------------------------

namespace {

// Whether art-space pixels within `area` can fall in one of the parts being repainted (none:
// everything is).
bool reaches(const QPainter& painter, const QRectF& area, const QRegion& parts) {
    return parts.isEmpty() ||
           parts.intersects(
               painter.transform().mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// The parts the front leg's paint (its fill, stroke and antialiased edge) can fall in, as their
// bounding rectangle: only those near its bounds are looked at, each against the outline itself.
// Empty when none; the whole painter's reach without parts.
QRect legParts(const QPainter& painter, const QPainterPath& leg, const QRegion& parts) {
    const QRect near = painter.transform()
                           .mapRect(inflated(leg.boundingRect(), outlineWidth))
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1);
    if (parts.isEmpty())
        return near;
    const QTransform toArt = painter.transform().inverted();
    // Half the stroke and a point more for the antialiased pixel.
    constexpr double reach = outlineWidth / 2 + 1;
    QRect touched;
    for (const QRect& part : parts) {
        if (part.intersects(near) && leg.intersects(inflated(toArt.mapRect(QRectF(part)), reach)))
            touched |= part;
    }
    return touched;
}

// Paints the front leg on the painter's image within `box` only: the raster engine fills and
// strokes a path over all of the device it paints on, so painted through a window onto the box's
// pixels the leg costs what the box holds, with each pixel there given the same paint.
void paintFrontLegWithin(QPainter& painter, const QPainterPath& leg, const QRect& box) {
    QPaintDevice* device = painter.device();
    auto* image =
        device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QRect within = image ? box.adjusted(-1, -1, 1, 1) & image->rect() : QRect();
    if (!image || image->devicePixelRatio() != 1 || image->depth() != 32 || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        paintFrontLeg(painter, leg);
        return;
    }
    if (within.isEmpty())
        return;
    // The painter holds the image's pixels unshared, so the window writes into them.
    QImage window(const_cast<uchar*>(image->constScanLine(within.top())) + within.left() * 4,
                  within.width(), within.height(), image->bytesPerLine(), image->format());
    QPainter onWindow(&window);
    onWindow.setRenderHints(painter.renderHints());
    onWindow.setOpacity(painter.opacity());
    onWindow.setTransform(painter.transform() *
                          QTransform::fromTranslate(-within.left(), -within.top()));
    paintFrontLeg(onWindow, leg);
}

} // namespace

void CatArtwork::drawCat(QPainter& painter, const Frame& frame, const QRegion& parts) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const CatPose& pose = frame.pose;
    if (CatLayers::suits(painter)) {
        // The parts that hold still come from pictures kept for their pose; the body, which
        // breathes by a vertical scale, is its resting picture scaled.
        CatLayers::draw(painter, CatLayers::base, pose, parts);
        CatLayers::draw(painter, CatLayers::body, pose, parts);
        CatLayers::draw(painter, CatLayers::backPaw, pose, parts);
        // The leg is rasterised over the whole device however little of it is repainted: with
        // parts, only over those it reaches.
        const QPainterPath leg = CatGeometry::frontLeg(pose);
        if (parts.isEmpty())
            paintFrontLeg(painter, leg);
        else if (const QRect box = legParts(painter, leg, parts); !box.isEmpty())
            paintFrontLegWithin(painter, leg, box);
        CatLayers::draw(painter, CatLayers::head, pose, parts);
    } else {
        for (const CatLayers::Layer layer :
             {CatLayers::base, CatLayers::body, CatLayers::backPaw}) {
            paintLayer(painter, layer, pose);
        }
        paintFrontLeg(painter, CatGeometry::frontLeg(pose));
        paintLayer(painter, CatLayers::head, pose);
    }
    // The letters' glyphs lie well inside their rectangles widened by a few points.
    const std::vector<QRectF> text = textAreas(frame);
    if (std::ranges::any_of(
            text, [&](const QRectF& rect) { return reaches(painter, inflated(rect, 6), parts); }))
        drawText(painter, frame);
    painter.restore();
}

void CatLayers::paint(QPainter& painter, CatLayers::Layer layer, const CatPose& pose) {
    paintLayer(painter, layer, pose);
}

namespace {

// The front leg is built anew for each pose; follow its vertices when both builds have the
// same shape, else take both outlines whole.
void legChange(const CatPose& a, const CatPose& b, std::vector<QRectF>& areas) {
    const QPainterPath legA = CatGeometry::frontLeg(a);
    const QPainterPath legB = CatGeometry::frontLeg(b);
    if (legA == legB)
        return;
    const QPolygonF polygonA = legA.toFillPolygon();
    const QPolygonF polygonB = legB.toFillPolygon();
    constexpr double reach = outlineWidth / 2 + 1;
    if (polygonA.size() == polygonB.size())
        sweep(polygonA, polygonB, reach, areas);
    else
        areas.push_back(inflated(polygonA.boundingRect().united(polygonB.boundingRect()), reach));
}

void textChange(const CatArtwork::Frame& from, const CatArtwork::Frame& to,
                std::vector<QRectF>& areas) {
    const std::vector<QRectF> textA = textAreas(from);
    const std::vector<QRectF> textB = textAreas(to);
    if (textA == textB)
        return;
    for (const QRectF& rect : textA)
        areas.push_back(inflated(rect, 2));
    for (const QRectF& rect : textB)
        areas.push_back(inflated(rect, 2));
}

} // namespace

std::vector<QRectF> CatArtwork::changedAreas(const Frame& from, const Frame& to) {
    std::vector<QRectF> areas;
    if (from == to)
        return areas;
    const Groups& g = groups();
    const CatPose& a = from.pose;
    const CatPose& b = to.pose;
    sweepGroup(g.tail, a.tailTransform(), b.tailTransform(), areas);
    sweepGroup(g.body, a.bodyTransform(), b.bodyTransform(), areas);
    sweepGroup(g.backPaw, a.backPawTransform(), b.backPawTransform(), areas);
    sweepGroup(g.frontPaw, a.frontPawTransform(), b.frontPawTransform(), areas);
    sweepGroup(g.head, a.headTransform(), b.headTransform(), areas);
    if (a.headTransform() != b.headTransform() || a.eyeOpen != b.eyeOpen) {
        areas.push_back(inflated(a.headTransform().mapRect(eyesArea), 3));
        areas.push_back(inflated(b.headTransform().mapRect(eyesArea), 3));
    }
    legChange(a, b, areas);
    textChange(from, to, areas);
    return areas;
}

CatArtwork::BreathChange CatArtwork::breathChange(const Frame& from, const Frame& to) {
    BreathChange change;
    legChange(from.pose, to.pose, change.frontLeg);
    textChange(from, to, change.text);
    return change;
}

CatArtwork::Frame CatArtwork::held(const Frame& shown, const Frame& next, double pixelsPerPoint) {
    if (!onlyBreathDiffers(shown, next))
        return next;
    Frame frame = next;
    // The body scales about its base line: no point of it moves further than its top, which
    // rises by the breath.
    if (std::abs(next.pose.breath - shown.pose.breath) * pixelsPerPoint < 1)
        frame.pose.breath = shown.pose.breath;
    // A time of 0 holds the letters still: never mixed with a moving one.
    if ((shown.time == 0) == (next.time == 0) &&
        std::abs(bob(next.time) - bob(shown.time)) * pixelsPerPoint < 1)
        frame.time = shown.time;
    return frame;
}

bool CatArtwork::onlyBreathDiffers(const Frame& from, const Frame& to) {
    CatPose pose = to.pose;
    pose.breath = from.pose.breath;
    return pose == from.pose && from.purring == to.purring;
}

QRectF CatArtwork::bounds(const Frame& frame) {
    const Groups& g = groups();
    const CatPose& pose = frame.pose;
    QRectF united = QRectF(108, 279, 430, 17);
    united = united.united(groupBounds(g.tail, pose.tailTransform()));
    united = united.united(groupBounds(g.body, pose.bodyTransform()));
    united = united.united(groupBounds(g.backPaw, pose.backPawTransform()));
    united = united.united(groupBounds(g.frontPaw, pose.frontPawTransform()));
    united = united.united(groupBounds(g.head, pose.headTransform()));
    united = united.united(inflated(CatGeometry::frontLeg(pose).boundingRect(), outlineWidth));
    for (const QRectF& rect : textAreas(frame))
        united = united.united(inflated(rect, 2));
    return united;
}
