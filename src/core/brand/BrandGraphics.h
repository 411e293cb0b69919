#pragma once

#include "core/brand/BrandMark.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <expected>
#include <optional>

enum class BrandAssetError {
    encodingFailed, // the PNG encoding could not be made
    noContext,      // no bitmap could be made to draw into
};

// Draws the brand mark and the application icon into a painter whose y axis points down, in
// the brand colours (device RGB), at any size. Every drawing leaves the painter's state as it
// found it.
namespace BrandGraphics {

// Strokes the mark of a tier fitted into `target`: round caps and joins, the tier's stroke
// width in mark units.
void mark(QPainter& painter, BrandMark::Tier tier, const QRectF& target, const QColor& color);

// The pale superellipse tile for a canvas of the given size, with its faint ink edge.
void tile(QPainter& painter, QSizeF size);

// The whole application icon: the tile and the mark in ink on it.
void appIcon(QPainter& painter, QSizeF size);

// The glyph-tier mark in ink fitted into the square (0, 0, box, box).
void statusBarGlyph(QPainter& painter, double box);

// A new square, transparent bitmap of the given side (8 bits a component, premultiplied
// alpha last), or none when it cannot be made.
std::optional<QImage> bitmap(int pixels);

// The PNG encoding of an image.
std::expected<QByteArray, BrandAssetError> png(const QImage& image);

} // namespace BrandGraphics
