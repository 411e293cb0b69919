#include "assets/pack/PackThumbnail.h"

#include "assets/io/BoundedFile.h"
#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationPack.h"
#include "assets/pack/BuiltinCats.h"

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
    const auto image = ImageCodec::decode(*bytes, ImageCodec::sniff(*bytes), thumbnailSide);
    if (!image)
        return std::nullopt;
    return dozelCropToContent(*image);
}
