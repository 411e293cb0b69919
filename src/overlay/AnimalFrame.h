#pragma once

#include "overlay/CatArtwork.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QRegion>

#include <optional>
#include <variant>
#include <vector>

// Everything one frame of the animal draws, in the art space: a pack frame, the photo with its
// outline, or the drawn cat, and the purr text of the pack and the photo. Made from the model at
// one instant (AnimalArtwork::frameAt), so that a host can draw it, compare it with the frame
// before and repaint only what changed.
struct AnimalFrame {
    struct PackImage {
        QImage image;
        QRectF rect;    // where the whole frame image is drawn
        QRectF visible; // the part of `rect` that holds the clip's visible pixels
    };
    struct PhotoImage {
        QImage image;
        QRectF rect;
        std::optional<QImage> outline; // the rainbow ring, when it is on and the photo has one
        QRectF outlineRect;
        double hue = 0;
    };
    // A pack whose sample or pack has gone, or a photo without geometry: only the purr text.
    struct Nothing {};

    using Content = std::variant<Nothing, CatArtwork::Frame, PackImage, PhotoImage>;
    Content content;
    bool purrText = false; // the top-centre purr of the pack and the photo

    static constexpr QPointF purrCentre{300, 20};

    // Paints the frame; the painter is already scaled to the art space. `parts`: the rectangles
    // being repainted, in the painter's untransformed coordinates, when there are many
    // (CatArtwork::drawCat; a pack's frame and a photo are blitted into them only).
    void paint(QPainter& painter, const QRegion& parts = {}) const;

    // Where the frame's pixels can lie.
    QRectF bounds() const;

    // Art-space rectangles outside which this frame and `next` look the same.
    std::vector<QRectF> changedAreas(const AnimalFrame& next) const;

    // The same pixels: equal poses, the same images at the same places.
    bool sameAs(const AnimalFrame& other) const;
};
