/*
 * Converts animation clips to text and back through one table, so editing a text here changes both
 * what is written and what is recognised.
 */
#include "core/animation/AnimationClip.h"

#include "core/RawNames.h"

namespace {

constexpr RawNames<AnimationClip, 5> clipNames{{{
    {AnimationClip::entry, "entry"},
    {AnimationClip::sleep, "sleep"},
    {AnimationClip::pet, "pet"},
    {AnimationClip::click, "click"},
    {AnimationClip::leave, "leave"},
}}};

} // namespace

QString toRaw(AnimationClip clip) {
    return clipNames.toRaw(clip);
}

std::optional<AnimationClip> animationClipFromRaw(const QString& raw) {
    return clipNames.fromRaw(raw);
}
