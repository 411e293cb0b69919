#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <cstdint>

// One wobbly hand-drawn line across whatever frame it is given.
class GreaseRule {
public:
    GreaseRule(QColor color, double lineWidth, std::uint64_t seed);

    void paint(QPainter& painter, const QRectF& frame) const;

private:
    std::uint64_t seed_;
    QPen pen_;
    mutable QSizeF pathSize_{-1, -1};
    mutable QPainterPath path_;
};

// The divider between sections: a faint rule (ink at 0.2, 1.4 points, seed 17) in a frame 4
// points high, turned −0.15 degrees.
class PaperDivider {
public:
    PaperDivider();

    static constexpr double height = 4;

    // Paints across `frame`'s width, in a 4-point band centred on the frame's middle.
    void paint(QPainter& painter, const QRectF& frame) const;

private:
    GreaseRule rule_;
};
