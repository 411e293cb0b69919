#include "core/photo/AlphaOutline.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

DozelError invalidBitmap() {
    return DozelError{QStringLiteral("Dozel.AlphaOutline"), 1,
                      QStringLiteral("Invalid or oversized Alpha bitmap")};
}

// The maximum over a sliding window of 2r + 1 positions along one axis. `in` holds `count`
// positions, each a run of `lanes` bytes `stride` bytes apart (one byte per position for a row,
// a whole row per position for the columns); `out` gets the same shape. Positions outside the
// line count as 0, which changes no maximum of bytes and so clips the window to the line.
//
// Running maxima are kept within blocks of 2r + 1 positions, forwards and backwards; a window
// spans at most two blocks, so its maximum is the backward maximum at its start joined with the
// forward maximum at its end. That is three comparisons per byte whatever the radius, and the
// lane loops vectorise.
class SlidingMax {
public:
    SlidingMax(int count, int lanes, int r)
        : count(count)
        , lanes(lanes)
        , r(r)
        , forward(static_cast<std::size_t>(count + 2 * r) * lanes)
        , backward(forward.size())
        , zeros(static_cast<std::size_t>(lanes), 0) {}

    void run(const std::uint8_t* in, std::ptrdiff_t stride, std::uint8_t* out) {
        const int extended = count + 2 * r;
        const int block = 2 * r + 1;
        auto source = [&](int i) {
            const int position = i - r;
            return position >= 0 && position < count ? in + position * stride : zeros.data();
        };
        for (int first = 0; first < extended; first += block) {
            const int last = std::min(first + block, extended) - 1;
            std::copy_n(source(first), lanes, lane(forward, first));
            for (int i = first + 1; i <= last; ++i)
                join(lane(forward, i - 1), source(i), lane(forward, i));
            std::copy_n(source(last), lanes, lane(backward, last));
            for (int i = last - 1; i >= first; --i)
                join(lane(backward, i + 1), source(i), lane(backward, i));
        }
        // The window of position x runs from extended position x to x + 2r.
        for (int x = 0; x < count; ++x) {
            const std::uint8_t* start = lane(backward, x);
            const std::uint8_t* end = lane(forward, x + block - 1);
            join(start, end, out + x * stride);
        }
    }

private:
    void join(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* result) const {
        for (int l = 0; l < lanes; ++l)
            result[l] = std::max(a[l], b[l]);
    }

    std::uint8_t* lane(std::vector<std::uint8_t>& buffer, int i) {
        return buffer.data() + static_cast<std::size_t>(i) * lanes;
    }

    int count;
    int lanes;
    int r;
    std::vector<std::uint8_t> forward;
    std::vector<std::uint8_t> backward;
    std::vector<std::uint8_t> zeros;
};

} // namespace

std::expected<AlphaOutline, DozelError> AlphaOutline::make(std::span<const std::uint8_t> alpha,
                                                           int width, int height, int radius) {
    // The sides are checked before they are multiplied: two negative sides could otherwise
    // match the byte count.
    if (width < 1 || width > maximumSide || height < 1 || height > maximumSide)
        return std::unexpected(invalidBitmap());
    if (alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::unexpected(invalidBitmap());

    const int r = std::clamp(radius, minimumRadius, maximumRadius);
    AlphaOutline outline;
    outline.padding = r + 2;
    outline.width = width + 2 * outline.padding;
    outline.height = height + 2 * outline.padding;
    const int W = outline.width;
    const int H = outline.height;
    const auto cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);

    std::vector<std::uint8_t> shape(cells, 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&shape[static_cast<std::size_t>(y + outline.padding) * W + outline.padding],
                    &alpha[static_cast<std::size_t>(y) * width], static_cast<std::size_t>(width));
    }

    // Rows first, then columns: together the maximum over the (2r + 1)² square.
    std::vector<std::uint8_t> rows(cells);
    SlidingMax alongRow(W, 1, r);
    for (int y = 0; y < H; ++y) {
        const auto start = static_cast<std::size_t>(y) * W;
        alongRow.run(&shape[start], 1, &rows[start]);
    }
    std::vector<std::uint8_t> grown(cells);
    SlidingMax(H, W, r).run(rows.data(), W, grown.data());

    for (std::size_t i = 0; i < cells; ++i)
        grown[i] = grown[i] > shape[i] ? static_cast<std::uint8_t>(grown[i] - shape[i]) : 0;
    outline.alpha = std::move(grown);
    return outline;
}
