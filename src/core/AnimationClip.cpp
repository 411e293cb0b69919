/*
 * Gives animation clips their raw text and finds a clip by that text, using one table for both
 * directions.
 */
#include "core/AnimationClip.h"

#include <utility>

namespace {

constexpr std::array<std::pair<AnimationClip, const char*>, 5> clipNames{{
    {AnimationClip::entry, "entry"},
    {AnimationClip::sleep, "sleep"},
    {AnimationClip::pet, "pet"},
    {AnimationClip::click, "click"},
    {AnimationClip::leave, "leave"},
}};

} // namespace

QString toRaw(AnimationClip clip) {
    for (const auto& [value, name] : clipNames) {
        if (value == clip)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<AnimationClip> animationClipFromRaw(const QString& raw) {
    for (const auto& [value, name] : clipNames) {
        if (raw == QLatin1String(name))
            return value;
    }
    // Unknown or empty text, or text in another case such as "Sleep", gives no clip.
    return std::nullopt;
}
