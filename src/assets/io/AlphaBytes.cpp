/*
 * Extracts an image's alpha into a tightly packed byte array, finds the rectangle of visible
 * pixels in it and crops to that rectangle. Formats with a known alpha byte are read in place;
 * others are first drawn into an RGBA bitmap. Cropping chains the two steps and hands back the
 * input image whenever one of them yields nothing.
 */
#include "assets/io/AlphaBytes.h"

#include <QPainter>

#include <algorithm>

namespace {

// Where a pixel's alpha byte lies in a 32-bit format whose alpha drawing over transparency keeps
// as it is (premultiplying leaves alpha alone), so it is read straight from the pixels instead of
// drawing a copy first: a pack's frames are all such images and are read at every loading.
std::optional<int> alphaByteOffset(QImage::Format format) {
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // ARGB32 is a native 32-bit word with alpha in its top byte, so its place in memory
        // depends on byte order; RGBA8888 fixes the byte order itself.
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 3;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<AlphaBytes> alphaBytes(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    if (const auto offset = alphaByteOffset(image.format())) {
        const int width = image.width();
        AlphaBytes alpha(static_cast<size_t>(width) * static_cast<size_t>(image.height()));
        auto out = alpha.begin();
        for (int y = 0; y < image.height(); ++y) {
            // Each row is fetched anew because scan lines may be padded, while the output has no
            // gaps.
            const uchar* row = image.constScanLine(y) + *offset;
            for (int x = 0; x < width; ++x)
                *out++ = row[x * 4];
        }
        return alpha;
    }
    QImage bitmap(image.size(), QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter, and so the painting, before the pixels are read.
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
    const auto rows = static_cast<int>(alpha.size() / static_cast<size_t>(width));
    const auto rest = static_cast<int>(alpha.size() % static_cast<size_t>(width));
    // One extra pass covers a partial last row: 10 bytes at width 4 give 2 full rows and a rest of
    // 2. With no rest the length is 0 and the pass is skipped without reading.
    for (int y = 0; y <= rows; ++y) {
        const std::uint8_t* row = alpha.data() + static_cast<size_t>(y) * width;
        const int length = y < rows ? width : rest;
        int first = 0;
        while (first < length && !isVisibleAlpha(row[first]))
            ++first;
        if (first == length)
            continue;
        int last = length - 1;
        // Needs no lower bound, since the pixel at `first` is visible and stops it.
        while (!isVisibleAlpha(row[last]))
            --last;
        if (minY < 0)
            minY = y;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        maxY = y;
    }
    if (maxY < 0)
        return std::nullopt;
    // The maxima are inclusive, hence the + 1: columns 2 to 5 make a width of 4.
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
