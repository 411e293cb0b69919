#include "assets/io/AlphaBytes.h"

#include <QPainter>

#include <algorithm>

std::optional<AlphaBytes> alphaBytes(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    QImage bitmap(image.size(), QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.drawImage(QPoint(0, 0), image);
    }
    const int width = bitmap.width();
    AlphaBytes alpha(static_cast<size_t>(width) * static_cast<size_t>(bitmap.height()));
    auto out = alpha.begin();
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < width; ++x)
            *out++ = row[x * 4 + 3];
    }
    return alpha;
}

std::optional<QRect> visibleBounds(const AlphaBytes& alpha, int width) {
    if (width <= 0)
        return std::nullopt;
    int minX = width, minY = -1, maxX = -1, maxY = -1;
    const auto count = static_cast<qsizetype>(alpha.size());
    for (qsizetype index = 0; index < count; ++index) {
        if (!isVisibleAlpha(alpha[static_cast<size_t>(index)]))
            continue;
        const int x = static_cast<int>(index % width);
        const int y = static_cast<int>(index / width);
        if (minY < 0)
            minY = y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        maxY = y;
    }
    if (maxY < 0)
        return std::nullopt;
    return QRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

QImage dozelCropToContent(const QImage& image) {
    const auto alpha = alphaBytes(image);
    if (!alpha)
        return image;
    const auto bounds = visibleBounds(*alpha, image.width());
    if (!bounds)
        return image;
    const QImage cropped = image.copy(*bounds);
    return cropped.isNull() ? image : cropped;
}
