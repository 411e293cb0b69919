#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRectF>

// The background of windows and window columns: the painted ground in 512-point tiles from the
// rectangle's top-left corner, or the flat ground colour without it.
namespace PaintedGround {

void paint(QPainter& painter, const QRectF& rect);
// The same with a given tile (none for the flat colour).
void paint(QPainter& painter, const QRectF& rect, const QPixmap* tile);

} // namespace PaintedGround
