#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

// What a view repaints, gathered on a grid of square cells aligned with the view's origin: the
// marks (any number of small overlapping rectangles, such as the pieces of a swept outline or the
// columns of a moving edge) are read back row by row into y-x bands. Hundreds of unions of a
// growing region, one rectangle at a time, cost more than the paint.
class DamageGrid {
public:
    // Marks outside `bounds` (view pixels) are cut off.
    DamageGrid(int cellSize, const QRect& bounds);

    int cellSize() const { return cellSize_; }

    // Marks every cell the pixels touch.
    void mark(const QRect& pixels);
    // Marks the cells of one column of pixels from `top` to `bottom`, both included.
    void markColumn(int x, int top, int bottom);

    // Unmarks every marked cell inside `pixels` for which `hidden` (given the cell's pixels) is
    // true.
    template <typename Hidden>
    void unmarkIf(const QRect& pixels, Hidden hidden) {
        const QRect within = cellsInside(pixels);
        for (int y = within.top(); y <= within.bottom(); ++y) {
            char* line =
                marked_.data() + std::size_t(y - cells_.top()) * std::size_t(cells_.width());
            for (int x = within.left(); x <= within.right(); ++x) {
                if (line[x - cells_.left()] &&
                    hidden(QRect(x * cellSize_, y * cellSize_, cellSize_, cellSize_)))
                    line[x - cells_.left()] = 0;
            }
        }
    }

    // The marked cells in y-x banded order without overlaps, as a region keeps its rectangles.
    QRegion region() const;

private:
    // The grid's cells wholly inside `pixels`, in cell units.
    QRect cellsInside(const QRect& pixels) const;

    int cellSize_;
    QRect cells_; // the cells the bounds touch, in cell units
    std::vector<char> marked_;
};
