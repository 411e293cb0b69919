#pragma once

#include "assets/pack/AnimationFrame.h"

#include <QImage>

#include <cstddef>

// The decoded pictures of pack frames, shared by every view that draws them. A pack keeps its
// frames as PNG bytes and alpha only, so that between breaks, with the windows closed, no frame
// is held decoded; while a view that shows the animal exists (a window's preview on screen, the
// break's panel) each frame is decoded once and kept, and the pictures go with the last of
// those views. GUI thread only.
namespace FramePictures {

// The frame's picture: the one kept, else decoded now (and kept while a view holds them).
QImage picture(const AnimationFrame& frame);

// Keeps the pictures while it lives; a view holds one while it shows the animal.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// How many pictures are kept now.
std::size_t keptCount();

} // namespace FramePictures
