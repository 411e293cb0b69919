#pragma once

#include "core/Instant.h"

// The hue of the rainbow outline drawn around a cut-out photo.
namespace RainbowEdge {

// A hue in 0..<1 that goes once round the colour wheel every 10 s, starting at 0.55; fixed at
// 0.55 with reduced motion or an elapsed time that is not a number.
double hue(Seconds elapsed, bool reducedMotion);

} // namespace RainbowEdge
