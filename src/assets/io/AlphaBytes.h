#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

// The alpha of a decoded image as one byte per pixel, rows from the top, left to right. Photos,
// pack frames and outline masks share this layout, so hit tests and bounds agree everywhere.
using AlphaBytes = std::vector<std::uint8_t>;

// One threshold for "visible" serves every hit test, every opaque bound and every crop: a pixel
// whose alpha is 24 or less is treated as empty, so faint fringes never catch the pointer.
inline constexpr std::uint8_t invisibleAlphaCeiling = 24;

constexpr bool isVisibleAlpha(std::uint8_t alpha) {
    return alpha > invisibleAlphaCeiling;
}

// Draws the image over a transparent 8-bit RGBA bitmap with premultiplied alpha and keeps its
// alpha channel; none when the bitmap cannot be made.
std::optional<AlphaBytes> alphaBytes(const QImage& image);

// The smallest rectangle (in pixels, origin top-left) holding every visible pixel of an alpha
// layout `width` pixels wide; none when no pixel is visible.
std::optional<QRect> visibleBounds(const AlphaBytes& alpha, int width);

// Crops an image to its visible pixels (alpha 25 or more); an image with none comes back whole.
QImage dozelCropToContent(const QImage& image);
