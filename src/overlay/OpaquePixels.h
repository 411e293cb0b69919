#pragma once

#include <QImage>
#include <QRegion>

// The pixels of a premultiplied ARGB32 picture that are drawn at least half opaque, as a region
// of y-x bands: what a panel without a compositor shows as drawn when it is cut to that region
// (the rest would show black). One pass over the pixels, rows with the same runs merged into
// one band, so a shape of a whole animal is a few hundred rectangles.
namespace OpaquePixels {

// Within `area` (image coordinates) when given, else over the whole image.
QRegion region(const QImage& image, const QRegion& area = {});

} // namespace OpaquePixels
