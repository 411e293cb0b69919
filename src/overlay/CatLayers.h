#pragma once

#include "core/cat/CatPose.h"

#include <QPainter>
#include <QRegion>

class DamageGrid;

// Pictures of the drawn cat's parts kept between frames. Painting the cat's outlines costs the
// same however little of the panel is repainted (the painter rasterises each path over its whole
// extent), so on a full-screen overlay the parts that hold still are drawn once into pictures at
// the device's resolution and blitted, clipped to the changed region, on later frames. The body
// breathes by a vertical scale about its base line, so its resting picture is drawn scaled.
namespace CatLayers {

// In painting order; the front leg, which follows the breath and the paw, is drawn between the
// back paw and the head without a picture.
enum Layer { base, body, backPaw, head };

// Whether pictures serve this painter: it only scales and moves (pictures would blur under a
// turn) and paints at least at art-space scale.
bool suits(const QPainter& painter);

// Draws one layer for a pose through its kept picture, making the picture when the pose or the
// painter's transform is new to it. The painter is in art space. With `parts` (rectangles in the
// painter's untransformed coordinates, together what is repainted) the picture is blitted one
// part at a time: a blit clipped to one rectangle stays on the raster engine's plain path,
// where one clipped to a region of many rectangles goes span by span through its worker
// threads, which costs as much as painting the whole panel.
void draw(QPainter& painter, Layer layer, const CatPose& pose, const QRegion& parts = {});

// Marks where the body, blitted from its resting picture under `toDevice` (what draw() is given
// as the painter's transform, art space to device pixels at a pixel ratio of 1), can look
// different at `to`'s breath than at `from`'s. The breath scales the picture vertically only,
// and its smooth scaling mixes each pixel from two rows of the picture: a pixel can change only
// where those rows, at either breath or any between, differ in colour. Inside the fur and the
// stripes they do not, so a breath marks the edges the picture crosses, not the outline swept.
void markBreathChange(const QTransform& toDevice, const CatPose& from, const CatPose& to,
                      DamageGrid& grid);

// Unmarks the cells where the head's layer (the head and the front paw, drawn over the body and
// the front leg), blitted from its picture for `pose` under `toDevice` at full opacity, is fully
// opaque: nothing drawn below it shows there.
void unmarkHiddenByHead(const QTransform& toDevice, const CatPose& pose, DamageGrid& grid);

// Paints one layer straight through the painter (defined beside the cat's drawing).
void paint(QPainter& painter, Layer layer, const CatPose& pose);

} // namespace CatLayers
