/*
 * Works out the canvas and its scale once in the constructor; the two point methods then divide by
 * that scale to turn local points into art-space units.
 */
#include "core/photo/ScreenPhotoPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ScreenPhotoPlacement::ScreenPhotoPlacement(const ScreenOverlayLayout& layout, PhotoEffect effect,
                                           Seconds elapsed, bool reducedMotion) {
    if (effect != PhotoEffect::roam) {
        canvas = layout.artwork;
        scale = layout.scale;
        return;
    }

    const double W = layout.width();
    const double H = layout.height();
    const double margin = std::min({0.035 * W, 0.035 * H, 16.0});
    const double top = layout.countdown.bottom() + margin;
    const double bottom = layout.dismiss.top() - margin;
    const double room = std::max(bottom - top, 1.0);

    const double width = std::min({room * 600 / 330 * 0.72, 0.42 * W, 640.0});
    scale = width / 600;
    const double height = 330 * scale;
    const double inset = 8 * scale;

    // The range of the canvas's top-left corner.
    const double x0 = margin + inset;
    // If the canvas does not fit, the range shrinks to its start and the photo stays still on this
    // axis.
    const double x1 = std::max(x0, W - margin - inset - width);
    const double y0 = top + inset;
    const double y1 = std::max(y0, bottom - inset - height);

    const bool moving = !reducedMotion && std::isfinite(elapsed);
    const double t = moving ? std::numbers::pi * std::max(elapsed, 0.0) : 0;
    // The factor runs smoothly from 0 to 1 and back: t / 8 is pi at 8 s (far side) and 2 pi at 16
    // s (start).
    const double x = x0 + (1 - std::cos(t / 8)) / 2 * (x1 - x0);
    const double y = y0 + (1 - std::cos(t / 6)) / 2 * (y1 - y0);
    canvas = QRectF(x, y, width, height);
}

QPointF ScreenPhotoPlacement::artworkPoint(QPointF localPoint) const {
    return (localPoint - canvas.topLeft()) / scale;
}

// The canvas origin is not subtracted, so a roaming canvas adds none of its own movement to a
// stroke.
QPointF ScreenPhotoPlacement::pettingPoint(QPointF localPoint) const {
    return localPoint / scale;
}
