#pragma once

#include "core/animation/AnimationClip.h"

#include <variant>

// How a pack frame is placed on the 600 by 330 art space: the whole frame fitted, or zoomed so
// that the opaque part of one clip fills the middle of the stage.
struct AnimationStage {
    struct Canvas {
        bool operator==(const Canvas&) const = default;
    };
    struct CloseUp {
        AnimationClip clip;
        bool operator==(const CloseUp&) const = default;
    };

    std::variant<Canvas, CloseUp> placement;

    static AnimationStage canvas() { return {Canvas{}}; }
    static AnimationStage closeUp(AnimationClip clip) { return {CloseUp{clip}}; }

    bool operator==(const AnimationStage&) const = default;
};
