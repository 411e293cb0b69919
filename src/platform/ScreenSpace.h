#pragma once

#include <QPointF>
#include <QRectF>

// Converts between Qt's global coordinates (y down, origin at the top-left of the virtual
// desktop) and the core's screen space (y up, origin at the bottom-left of the primary display).
// Every screen and pointer reading passes through here once, at the platform edge.
class ScreenSpace {
public:
    // `primaryBottom` is the primary display's bottom edge in Qt's coordinates (its height when
    // it sits at the origin).
    explicit ScreenSpace(double primaryBottom)
        : primaryBottom(primaryBottom) {}

    // The space of the running application's primary screen; an empty space (bottom 0) without
    // one.
    static ScreenSpace current();

    QPointF toScreen(QPointF qtPoint) const { return {qtPoint.x(), primaryBottom - qtPoint.y()}; }
    QPointF toQt(QPointF screenPoint) const {
        return {screenPoint.x(), primaryBottom - screenPoint.y()};
    }
    // A rectangle keeps its size; its y becomes the other edge.
    QRectF toScreen(const QRectF& qtRect) const {
        return {qtRect.x(), primaryBottom - qtRect.y() - qtRect.height(), qtRect.width(),
                qtRect.height()};
    }
    QRectF toQt(const QRectF& screenRect) const {
        return {screenRect.x(), primaryBottom - screenRect.y() - screenRect.height(),
                screenRect.width(), screenRect.height()};
    }

private:
    double primaryBottom;
};
