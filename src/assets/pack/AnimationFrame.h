#pragma once

#include "assets/io/AlphaBytes.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

// One pack frame: the upright image's pixel size, which of its pixels are visible for hit
// testing, and the normalised PNG that is persisted in place of the file it was read from. The
// decoded image itself is not kept: a pack of 32 frames would hold 16 MB of pixels between breaks
// for nothing. Whoever draws a frame decodes it from `png` (the views keep what they show).
struct AnimationFrame {
    QSize size;
    // Whether each pixel is visible (isVisibleAlpha), rows from the top, left to right: all a
    // hit test asks, kept for every frame between breaks at an eighth of the alpha bytes.
    std::vector<bool> visible;
    QByteArray png;

    // The frame decoded from its PNG, as it was decoded from the pack's file.
    QImage decodedImage() const;
};
