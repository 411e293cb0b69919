#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The compact overlay: a 640 by 420 card, scaled down to fit when the display is small, placed
// a little below the middle of a display's visible frame.
//
// Screen points have y up (x right, y from the bottom of the primary display), so a screen
// rectangle's y is its bottom edge. The card's canvas has its origin at the top-left, y down.
struct OverlayLayout {
    QRectF frame;     // where the scaled canvas sits, in screen points (y up)
    double scale = 1; // canvas points to screen points, at most 1

    // In canvas points.
    static constexpr QSizeF size{640, 420};
    static constexpr QRectF artworkFrame{20, 30, 600, 330};  // the art space, at scale 1
    static constexpr QRectF controlsFrame{84, 347, 472, 64}; // the control strip
    static constexpr double controlsCornerRadius = 18;

    // `available` is a display's visible frame in screen points; sides under 1 count as 1.
    explicit OverlayLayout(const QRectF& available);

    QPointF canvasPoint(QPointF screenPoint) const;
    QPointF artworkPoint(QPointF screenPoint) const;

    // Whether a screen point is on the control strip (its rounded rectangle), the one place the
    // card takes the pointer besides the animal.
    bool onControls(QPointF screenPoint) const;
    // Whether a screen point is on the drawn cat in its default pose or on the control strip.
    bool containsInteractivePoint(QPointF screenPoint) const;
};
