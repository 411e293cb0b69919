#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// HEIC and HEIF photos: Qt has no reader for them, so they are decoded with libheif. Both answer
// none for bytes that cannot be read.
namespace HeifDecoder {

// The primary image's stored pixel size, from the container without decoding.
std::optional<QSize> pixelSize(const QByteArray& bytes);

// The primary image, upright (the container's rotation and mirroring applied).
std::optional<QImage> decode(const QByteArray& bytes);

} // namespace HeifDecoder
