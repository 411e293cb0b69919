/*
 * Keeps repaint damage as one flag per square cell, so overlapping marks just set the same flag
 * again. Marking rounds outward to every cell touched, while unmarking rounds inward to cells
 * wholly covered, so rounding never drops a pixel that needs repainting. Reading back turns the
 * flags into pixel rectangles and leaves them set.
 */
#include "overlay/DamageGrid.h"

#include <algorithm>
#include <utility>

namespace {

// Rounds towards minus infinity, where plain division rounds towards zero: with size 8, pixel -1
// falls in cell -1, not cell 0.
int cellFloor(int value, int size) {
    return value >= 0 ? value / size : -((-value + size - 1) / size);
}

} // namespace

DamageGrid::DamageGrid(int cellSize, const QRect& bounds)
    : cellSize_(cellSize) {
    // Empty bounds leave cells_ empty, which marking and region() test before touching marked_.
    if (bounds.isEmpty())
        return;
    cells_ =
        QRect(QPoint(cellFloor(bounds.left(), cellSize), cellFloor(bounds.top(), cellSize)),
              QPoint(cellFloor(bounds.right(), cellSize), cellFloor(bounds.bottom(), cellSize)));
    marked_.assign(std::size_t(cells_.width()) * std::size_t(cells_.height()), 0);
}

void DamageGrid::mark(const QRect& pixels) {
    if (pixels.isEmpty() || cells_.isEmpty())
        return;
    const QRect cells =
        QRect(QPoint(cellFloor(pixels.left(), cellSize_), cellFloor(pixels.top(), cellSize_)),
              QPoint(cellFloor(pixels.right(), cellSize_), cellFloor(pixels.bottom(), cellSize_)))
            .intersected(cells_);
    if (cells.isEmpty())
        return;
    const int columns = cells_.width();
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        std::fill_n(marked_.begin() + (y - cells_.top()) * columns + (cells.left() - cells_.left()),
                    cells.width(), char(1));
}

void DamageGrid::markColumn(int x, int top, int bottom) {
    if (top > bottom || cells_.isEmpty())
        return;
    const int column = cellFloor(x, cellSize_);
    if (column < cells_.left() || column > cells_.right())
        return;
    // A run wholly above or below the grid leaves first greater than last, so nothing is marked.
    const int first = std::max(cellFloor(top, cellSize_), cells_.top());
    const int last = std::min(cellFloor(bottom, cellSize_), cells_.bottom());
    const int columns = cells_.width();
    for (int y = first; y <= last; ++y)
        marked_[std::size_t(y - cells_.top()) * std::size_t(columns) +
                std::size_t(column - cells_.left())] = 1;
}

QRect DamageGrid::cellsInside(const QRect& pixels) const {
    if (pixels.isEmpty())
        return {};
    // The near edges round up and the far edges down: with size 8, pixels 5 to 23 give cells 1 to
    // 2, which span pixels 8 to 23.
    const QRect inside(QPoint(cellFloor(pixels.left() + cellSize_ - 1, cellSize_),
                              cellFloor(pixels.top() + cellSize_ - 1, cellSize_)),
                       QPoint(cellFloor(pixels.right() + 1, cellSize_) - 1,
                              cellFloor(pixels.bottom() + 1, cellSize_) - 1));
    return inside.intersected(cells_);
}

QRegion DamageGrid::region() const {
    if (cells_.isEmpty())
        return {};
    const int columns = cells_.width();
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band; // runs of the band being grown, in cells
    std::vector<std::pair<int, int>> runs;
    int bandTop = 0;
    const auto addBand = [&](int top, int rows) {
        for (const auto& [left, right] : band)
            rects.emplace_back((cells_.left() + left) * cellSize_, (cells_.top() + top) * cellSize_,
                               (right - left) * cellSize_, rows * cellSize_);
    };
    for (int row = 0; row < cells_.height(); ++row) {
        runs.clear();
        const char* line = marked_.data() + std::size_t(row) * std::size_t(columns);
        for (int x = 0; x < columns;) {
            if (!line[x]) {
                ++x;
                continue;
            }
            // A run is half-open: left is its first marked cell, x the one after its last.
            const int left = x;
            while (x < columns && line[x])
                ++x;
            runs.emplace_back(left, x);
        }
        // A row with the same runs only makes the current band taller.
        if (runs == band)
            continue;
        addBand(bandTop, row - bandTop);
        band.swap(runs);
        bandTop = row;
    }
    // The last band has no differing row after it to close it.
    addBand(bandTop, cells_.height() - bandTop);
    QRegion region;
    // setRects() relies on sorted, non-overlapping rectangles, with equal spans within a band; the
    // scan order provides that.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}
