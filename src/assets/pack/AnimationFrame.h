#pragma once

#include "assets/io/AlphaBytes.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// One pack frame: the upright image's pixel size, its alpha bytes for hit testing and bounds,
// and the normalised PNG that is persisted in place of the file it was read from. The decoded
// image itself is not kept: a pack of 32 frames would hold 16 MB of pixels between breaks for
// nothing. Whoever draws a frame decodes it from `png` (the views keep what they show).
struct AnimationFrame {
    QSize size;
    AlphaBytes alpha;
    QByteArray png;

    // The frame decoded from its PNG, as it was decoded from the pack's file.
    QImage decodedImage() const;
};
