// The pack manifest ("animation.json") as a pack folder or a catalog archive brings it: read,
// checked against the pack rules and, when it passes, decoded as a pack whose every frame is one
// small picture, so the rules' promises reach the decoder too.

#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationPack.h"
#include "fuzz/FuzzSupport.h"

#include <QImage>

namespace {

QByteArray frame;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::black);
    frame = ImageCodec::encodePng(image).value();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto manifest = AnimationManifest::fromJson(FuzzSupport::bytes(data, size));
    if (!manifest)
        return 0;
    // What is written reads back as the same record.
    FuzzSupport::require(AnimationManifest::fromJson(manifest->toJson()) == *manifest,
                         "a manifest reads back as written");
    const auto names = AnimationPack::validate(*manifest);
    if (!names) {
        (void)names.error().description();
        return 0;
    }
    FuzzSupport::require(names->size() <= AnimationPack::maxDistinctFrames,
                         "at most 32 distinct frames pass");
    for (const QString& name : *names)
        FuzzSupport::require(AnimationPack::isValidFrameName(name), "every frame name is valid");

    AnimationArchive archive{*manifest, {}};
    for (const QString& name : *names)
        archive.frames.insert(name, frame);
    const auto pack = AnimationPack::decode(archive);
    FuzzSupport::require(pack.has_value(), "a valid manifest with good frames decodes");
    FuzzSupport::require(pack->frames().size() == names->size(), "every frame is decoded once");
    (void)pack->entryDuration();
    (void)pack->leaveDuration();
    return 0;
}
