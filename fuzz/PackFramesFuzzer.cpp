// A pack's frame files as a pack folder or an imported archive brings them: one PNG from the
// input, decoded and normalised as every frame of a pack, on its own and beside a frame of
// another size (the canvas rule).

#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationPack.h"
#include "fuzz/FuzzSupport.h"

#include <QImage>

namespace {

AnimationManifest manifest;
QByteArray reference;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    manifest.name = manifest.author = manifest.rights = QStringLiteral("fuzz");
    manifest.fps = 12;
    manifest.clips = {{QStringLiteral("sleep"), {QStringLiteral("a.png"), QStringLiteral("b.png")}},
                      {QStringLiteral("pet"), {QStringLiteral("b.png")}}};
    QImage image(3, 5, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::black);
    reference = ImageCodec::encodePng(image).value();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray frame = FuzzSupport::bytes(data, size);
    const auto alone = AnimationPack::decode(
        {manifest, {{QStringLiteral("a.png"), frame}, {QStringLiteral("b.png"), frame}}});
    if (alone) {
        const QSizeF canvas = alone->canvasSize();
        FuzzSupport::require(canvas.width() >= 1 && canvas.height() >= 1 &&
                                 canvas.width() <= AnimationPack::maxFrameSide &&
                                 canvas.height() <= AnimationPack::maxFrameSide,
                             "a frame is 1 to 512 pixels on each side");
        for (const AnimationFrame& decoded : alone->frames())
            FuzzSupport::require(qsizetype(decoded.visible.size()) ==
                                     qsizetype(decoded.size.width()) * decoded.size.height(),
                                 "one visibility bit per frame pixel");
        // The normalised pack is what the selection file keeps: it decodes again as it is.
        const auto again = AnimationPack::decode(alone->archive());
        FuzzSupport::require(again && again->archive() == alone->archive(),
                             "a normalised pack decodes to itself");
    } else {
        (void)alone.error().description();
    }
    const auto beside = AnimationPack::decode(
        {manifest, {{QStringLiteral("a.png"), reference}, {QStringLiteral("b.png"), frame}}});
    if (beside)
        FuzzSupport::require(beside->canvasSize() == QSizeF(3, 5), "frames share one canvas");
    return 0;
}
