#pragma once

#include "assets/photo/BackgroundRemovalError.h"

#include <QImage>

#include <cstdint>
#include <expected>
#include <stop_token>
#include <variant>
#include <vector>

// The on-device segmentation behind the cutout: tells the subject of a photo from its
// background. It assumes what a pet photo usually shows, a subject that stands out from the
// ground around it, and is deterministic: the same image always gives the same mask.
namespace CutoutEngine {

// False in a build without the segmentation library; every cutout then fails at once.
bool isAvailable();

using Failure = std::variant<BackgroundRemovalError, CutoutCancelled>;

// One value from 0 to 1 per pixel of `image`, row by row from the top: how much of the pixel
// belongs to the subject, soft along its edge. Pixels that are already (nearly) transparent
// count as background. Fails with noForeground when nothing stands apart from the background or
// all that does is a small detail away from the middle of the frame (a cutout of it would drop
// the animal around it), engineFailure when the segmentation breaks down, or CutoutCancelled once
// `stop` is requested (looked at between the rounds of the work). `chance` picks the random
// starts of the colour clustering; the program always uses the default, and the benchmark varies
// it to show how much a result owes to them.
inline constexpr std::uint64_t defaultChance = 0;
std::expected<std::vector<float>, Failure> foregroundMask(const QImage& image,
                                                          std::stop_token stop = {},
                                                          std::uint64_t chance = defaultChance);

} // namespace CutoutEngine
