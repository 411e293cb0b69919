#pragma once

#include "style/paper/PaperShapes.h"
#include "style/paper/ShadowPainter.h"

#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <cstdint>

// A torn-paper card behind some content: cream paper with a faint ink edge and two soft
// shadows, `padding` points larger than the content on every side, the whole turned by
// `rotation` degrees (clockwise) about its centre. The whole paper (outline, shadows, turn) is
// drawn once for a size and a resolution and kept as a picture, so repainting the card under a
// painter that only moves and scales costs one aligned image blit.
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
    // Draws the paper with its shadows, turned, into the painter at the paper's place.
    void paintPaper(QPainter& painter, const QRectF& paper) const;

    double rotation_;
    std::uint64_t seed_;
    double roughness_;
    double padding_;
    ShadowPainter wideShadow_;
    ShadowPainter closeShadow_;
    QPen edge_;
    mutable QSizeF outlineSize_{-1, -1};
    mutable QPainterPath outline_;

    // The kept picture: for a paper size, device pixels per point and the sub-pixel place of
    // the paper's centre on the device.
    struct Picture {
        QSizeF size{-1, -1};
        double resolution = 0;
        QPointF fraction;
        QImage image;
        QPoint offset; // from the centre's device pixel to the image's top-left corner
    };
    mutable Picture picture_;
};

// The turn of a piece by `degrees` (positive clockwise on screen) about `centre`.
QTransform turnAbout(QPointF centre, double degrees);
