/*
 * Decodes the kept PNG on request within the pack's side and area limits, answering a null image
 * when decoding fails.
 */
#include "assets/pack/AnimationFrame.h"

#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationPack.h"

QImage AnimationFrame::decodedImage() const {
    const auto image =
        ImageCodec::decode(png, ImageFormat::png, AnimationPack::maxFrameSide,
                           double(AnimationPack::maxFrameSide) * AnimationPack::maxFrameSide);
    return image ? *image : QImage();
}
