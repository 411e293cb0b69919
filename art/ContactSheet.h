#pragma once

#include "PackWriter.h"

#include <QImage>

namespace ContactSheet {

// Every distinct frame of the packs on a grid, each pack once on a light and once on a dark
// ground, for looking the drawings over. `cellScale` sizes the frames (1 is full size); `marks`
// adds the resting click points and the frame's outline.
QImage render(const QList<RenderedPack>& packs, double cellScale, bool marks);

} // namespace ContactSheet
