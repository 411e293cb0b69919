#pragma once

#include "core/animation/AnimationClip.h"

// One frame of an animation pack: the clip and the frame's position in that clip's frame list.
struct AnimationSample {
    AnimationClip clip = AnimationClip::sleep;
    int index = 0;

    bool operator==(const AnimationSample&) const = default;
};
