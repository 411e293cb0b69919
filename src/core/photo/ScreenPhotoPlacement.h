#pragma once

#include "core/Instant.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "core/photo/PhotoEffect.h"

#include <QPointF>
#include <QRectF>

// Where the art space is drawn on the screen overlay for a photo. A roaming photo drifts
// between the countdown and the dismissal plate on two slow back-and-forth paths (16 s across,
// 12 s up and down); every other effect uses the layout's art space. The same arguments always
// give the same placement, so drawing and hit testing agree.
struct ScreenPhotoPlacement {
    QRectF canvas;    // in the layout's local coordinates (y down)
    double scale = 1; // local points per art-space point

    // `elapsed` is the seconds of photo motion; a negative or non-finite value, or reduced
    // motion, holds a roaming photo at the start of its path.
    ScreenPhotoPlacement(const ScreenOverlayLayout& layout, PhotoEffect effect, Seconds elapsed,
                         bool reducedMotion);

    // The art-space point under a local point, for the hit test.
    QPointF artworkPoint(QPointF localPoint) const;
    // A local point in art-space units, so that strokes are measured the same on every display.
    QPointF pettingPoint(QPointF localPoint) const;
};
