#pragma once

#include <QRect>
#include <QRegion>

// The animal's fade on a panel cut to what it draws, where no pixel can be translucent: an
// ordered dissolve through the cut. At an opacity the animal keeps that share of little square
// blocks, the same blocks at every opacity above it, so the animal fills in as it fades in and
// empties as it fades out, each pixel that shows in its own colour.
namespace CutDissolve {

inline constexpr int blockSize = 4; // pixels; blocks are aligned with the panel's origin

// The blocks kept at `opacity` (0 to 1) inside `bounds`: none at 0 or below, all of `bounds` at
// 1 or above.
QRegion kept(const QRect& bounds, double opacity);

} // namespace CutDissolve
