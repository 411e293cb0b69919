#include "style/paper/PaintedGround.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PasteupAssets.h"

void PaintedGround::paint(QPainter& painter, const QRectF& rect) {
    const auto& tile = PasteupAssets::paintedGroundPixmap();
    paint(painter, rect, tile ? &*tile : nullptr);
}

void PaintedGround::paint(QPainter& painter, const QRectF& rect, const QPixmap* tile) {
    if (tile == nullptr || tile->isNull()) {
        painter.fillRect(rect, DozelPalette::ground);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawTiledPixmap(rect, *tile);
    painter.restore();
}
