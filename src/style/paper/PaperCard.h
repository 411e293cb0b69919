#pragma once

#include "style/paper/PaperShapes.h"
#include "style/paper/ShadowPainter.h"

#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <cstdint>

// A torn-paper card behind some content: cream paper with a faint ink edge and two soft
// shadows, `padding` points larger than the content on every side, the whole turned by
// `rotation` degrees (clockwise) about its centre. The outline and the shadows are built once
// for a size and kept, so repainting the card costs two image blits and one path fill.
class PaperCard {
public:
    PaperCard(double rotation, std::uint64_t seed, double roughness, double padding);

    // Paints the paper for content lying in `content`. Paint the content itself afterwards
    // under `transform(content)` (the shadows belong to the paper only).
    void paint(QPainter& painter, const QRectF& content) const;

    // The paper's rectangle before the turn: the content grown by the padding.
    QRectF paperRect(const QRectF& content) const;
    // The turn about the paper's centre, for the content painted on it.
    QTransform transform(const QRectF& content) const;

    double rotation() const { return rotation_; }
    std::uint64_t seed() const { return seed_; }
    double roughness() const { return roughness_; }
    double padding() const { return padding_; }

private:
    const QPainterPath& outline(QSizeF size) const;

    double rotation_;
    std::uint64_t seed_;
    double roughness_;
    double padding_;
    ShadowPainter wideShadow_;
    ShadowPainter closeShadow_;
    mutable QSizeF outlineSize_{-1, -1};
    mutable QPainterPath outline_;
};

// The turn of a piece by `degrees` (positive clockwise on screen) about `centre`.
QTransform turnAbout(QPointF centre, double degrees);
