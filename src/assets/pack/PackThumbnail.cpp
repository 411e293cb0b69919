/*
 * Makes a small picture from one frame without loading the whole pack. The frame's name, byte size
 * and stated pixel size are checked in turn, each before the step that relies on it, and a failure
 * at any of them gives no picture.
 */
#include "assets/pack/PackThumbnail.h"

#include "assets/io/AlphaBytes.h"
#include "assets/io/BoundedFile.h"
#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationPack.h"

namespace {
constexpr int thumbnailSide = 132;
}

std::optional<QImage> packThumbnail(const QString& packFolder, const AnimationManifest& manifest) {
    const QStringList sleep = manifest.clips.value(toRaw(AnimationClip::sleep));
    if (sleep.isEmpty() || !AnimationPack::isValidFrameName(sleep.first()))
        return std::nullopt;
    auto folder = BoundedFile::Folder::open(packFolder);
    if (!folder)
        return std::nullopt;
    const auto bytes = folder->read(sleep.first(), AnimationPack::frameByteLimit);
    if (!bytes)
        return std::nullopt;
    // The header's size bounds what decoding may allocate; no valid frame is larger.
    const ImageFormat format = ImageCodec::sniff(*bytes);
    const auto size = ImageCodec::pixelSize(*bytes, format);
    if (!size || size->isEmpty() || size->width() > AnimationPack::maxFrameSide ||
        size->height() > AnimationPack::maxFrameSide)
        return std::nullopt;
    // Scaling comes before cropping, so the result can be well under 132 pixels: a 512-pixel
    // square frame whose visible part is half as wide ends up about 66 wide.
    const auto image =
        ImageCodec::decode(*bytes, format, thumbnailSide,
                           double(AnimationPack::maxFrameSide) * AnimationPack::maxFrameSide);
    if (!image)
        return std::nullopt;
    return dozelCropToContent(*image);
}
