#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

// A soft drop shadow: the colour (with its opacity), the blur radius and the offset, in points.
struct ShadowSpec {
    QColor color;
    double radius = 0;
    QPointF offset;
};

// Paints the blurred silhouette of a path as a shadow. The blur is a Gaussian of standard
// deviation radius / 2 (three box passes), computed once for a path and a resolution and kept,
// so a view that repaints 30 times a second pays for it only when its pieces change size.
class ShadowPainter {
public:
    explicit ShadowPainter(ShadowSpec spec)
        : spec_(spec) {}

    // Paints the shadow of `path` (in the painter's current coordinates) whose paper has the
    // given opacity: a translucent piece casts a fainter shadow.
    void paint(QPainter& painter, const QPainterPath& path, double opacity = 1) const;

    const ShadowSpec& spec() const { return spec_; }

    // The blurred silhouette as an image at `scale` device pixels per point, and where its
    // top-left corner lies in the path's coordinates (the offset not included).
    static QImage render(const QPainterPath& path, double radius, double scale, QPointF* origin);

private:
    ShadowSpec spec_;
    mutable QPainterPath cachedPath_;
    mutable double cachedScale_ = 0;
    mutable QImage cachedImage_;
    mutable QPointF cachedOrigin_;
};
