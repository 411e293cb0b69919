#pragma once

#include "core/Instant.h"
#include "core/photo/PhotoEffect.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the user's photo sits in the 600 by 330 art space at one instant: fitted into a 480 by
// 240 box, standing on y = 285 and centred on x = 300, breathing, shaken by a click and, with
// the float effect, swaying about. Drawing and hit testing share this rectangle.
struct PhotoGeometry {
    QRectF frame;

    // `imageSize` is the photo's size in pixels, `scale` the user's size factor (0.65...1.1),
    // `time` the seconds since the reference date of periodic motion
    // (InstantMath::referenceSeconds) and `wiggleAge` the seconds since the last click.
    PhotoGeometry(QSizeF imageSize, double scale, double time, std::optional<Seconds> wiggleAge,
                  bool reducedMotion, PhotoEffect effect);

    // The photo pixel under an art-space point, row 0 at the top; none outside the frame (its
    // right and bottom edges excluded) or for an empty photo.
    std::optional<QPoint> pixel(QPointF at, int width, int height) const;

    bool operator==(const PhotoGeometry&) const = default;
};
