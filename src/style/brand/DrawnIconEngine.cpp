/*
 * Turns one drawing function into an icon of any size. A pixmap request is first cut to a square,
 * then drawn onto a fresh transparent image, while a direct paint goes straight through the
 * caller's painter. Nothing is cached here, so the drawing function runs again for each rendition.
 */
#include "style/brand/DrawnIconEngine.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <utility>

DrawnIconEngine::DrawnIconEngine(Drawing drawing, int side, QList<QSize> sizes)
    : drawing_(std::move(drawing))
    , side_(side)
    , sizes_(std::move(sizes)) {}

void DrawnIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const int side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    painter->save();
    // Centres the square: a 40 × 24 rect gives a side of 24 and a shift of 8 to the right.
    painter->translate(rect.x() + (rect.width() - side) / 2.0,
                       rect.y() + (rect.height() - side) / 2.0);
    drawing_(*painter, QSizeF(side, side));
    painter->restore();
}

QSize DrawnIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    // Drawn, so any square size is exact.
    const int side = std::min(size.width(), size.height());
    // An empty or negative request falls back to the icon's own side.
    return side > 0 ? QSize(side, side) : QSize(side_, side_);
}

QPixmap DrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1);
}

QPixmap DrawnIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                      qreal) {
    // QIcon hands over the size in device pixels (and sets the ratio on the result itself),
    // so drawing at that size is drawing at the display's resolution.
    const QSize side = actualSize(size, mode, state);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage starts with undefined pixels.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved away.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing_(painter, QSizeF(side));
    }
    return QPixmap::fromImage(std::move(image));
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return sizes_;
}

QString DrawnIconEngine::key() const {
    return QStringLiteral("DrawnIconEngine");
}

QIconEngine* DrawnIconEngine::clone() const {
    return new DrawnIconEngine(drawing_, side_, sizes_);
}
