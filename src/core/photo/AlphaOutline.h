#pragma once

#include "core/DozelError.h"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

// The mask of a ring just outside a photo's opaque shape: the shape grown by a square of the
// given radius, minus the shape itself. The mask is `padding` pixels larger than the photo on
// every side, so the photo's pixel (x, y) is the mask's pixel (x + padding, y + padding).
struct AlphaOutline {
    int width = 0;                   // the photo's width plus twice the padding
    int height = 0;                  // the photo's height plus twice the padding
    int padding = 0;                 // the clamped radius + 2
    std::vector<std::uint8_t> alpha; // width × height bytes, row by row from the top

    static constexpr int maximumSide = 1024;
    static constexpr int minimumRadius = 1;
    static constexpr int maximumRadius = 12;

    // `alpha` holds one byte per photo pixel, row-major from the top row. Sides must be 1 to
    // 1024 and the byte count must match; the radius is clamped to 1...12. Fails with
    // "Dozel.AlphaOutline" code 1 otherwise.
    static std::expected<AlphaOutline, DozelError> make(std::span<const std::uint8_t> alpha,
                                                        int width, int height, int radius);
};
