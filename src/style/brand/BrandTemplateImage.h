#pragma once

#include <QIcon>
#include <QPainter>
#include <QString>

// The tray's image of the product: the brand mark's glyph tier drawn on demand.
//
// Tray panels here may be light or dark and nothing tints the image for them (there is no
// template-image inversion on this desktop), so the glyph is the black mark inside a thin light
// rim: the black reads on a light panel, the rim outlines it on a dark one.
namespace BrandTemplateImage {

// What the image says in words: the tray puts it in its tooltip.
inline constexpr char description[] = "Dozel";

// The tray image of `box` × `box` device-independent pixels.
QIcon statusBarGlyph(double box);

// Draws the glyph with its rim into (0, 0, box, box).
void drawGlyph(QPainter& painter, double box);

} // namespace BrandTemplateImage
