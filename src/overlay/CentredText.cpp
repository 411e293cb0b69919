#include "overlay/CentredText.h"

#include <QFontMetricsF>

namespace CentredText {

QRectF rect(const QFont& font, const QString& text, QPointF centre) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.ascent() + metrics.descent();
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

void draw(QPainter& painter, const QFont& font, const QString& text, QPointF centre) {
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    const double baseline =
        centre.y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
    painter.drawText(QPointF(centre.x() - width / 2, baseline), text);
}

} // namespace CentredText
