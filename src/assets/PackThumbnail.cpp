/*
 * Makes a pack's small preview picture from the first frame of its sleep clip, and gives nullopt
 * as soon as a step fails.
 */
#include "assets/PackThumbnail.h"

#include "assets/AnimationPack.h"
#include "assets/BoundedFile.h"
#include "assets/BuiltinCats.h"
#include "assets/ImageCodec.h"

namespace {
constexpr int thumbnailSide = 132;
}

std::optional<QImage> packThumbnail(const QString& packFolder, const AnimationManifest& manifest) {
    const QStringList sleep = manifest.clips.value(toRaw(AnimationClip::sleep));
    // A manifest without a sleep clip yields an empty list, so first() is reached only when a name
    // exists, and that name must pass the check before it is read.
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
