#pragma once

#include "assets/io/AlphaBytes.h"

#include <QByteArray>
#include <QImage>

// One decoded pack frame: the upright image, its alpha bytes for hit testing and bounds, and the
// normalised PNG that is persisted in place of the file it was read from.
struct AnimationFrame {
    QImage image;
    AlphaBytes alpha;
    QByteArray png;
};
