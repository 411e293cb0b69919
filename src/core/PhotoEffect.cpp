/*
 * Converts photo effects to and from their raw text through one table.
 */
#include "core/PhotoEffect.h"

#include <utility>

namespace {

// The text can differ from the enumerator: floating is written as "float", a reserved word in C++,
// so reading "floating" finds nothing.
constexpr std::array<std::pair<PhotoEffect, const char*>, 4> effectNames{{
    {PhotoEffect::still, "still"},
    {PhotoEffect::breathe, "breathe"},
    {PhotoEffect::floating, "float"},
    {PhotoEffect::roam, "roam"},
}};

} // namespace

QString toRaw(PhotoEffect effect) {
    for (const auto& [value, name] : effectNames) {
        if (value == effect)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<PhotoEffect> photoEffectFromRaw(const QString& raw) {
    for (const auto& [value, name] : effectNames) {
        if (raw == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}
