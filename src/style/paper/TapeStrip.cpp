#include "style/paper/TapeStrip.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"

#include <QPen>

namespace {

// The tape's white at 0.3: its shadow is cast by that much paper.
constexpr double tapeOpacity = 0.3;

QRectF stripAtOrigin(double width) {
    return QRectF(-width / 2, -TapeStrip::height / 2, width, TapeStrip::height);
}

} // namespace

TapeStrip::TapeStrip(double rotation, double width)
    : rotation_(rotation)
    , width_(width)
    , shadow_({DozelPalette::withOpacity(DozelPalette::ink, 0.1), 2, QPointF(0, 1)})
    , border_(DozelPalette::withOpacity(DozelPalette::ink, 0.05), 1) {
    QPainterPath strip;
    strip.addRect(stripAtOrigin(width_));
    turned_ = turnAbout(QPointF(0, 0), rotation_).map(strip);
}

void TapeStrip::paint(QPainter& painter, QPointF centre) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    // The shadow is cast after the turn: its offset points straight down on screen.
    shadow_.paint(painter, turned_, tapeOpacity);
    painter.rotate(rotation_);
    const QRectF strip = stripAtOrigin(width_);
    painter.fillRect(strip, QColor(255, 255, 255, qRound(255 * tapeOpacity)));
    // The border lies inside the edge.
    painter.setPen(border_);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(strip.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}
