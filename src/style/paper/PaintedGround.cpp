#include "style/paper/PaintedGround.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PasteupAssets.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The tile made for the pixel ratio the painter draws at: its device's, and more where a widget
// is rendered into a denser picture (the scale of the painter's device transform), in quarter
// steps so that odd scales share a tile.
const QPixmap* sharedTile(const QPainter& painter) {
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const double ratio = std::clamp(std::round(scale * 4) / 4, 0.25, 4.0);
    const auto& tile = PasteupAssets::paintedGroundPixmap(ratio);
    return tile ? &*tile : nullptr;
}

// Where in a tile a coordinate falls, for tiles laid from `origin`.
double inTile(double at, double origin, double side) {
    const double offset = std::fmod(at - origin, side);
    return offset < 0 ? offset + side : offset;
}

} // namespace

void PaintedGround::paint(QPainter& painter, const QRectF& rect) {
    paint(painter, rect, sharedTile(painter));
}

void PaintedGround::paint(QPainter& painter, const QRectF& rect, const QPixmap* tile) {
    paint(painter, rect, rect.topLeft(), tile);
}

void PaintedGround::paint(QPainter& painter, const QRectF& rect, QPointF origin,
                          const QPixmap* tile) {
    if (tile == nullptr || tile->isNull()) {
        painter.fillRect(rect, DozelPalette::ground);
        return;
    }
    const QSizeF side = tile->deviceIndependentSize();
    const QPointF start(inTile(rect.left(), origin.x(), side.width()),
                        inTile(rect.top(), origin.y(), side.height()));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawTiledPixmap(rect, *tile, start);
    painter.restore();
}

void PaintedGround::paintInWindow(QPainter& painter, const QWidget& widget) {
    const QPointF windowOrigin = -QPointF(widget.mapTo(widget.window(), QPoint(0, 0)));
    paint(painter, QRectF(widget.rect()), windowOrigin, sharedTile(painter));
}
