#pragma once

#include "PackDesign.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QString>

#include <expected>

// A pack with every distinct frame painted, in the order the design lists them.
struct RenderedPack {
    PackDesign design;
    QList<QPair<QString, QImage>> frames;
};

namespace PackWriter {

RenderedPack render(const PackDesign& design);

// The promises the application makes about its built-in packs, checked before anything is
// written: the canvas, the clips, their lengths, where a click must land on the cat and that no
// figure is cut off at the edge of its frame. The first broken promise is the error.
std::expected<void, QString> check(const RenderedPack& pack);

// The smallest rectangle holding every visible pixel of the clip's frames, in frame pixels.
QRect visibleBounds(const RenderedPack& pack, const QString& clip);

// Replaces the pack folder under `root` with "animation.json" and the frames.
std::expected<void, QString> write(const RenderedPack& pack, const QString& root);

} // namespace PackWriter
