#include "overlay/OpaquePixels.h"

#include <QRect>

#include <vector>

namespace OpaquePixels {

namespace {

// A pixel is drawn at least half opaque when its alpha, the top byte, has its top bit set: four
// pixels at a time are told all drawn or all not from that bit of their AND or OR.
constexpr QRgb halfOpaque = 0x80000000u;

// The runs of one row between `from` and `to`, as [left, right) pairs, added to `runs`.
void scanRow(const QRgb* row, int from, int to, std::vector<int>& runs) {
    const int width = to;
    int x = from;
    while (x < width) {
        while (x + 4 <= width &&
               ((row[x] | row[x + 1] | row[x + 2] | row[x + 3]) & halfOpaque) == 0)
            x += 4;
        while (x < width && (row[x] & halfOpaque) == 0)
            ++x;
        if (x == width)
            break;
        const int left = x;
        while (x + 4 <= width && (row[x] & row[x + 1] & row[x + 2] & row[x + 3] & halfOpaque) != 0)
            x += 4;
        while (x < width && (row[x] & halfOpaque) != 0)
            ++x;
        // A run that goes on from the rectangle before it on the row is one run.
        if (!runs.empty() && runs.back() == left) {
            runs.back() = x;
        } else {
            runs.push_back(left);
            runs.push_back(x);
        }
    }
}

void addBand(const std::vector<int>& runs, int top, int height, std::vector<QRect>& rects) {
    for (std::size_t i = 0; i < runs.size(); i += 2)
        rects.emplace_back(runs[i], top, runs[i + 1] - runs[i], height);
}

} // namespace

QRegion region(const QImage& image, const QRegion& area) {
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRegion within = area.isEmpty() ? QRegion(pixels.rect()) : area & pixels.rect();
    // The region's rectangles come in bands of equal rows, left to right: a row's runs are
    // looked for in the rectangles of its band only.
    const QRect* cell = within.begin();
    const QRect* const cellsEnd = within.end();
    std::vector<QRect> rects;
    std::vector<int> band; // the runs of the band being grown
    std::vector<int> runs;
    const int top = within.boundingRect().top();
    const int bottom = within.boundingRect().bottom() + 1;
    int bandTop = top;
    for (int y = top; y < bottom; ++y) {
        while (cell != cellsEnd && cell->bottom() < y)
            ++cell;
        runs.clear();
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (const QRect* inBand = cell;
             inBand != cellsEnd && inBand->top() <= y && inBand->top() == cell->top(); ++inBand)
            scanRow(row, inBand->left(), inBand->right() + 1, runs);
        if (runs == band)
            continue;
        addBand(band, bandTop, y - bandTop, rects);
        band.swap(runs);
        bandTop = y;
    }
    addBand(band, bandTop, bottom - bandTop, rects);
    QRegion result;
    // The rectangles are already in y-x banded order and do not overlap.
    result.setRects(rects.data(), int(rects.size()));
    return result;
}

} // namespace OpaquePixels
