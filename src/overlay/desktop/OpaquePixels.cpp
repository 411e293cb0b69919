#include "overlay/desktop/OpaquePixels.h"

#include <QRect>

#include <vector>

namespace OpaquePixels {

namespace {

// The runs of one row, as [left, right) pairs.
void scanRow(const QRgb* row, int width, std::vector<int>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && qAlpha(row[x]) < 128)
            ++x;
        if (x == width)
            break;
        const int left = x;
        while (x < width && qAlpha(row[x]) >= 128)
            ++x;
        runs.push_back(left);
        runs.push_back(x);
    }
}

void addBand(const std::vector<int>& runs, int top, int height, std::vector<QRect>& rects) {
    for (std::size_t i = 0; i < runs.size(); i += 2)
        rects.emplace_back(runs[i], top, runs[i + 1] - runs[i], height);
}

} // namespace

QRegion region(const QImage& image) {
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QRect> rects;
    std::vector<int> band; // the runs of the band being grown
    std::vector<int> runs;
    int bandTop = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        scanRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), runs);
        if (runs == band)
            continue;
        addBand(band, bandTop, y - bandTop, rects);
        band.swap(runs);
        bandTop = y;
    }
    addBand(band, bandTop, pixels.height() - bandTop, rects);
    QRegion result;
    // The rectangles are already in y-x banded order and do not overlap.
    result.setRects(rects.data(), int(rects.size()));
    return result;
}

} // namespace OpaquePixels
