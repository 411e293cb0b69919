#pragma once

#include <QByteArray>

#include <optional>

// What decoding a HEIF container's primary image really builds. The size a container states for
// its primary image (its `ispe` property) bounds nothing: a grid or an overlay builds a canvas of
// the size in its own payload, every coded image is decoded at the size its HEVC parameter set
// names, tiles are decoded one by one, and an alpha image comes on top. This reads the item
// structure the way libheif does and sums what it will allocate, before libheif decodes a pixel.
namespace HeifLayout {

struct Cost {
    double largestImage = 0; // pixels of the largest single image decoding builds
    double totalPixels = 0;  // pixels of every image decoding builds (canvases, tiles, alpha)
};

enum class Verdict { fits, tooLarge, unreadable };

// The cost of decoding the primary image with its alpha; none when the structure is broken or
// uses a kind of image we don't decode, which libheif would refuse as well.
std::optional<Cost> primaryCost(const QByteArray& bytes);

// Fits when no image that decoding builds holds more than `pixelBudget` pixels and all of them
// together no more than four times that: a genuine tiled photo with alpha builds its canvas and
// its tiles (a little more than the canvas where tiles overhang its edge), twice.
Verdict check(const QByteArray& bytes, double pixelBudget);

} // namespace HeifLayout
