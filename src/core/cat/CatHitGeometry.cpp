/*
 * Turns fractions into points of the 600 by 330 art space and tests them against the resting cat.
 */
#include "core/cat/CatHitGeometry.h"

#include "core/cat/CatGeometry.h"

namespace CatHitGeometry {

bool contains(double x, double y) {
    return CatGeometry::contains({x * 600, y * 330}, CatPose());
}

} // namespace CatHitGeometry
