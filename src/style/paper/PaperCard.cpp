#include "style/paper/PaperCard.h"

#include "style/palette/DozelPalette.h"

#include <QPen>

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
    , closeShadow_({DozelPalette::withOpacity(DozelPalette::ink, 0.1), 2, QPointF(0, 1)}) {}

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

void PaperCard::paint(QPainter& painter, const QRectF& content) const {
    const QRectF paper = paperRect(content);
    const QPainterPath& shape = outline(paper.size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform(content), true);
    painter.translate(paper.topLeft());
    // The close shadow falls from the paper with its wide shadow; both lie under the paper.
    closeShadow_.paint(painter, shape);
    wideShadow_.paint(painter, shape);
    painter.fillPath(shape, DozelPalette::cream);
    painter.strokePath(shape, QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.07), 1));
    painter.restore();
}
