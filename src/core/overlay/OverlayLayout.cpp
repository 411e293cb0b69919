/*
 * Places the card once, in the constructor, and afterwards maps screen points back through the
 * stored frame and scale. Hit tests go from screen to canvas and, for the cat, on to the art
 * space, so the shapes keep their unscaled sizes however small the card is drawn.
 */
#include "core/overlay/OverlayLayout.h"

#include "core/cat/CatHitGeometry.h"

#include <QPainterPath>

#include <algorithm>

OverlayLayout::OverlayLayout(const QRectF& available) {
    const double W = std::max(available.width(), 1.0);
    const double H = std::max(available.height(), 1.0);
    const double minY = available.y();
    const double maxY = minY + H;

    // Taking at most a quarter of each side leaves at least half for the card, so the scale stays
    // above 0 and can be divided by. A 400 by 300 display gives a margin of 16 and a scale of
    // 0.575.
    const double margin = std::min({16.0, W / 4, H / 4});
    scale = std::min({(W - 2 * margin) / size.width(), (H - 2 * margin) / size.height(), 1.0});
    const double width = size.width() * scale;
    const double height = size.height() * scale;

    const double x = available.x() + W / 2 - width / 2;
    // The card's bottom edge: somewhat below the centre, then kept inside the margins, the top
    // margin winning when both cannot hold.
    double y = minY + H / 2 - height / 2 - std::min(0.1 * H, 100.0);
    y = std::max(y, minY + margin);
    y = std::min(y, maxY - margin - height);
    frame = QRectF(x, y, width, height);
}

QPointF OverlayLayout::canvasPoint(QPointF screenPoint) const {
    const double frameTop = frame.y() + frame.height(); // the largest y, in screen points
    // With the frame at (400, 150), 640 by 420 and scale 1, the top is at 570 and screen point
    // (500, 500) becomes canvas point (100, 70).
    return {(screenPoint.x() - frame.x()) / scale, (frameTop - screenPoint.y()) / scale};
}

QPointF OverlayLayout::artworkPoint(QPointF screenPoint) const {
    return canvasPoint(screenPoint) - artworkFrame.topLeft();
}

bool OverlayLayout::onControls(QPointF screenPoint) const {
    QPainterPath strip;
    strip.setFillRule(Qt::WindingFill);
    strip.addRoundedRect(controlsFrame, controlsCornerRadius, controlsCornerRadius);
    return strip.contains(canvasPoint(screenPoint));
}

bool OverlayLayout::containsInteractivePoint(QPointF screenPoint) const {
    const QPointF art = artworkPoint(screenPoint);
    // Points outside the art space are passed on too, as fractions below 0 or above 1. The strip
    // needs its own test because it reaches below the art space.
    return CatHitGeometry::contains(art.x() / artworkFrame.width(),
                                    art.y() / artworkFrame.height()) ||
           onControls(screenPoint);
}
