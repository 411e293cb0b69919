/*
 * Strokes a wobbly line into a frame, and makes the section divider from one such line, slightly
 * turned. The path starts at the origin and is rebuilt only for a new frame size, so a moved frame
 * just changes the translation.
 */
#include "style/paper/GreaseRule.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"

#include <QPen>

GreaseRule::GreaseRule(QColor color, double lineWidth, std::uint64_t seed)
    : seed_(seed)
    , pen_(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) {
    pen_.setMiterLimit(10);
}

void GreaseRule::paint(QPainter& painter, const QRectF& frame) const {
    if (frame.size() != pathSize_) {
        path_ = GreaseRulePath::path(frame.size(), seed_);
        pathSize_ = frame.size();
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(frame.topLeft());
    painter.strokePath(path_, pen_);
    painter.restore();
}

PaperDivider::PaperDivider()
    : rule_(DozelPalette::withOpacity(DozelPalette::ink, 0.2), 1.4, 17) {}

void PaperDivider::paint(QPainter& painter, const QRectF& frame) const {
    const QRectF band(frame.left(), frame.center().y() - height / 2, frame.width(), height);
    painter.save();
    // Combined with the painter's own transform; replacing it would lose the caller's placement.
    painter.setTransform(turnAbout(band.center(), -0.15), true);
    rule_.paint(painter, band);
    painter.restore();
}
