#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

class QWidget;

// The background of windows and window columns: the painted ground in 512-point tiles, or the
// flat ground colour without it.
namespace PaintedGround {

// The tiles start at the rectangle's top-left corner.
void paint(QPainter& painter, const QRectF& rect);
// The same with a given tile (none for the flat colour).
void paint(QPainter& painter, const QRectF& rect, const QPixmap* tile);
// The tiles start at `origin`, in the painter's coordinates: pieces of one ground painted by
// neighbouring widgets continue one another when each names the same origin.
void paint(QPainter& painter, const QRectF& rect, QPointF origin, const QPixmap* tile);
// The widget's rectangle as its part of the ground of its whole window, tiled from the window's
// top-left corner, so columns side by side show one picture without a seam between them.
void paintInWindow(QPainter& painter, const QWidget& widget);

} // namespace PaintedGround
