#pragma once

#include <QString>

#include <array>
#include <optional>

// The named clips of an animation pack. The raw texts are the keys of a pack manifest's clip
// table.
enum class AnimationClip {
    entry, // plays once when the break begins
    sleep, // loops for the rest of the break
    pet,   // plays once when the animal is stroked
    click, // plays once when the animal is clicked
    leave, // the departure; holds its last frame
};

// Every clip, in the order in which a pack's clips are validated.
inline constexpr std::array<AnimationClip, 5> allAnimationClips{
    AnimationClip::entry, AnimationClip::sleep, AnimationClip::pet, AnimationClip::click,
    AnimationClip::leave};

QString toRaw(AnimationClip clip);
std::optional<AnimationClip> animationClipFromRaw(const QString& raw);
