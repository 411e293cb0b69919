#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>

// The translated "Purr…" that the animal shows while it purrs, in the art space.
namespace PurrText {

void draw(QPainter& painter, QPointF centre);
QRectF rect(QPointF centre);

} // namespace PurrText
