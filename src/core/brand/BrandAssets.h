#pragma once

#include "core/brand/BrandGraphics.h"
#include "core/brand/BrandMark.h"

#include <QImage>
#include <QString>

#include <expected>
#include <vector>

// Export renditions of the brand: PNG files of the icon and the mark, and SVG documents.
namespace BrandAssets {

struct File {
    QString name;
    int pixels = 0;
};

// The ten files of an icon set, from "icon_16x16.png" to "icon_512x512@2x.png".
const std::vector<File>& iconPixels();
// The mark, glyph and application icon exports at one and two times.
const std::vector<File>& exports();

// The application icon on a transparent square of that side.
std::expected<QImage, BrandAssetError> iconsetImage(int pixels);
// The mark of a tier in ink fitted into the whole square, on a transparent background.
std::expected<QImage, BrandAssetError> markImage(int pixels, BrandMark::Tier tier);

// An SVG document of the mark that strokes in the current colour.
QString svg(BrandMark::Tier tier);

} // namespace BrandAssets
