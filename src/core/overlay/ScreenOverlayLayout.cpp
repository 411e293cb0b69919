/*
 * Fixes the two corner rectangles first, then fits the art space into the height left between
 * them. The point mappings and the dismissal test reuse those stored rectangles, flipping y from
 * screen to local coordinates on the way.
 */
#include "core/overlay/ScreenOverlayLayout.h"

#include <QPainterPath>

#include <algorithm>

ScreenOverlayLayout::ScreenOverlayLayout(const QRectF& available)
    : frame(available) {
    // These read the frame, which the initialiser list has already set.
    const double W = width();
    const double H = height();
    const double margin = std::min({0.04 * W, 0.04 * H, 20.0});
    const double gap = std::min(0.02 * H, 8.0);

    countdown = QRectF(margin, margin, std::min(0.23 * W, 190.0), std::min(0.12 * H, 100.0));
    const double dismissWidth = std::min(0.28 * W, 120.0);
    const double dismissHeight = std::min(0.16 * H, 40.0);
    dismiss =
        QRectF(W - margin - dismissWidth, H - margin - dismissHeight, dismissWidth, dismissHeight);

    const double top = countdown.bottom() + gap;
    const double bottom = dismiss.top() - gap;
    // On a 1440 by 900 frame the countdown ends at 120 and the plate starts at 840, so gaps of 8
    // leave 704 points. The scale is then 704 / 330, about 2.13, and the artwork is 1280 by 704 at
    // (80, 128).
    const double room = bottom - top;
    // Without a point of room the art space is at most one point high.
    scale = room >= 1 ? std::min(room / 330, 0.96 * W / 600) : std::min(0.96 * W / 600, 1.0 / 330);
    const double artWidth = 600 * scale;
    const double artHeight = 330 * scale;
    artwork = QRectF((W - artWidth) / 2, bottom - artHeight, artWidth, artHeight);
}

double ScreenOverlayLayout::width() const {
    return std::max(frame.width(), 1.0);
}

double ScreenOverlayLayout::height() const {
    return std::max(frame.height(), 1.0);
}

QPointF ScreenOverlayLayout::localPoint(QPointF screenPoint) const {
    const double frameTop = frame.y() + frame.height(); // the largest y, in screen points
    return {screenPoint.x() - frame.x(), frameTop - screenPoint.y()};
}

QPointF ScreenOverlayLayout::artworkPoint(QPointF screenPoint) const {
    const QPointF local = localPoint(screenPoint);
    // Undoes the placement without clamping, so a point beside the artwork gives coordinates
    // outside 600 by 330.
    return {(local.x() - artwork.x()) / scale, (local.y() - artwork.y()) / scale};
}

bool ScreenOverlayLayout::containsDismiss(QPointF screenPoint) const {
    QPainterPath plate;
    plate.setFillRule(Qt::WindingFill);
    // The plate's radius is in local points and does not follow the artwork's scale.
    plate.addRoundedRect(dismiss, dismissCornerRadius, dismissCornerRadius);
    return plate.contains(localPoint(screenPoint));
}
