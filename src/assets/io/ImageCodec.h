#pragma once

#include "assets/io/RuntimeModule.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <expected>
#include <optional>

// The kinds of image we accept from outside. The kind is always taken from the bytes' own
// signature, never from a file name, so a JPEG named "frame.png" is a JPEG.
enum class ImageFormat { unknown, png, jpeg, heic, heif };

namespace ImageCodec {

ImageFormat sniff(const QByteArray& bytes);

// Whether this process can decode `format` at all: HEIC and HEIF need the HEIF module, which
// this opens. Without it pixelSize() and decode() read them as unreadable.
std::expected<void, ModuleError> canRead(ImageFormat format);

// The stored pixel size from the header, without decoding the pixels; none when the header
// cannot be read as `format`.
std::optional<QSize> pixelSize(const QByteArray& bytes, ImageFormat format);

enum class DecodeFailure { unreadable, tooLarge };

// Decodes the bytes as `format`, upright (the file's orientation applied) and, when a side is
// longer than `maxSide`, scaled down so that the longer side is `maxSide`. Refuses as too large
// what would build an image of more than `pixelBudget` pixels before building it: for PNG and
// JPEG the header's size, for HEIF what its grids, overlays and coded streams really make, which
// its stated size doesn't bound.
std::expected<QImage, DecodeFailure> decode(const QByteArray& bytes, ImageFormat format,
                                            int maxSide, double pixelBudget);

enum class EncodeFailure { noEncoder, writeFailed };

// A PNG of exactly the image's pixels: a fresh copy without text, colour profile or other
// metadata of its source, so the same pixels always give the same bytes. Every import and cutout
// waits for this encode, so it is made for speed: each row filtered the same way and zlib's
// level 2, which on a photo costs a few percent in size.
std::expected<QByteArray, EncodeFailure> encodePng(const QImage& image);

} // namespace ImageCodec
