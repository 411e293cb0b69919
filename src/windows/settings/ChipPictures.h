#pragma once

#include <QImage>

// Pictures of chips that are drawn rather than read from a pack.
namespace ChipPictures {

// The drawn cat asleep and still, drawn once per process at twice the chip's size.
QImage drawnCat();

} // namespace ChipPictures
