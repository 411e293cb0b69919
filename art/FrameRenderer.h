#pragma once

#include "FigurePose.h"
#include "FigureStyle.h"

#include <QImage>
#include <QPointF>
#include <QSize>

#include <optional>

// Where a character rests in its frame and the floor it casts its shadow on.
struct Stage {
    QPointF ground;    // frame position of the figure's ground point when at rest
    double floorY = 0; // frame y of the floor; below `ground` for a figure that floats
    double shadowRx = 0;
    double shadowAlpha = 0.25;
};

namespace FrameRenderer {

// Every frame of the built-in packs has this canvas: the stage's 600 by 330 points at 1.25
// points per pixel.
inline constexpr QSize frameSize{480, 264};

// Paints one frame: the floor shadow, the figure in its pose and the dust it kicks up, drawn at a
// higher resolution and reduced so every edge is smoothly antialiased. No pose gives an empty,
// fully transparent frame. The result is non-premultiplied ARGB, ready to be written as PNG.
QImage render(const FigureStyle& style, const Stage& stage, const std::optional<FigurePose>& pose);

} // namespace FrameRenderer
