#pragma once

#include <QPointF>
#include <QRectF>

// The screen overlay spread over a display's whole visible frame: the countdown at the
// top-left, the dismissal plate at the bottom-right and the 600 by 330 art space scaled into
// the room between them, centred and standing on the bottom of that room.
//
// `frame` is in screen points (y up); the other rectangles are local: origin at the top-left
// corner of the visible frame, y down.
struct ScreenOverlayLayout {
    QRectF frame; // the visible frame it was made from
    QRectF artwork;
    QRectF countdown;
    QRectF dismiss;
    double scale = 1; // local points per art-space point

    static constexpr double dismissCornerRadius = 6;

    // Sides of `available` under 1 count as 1.
    explicit ScreenOverlayLayout(const QRectF& available);

    QPointF localPoint(QPointF screenPoint) const;
    QPointF artworkPoint(QPointF screenPoint) const;
    bool containsDismiss(QPointF screenPoint) const;

    // The visible frame's sides as the layout measured them (at least 1 each).
    double width() const;
    double height() const;
};
