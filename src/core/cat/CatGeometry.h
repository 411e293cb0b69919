#pragma once

#include "core/cat/CatPose.h"

#include <QPainterPath>
#include <QPointF>

// The drawn cat's part outlines in the art space (600 x 330 points, y down) and the point test
// that decides whether the pointer is on the cat. The seven constant outlines are built once, on
// first use, and shared read-only; every path here fills by the non-zero winding rule.
namespace CatGeometry {

const QPainterPath& body();
// The light belly, drawn under the body's transform; it bulges below the body's outline between
// the paws, so it belongs to what the pointer can touch.
const QPainterPath& belly();
const QPainterPath& head();
const QPainterPath& frontPaw();
const QPainterPath& backPaw();
const QPainterPath& leftEar();
const QPainterPath& rightEar();
// Crosses itself once: a large counter-clockwise loop and a small clockwise loop at the root.
const QPainterPath& tail();

// The front leg joining the body to the front paw, already placed for the pose.
QPainterPath frontLeg(const CatPose& pose);

// Every outline of the pose collected as separate subpaths: body, belly, head, both ears, tail,
// front paw, back paw, front leg. The subpaths are not merged into a union.
QPainterPath silhouette(const CatPose& pose);

// True when any outline of the pose contains the art-space point. Each outline is tested on its
// own rather than the silhouette as a whole, because outlines running in opposite directions
// cancel under the non-zero rule where they overlap, which would open holes in the visible cat.
bool contains(QPointF point, const CatPose& pose);

} // namespace CatGeometry
