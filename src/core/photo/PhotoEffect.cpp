/*
 * Converts photo effects to and from their stored text through one shared table.
 */
#include "core/photo/PhotoEffect.h"

#include "core/RawNames.h"

namespace {

// Selection files hold these texts, so changing one would leave already saved choices unmatched.
constexpr RawNames<PhotoEffect, 4> effectNames{{{
    {PhotoEffect::still, "still"},
    {PhotoEffect::breathe, "breathe"},
    {PhotoEffect::floating, "float"},
    {PhotoEffect::roam, "roam"},
}}};

} // namespace

QString toRaw(PhotoEffect effect) {
    return effectNames.toRaw(effect);
}

std::optional<PhotoEffect> photoEffectFromRaw(const QString& raw) {
    return effectNames.fromRaw(raw);
}
