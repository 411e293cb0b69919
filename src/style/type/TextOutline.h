#pragma once

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Text as a filled outline, for the labels that sit on a turned piece of paper.
//
// Drawn as text through a rotation, every glyph is still put down on the pixel grid on its own,
// so a line turned by a fraction of a degree steps a whole pixel up or down in the middle of a
// word. An outline has no grid: filled through the same rotation, its baseline runs straight at
// every scale. The outline is the layout QPainter::drawText would make (tracking and the
// fallback faces of other scripts included).
namespace TextOutline {

// One line whose layout box has its top-left corner at the origin (where QStaticText would
// draw it).
QPainterPath line(const QString& text, const QFont& font);
// How wide that line is (its advance), measured as the outline is laid out.
double lineWidth(const QString& text, const QFont& font);

// Wrapped at word boundaries into `box`'s width and placed in it as the alignment says
// (left, centre or right; top, centre or bottom), as drawText(box, TextWordWrap | alignment)
// would. A "\n" breaks the line.
QPainterPath wrapped(const QString& text, const QFont& font, const QRectF& box,
                     Qt::Alignment alignment);

// The size the wrapped text takes at that width.
QSizeF wrappedSize(const QString& text, const QFont& font, double width);

} // namespace TextOutline
