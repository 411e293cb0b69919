#include "style/paper/PaperCard.h"

#include "style/palette/DozelPalette.h"

#include <QPaintDevice>
#include <QPen>

#include <cmath>

QTransform turnAbout(QPointF centre, double degrees) {
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    turn.translate(-centre.x(), -centre.y());
    return turn;
}

PaperCard::PaperCard(double rotation, std::uint64_t seed, double roughness, double padding)
    : rotation_(rotation)
    , seed_(seed)
    , roughness_(roughness)
    , padding_(padding)
    , wideShadow_({DozelPalette::withOpacity(DozelPalette::ink, 0.24), 11, QPointF(0, 6)})
    , closeShadow_({DozelPalette::withOpacity(DozelPalette::ink, 0.1), 2, QPointF(0, 1)})
    , edge_(DozelPalette::withOpacity(DozelPalette::ink, 0.07), 1) {}

QRectF PaperCard::paperRect(const QRectF& content) const {
    return content.adjusted(-padding_, -padding_, padding_, padding_);
}

QTransform PaperCard::transform(const QRectF& content) const {
    return turnAbout(paperRect(content).center(), rotation_);
}

const QPainterPath& PaperCard::outline(QSizeF size) const {
    // Built at the origin, so a card that only moves keeps its outline and shadows.
    if (size != outlineSize_) {
        outline_ = TornPaperShape{seed_, roughness_}.path(QRectF(QPointF(0, 0), size));
        outlineSize_ = size;
    }
    return outline_;
}

void PaperCard::paintPaper(QPainter& painter, const QRectF& paper) const {
    const QPainterPath& shape = outline(paper.size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(turnAbout(paper.center(), rotation_), true);
    painter.translate(paper.topLeft());
    // The close shadow falls from the paper with its wide shadow; both lie under the paper.
    closeShadow_.paint(painter, shape);
    wideShadow_.paint(painter, shape);
    painter.fillPath(shape, DozelPalette::cream);
    painter.strokePath(shape, edge_);
    painter.restore();
}

void PaperCard::paint(QPainter& painter, const QRectF& content) const {
    const QRectF paper = paperRect(content);
    // Logical coordinates to device pixels with everything between them: the painter's own
    // transform, the offset of a widget rendered into its window, the display's pixel ratio.
    const QTransform device = painter.deviceTransform();
    // Kept as a picture only where a blit reproduces it exactly: a painter that moves and
    // scales evenly. Anything else (a turned or sheared painter) draws the paper directly.
    const bool even = device.type() <= QTransform::TxScale && device.m11() > 0 &&
                      device.m11() == device.m22() && paper.isValid();
    if (!even) {
        paintPaper(painter, paper);
        return;
    }
    const double resolution = device.m11();
    const QPointF centre = device.map(paper.center());
    const QPoint pixel(int(std::floor(centre.x())), int(std::floor(centre.y())));
    // In 1/64 pixel steps, so a card that moves by whole pixels keeps its picture.
    const QPointF fraction(std::round((centre.x() - pixel.x()) * 64) / 64,
                           std::round((centre.y() - pixel.y()) * 64) / 64);
    if (picture_.size != paper.size() || picture_.resolution != resolution ||
        picture_.fraction != fraction) {
        // The turned paper's bounds with room for the wide shadow (three deviations of its
        // blur and its offset) on every side.
        const QRectF local(-paper.width() / 2, -paper.height() / 2, paper.width(), paper.height());
        const double reach = 3 * wideShadow_.spec().radius / 2 + 2 + roughness_ +
                             std::abs(wideShadow_.spec().offset.y());
        const QRectF bounds = turnAbout(QPointF(0, 0), rotation_)
                                  .mapRect(local)
                                  .adjusted(-reach, -reach, reach, reach);
        const QRect area(int(std::floor(bounds.left() * resolution)),
                         int(std::floor(bounds.top() * resolution)),
                         int(std::ceil(bounds.width() * resolution)) + 2,
                         int(std::ceil(bounds.height() * resolution)) + 2);
        picture_ = Picture{paper.size(), resolution, fraction, QImage(), area.topLeft()};
        if (double(area.width()) * area.height() > 64.0 * 1024 * 1024) {
            paintPaper(painter, paper);
            return;
        }
        picture_.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture_.image.fill(Qt::transparent);
        QPainter drawing(&picture_.image);
        drawing.translate(QPointF(-area.topLeft()) + fraction);
        drawing.scale(resolution, resolution);
        paintPaper(drawing, QRectF(local.topLeft(), paper.size()));
    }
    if (picture_.image.isNull()) {
        paintPaper(painter, paper);
        return;
    }
    painter.save();
    painter.resetTransform();
    // Without its own transform the painter still reaches the device through the pixel ratio
    // and the widget's offset: place the picture by the device pixel it must land on.
    const QTransform base = painter.deviceTransform();
    if (base.type() > QTransform::TxScale || base.m11() <= 0 || base.m11() != base.m22()) {
        painter.restore();
        paintPaper(painter, paper);
        return;
    }
    picture_.image.setDevicePixelRatio(base.m11());
    painter.drawImage(base.inverted().map(QPointF(pixel + picture_.offset)), picture_.image);
    painter.restore();
}
