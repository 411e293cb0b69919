#pragma once

#include "style/paper/ShadowPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

// A strip of translucent tape, `width` × 18 points, turned by `rotation` degrees about its
// centre, with a faint shadow.
class TapeStrip {
public:
    TapeStrip(double rotation, double width);

    static constexpr double height = 18;

    void paint(QPainter& painter, QPointF centre) const;

    double rotation() const { return rotation_; }
    double width() const { return width_; }

private:
    double rotation_;
    double width_;
    QPainterPath turned_; // the strip turned about the origin, for its shadow
    ShadowPainter shadow_;
    QPen border_;
};
