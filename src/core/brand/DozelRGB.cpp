/*
 * Turns brand channels into Qt colours, narrowing the stored doubles to floats.
 */
#include "core/brand/DozelRGB.h"

QColor DozelRGB::color(Channel channel, double alpha) {
    return QColor::fromRgbF(static_cast<float>(channel.r), static_cast<float>(channel.g),
                            static_cast<float>(channel.b), static_cast<float>(alpha));
}
