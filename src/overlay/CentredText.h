#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// One line of text placed by its centre: the advance width and the line's ascent plus descent
// centre it, not the glyphs' ink, so a text sits at the same place whatever its letters.
namespace CentredText {

// `font` as made, not resolved against a paint device: its measures are kept for the next call.
QRectF rect(const QFont& font, const QString& text, QPointF centre);
void draw(QPainter& painter, const QFont& font, const QString& text, QPointF centre);

} // namespace CentredText
