#include "overlay/desktop/CutDissolve.h"

#include <cmath>
#include <vector>

namespace CutDissolve {

namespace {

// The 4 by 4 Bayer matrix: the order in which a block's place in a tile of sixteen fills in,
// spread evenly at every step.
constexpr int order[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int floorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

QRegion kept(const QRect& bounds, double opacity) {
    if (bounds.isEmpty() || !(opacity > 0))
        return {};
    if (opacity >= 1)
        return bounds;
    const int level = int(std::lround(opacity * 16));
    if (level <= 0)
        return {};
    if (level >= 16)
        return bounds;
    std::vector<QRect> rects;
    const int firstRow = floorDiv(bounds.top(), blockSize);
    const int lastRow = floorDiv(bounds.bottom(), blockSize);
    const int firstColumn = floorDiv(bounds.left(), blockSize);
    const int lastColumn = floorDiv(bounds.right(), blockSize);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int* line = order[((row % 4) + 4) % 4];
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (line[((column % 4) + 4) % 4] >= level)
                continue;
            // Neighbouring kept blocks of a row become one rectangle.
            const QRect block =
                QRect(column * blockSize, row * blockSize, blockSize, blockSize) & bounds;
            if (!rects.empty() && rects.back().top() == block.top() &&
                rects.back().right() + 1 == block.left())
                rects.back().setRight(block.right());
            else
                rects.push_back(block);
        }
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace CutDissolve
