#pragma once

// The drawn cat's point test for callers that measure in fractions of the art space.
namespace CatHitGeometry {

// Whether (x, y), given as fractions of the art space's width and height, is on the drawn cat in
// its default pose.
bool contains(double x, double y);

} // namespace CatHitGeometry
