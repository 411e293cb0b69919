#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <expected>
#include <optional>

// HEIC and HEIF photos: Qt has no reader for them, so they are decoded with libheif. Both answer
// none for bytes that cannot be read.
namespace HeifDecoder {

// The primary image's stored pixel size, from the container without decoding.
std::optional<QSize> pixelSize(const QByteArray& bytes);

enum class Failure { unreadable, tooLarge };

// The primary image, upright (the container's rotation and mirroring applied). Refused as too
// large, before libheif decodes anything, when an image decoding would build holds more than
// `pixelBudget` pixels (see HeifLayout); libheif's own size limit is set from the same budget.
std::expected<QImage, Failure> decode(const QByteArray& bytes, double pixelBudget);

} // namespace HeifDecoder
