#include "assets/HeifDecoder.h"

// Not wired to libheif yet: until it is, HEIC and HEIF bytes read as undecodable images.
namespace HeifDecoder {

std::optional<QSize> pixelSize(const QByteArray&) {
    return std::nullopt;
}

std::optional<QImage> decode(const QByteArray&) {
    return std::nullopt;
}

} // namespace HeifDecoder
