/*
 * Scales x by 600 and y by 330 before testing the default pose, so (0.5, 0.5) becomes (300, 165).
 */
#include "core/CatHitGeometry.h"

#include "core/CatGeometry.h"

namespace CatHitGeometry {

bool contains(double x, double y) {
    return CatGeometry::contains({x * 600, y * 330}, CatPose());
}

} // namespace CatHitGeometry
