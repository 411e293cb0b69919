#pragma once

#include <QImage>

#include <cstdint>

// The painted ground behind the windows: a seamless square tile of dark olive green with soft,
// low-contrast brush strokes and a fine grain, so cream paper and ink read well on it. Every
// mark comes from one seeded generator: the same seed and side paint the same pixels.
namespace GroundPainter {

inline constexpr std::uint64_t defaultSeed = 364433;
inline constexpr int defaultSide = 1024;

QImage paint(std::uint64_t seed = defaultSeed, int side = defaultSide);

} // namespace GroundPainter
