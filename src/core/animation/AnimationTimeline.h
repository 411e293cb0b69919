#pragma once

#include "core/Instant.h"
#include "core/animation/AnimationClip.h"
#include "core/animation/AnimationSample.h"

#include <map>
#include <optional>

// The number of frames of each clip of a pack; a clip that is missing has none.
using AnimationFrameCounts = std::map<AnimationClip, int>;

// Chooses the pack frame to show at one instant from the ages of the break's animations.
// Priority: departure, entry, click, pet, then the looping sleep clip.
namespace AnimationTimeline {

// `restAge` is the time since the break's animation began; the other ages are absent when that
// animation is not running. A still picture (reduced motion, an unusable frame rate or rest age)
// is the first sleep frame.
AnimationSample sample(const AnimationFrameCounts& counts, double fps, Seconds restAge,
                       std::optional<Seconds> petAge, std::optional<Seconds> clickAge,
                       std::optional<Seconds> leaveAge, bool reducedMotion);

} // namespace AnimationTimeline
