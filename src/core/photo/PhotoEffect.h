#pragma once

#include <QString>

#include <array>
#include <optional>

// How a user's photo moves on the overlay. Stored in the animal selection file by its raw text.
enum class PhotoEffect {
    still,    // "still": does not move
    breathe,  // "breathe": breathes gently
    floating, // "float": breathes and sways about the art space
    roam,     // "roam": breathes and drifts across the screen
};

// Every effect, in the order of the effect picker.
inline constexpr std::array<PhotoEffect, 4> allPhotoEffects{
    PhotoEffect::still, PhotoEffect::breathe, PhotoEffect::floating, PhotoEffect::roam};

QString toRaw(PhotoEffect effect);
std::optional<PhotoEffect> photoEffectFromRaw(const QString& raw);
