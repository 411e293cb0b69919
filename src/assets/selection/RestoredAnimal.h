#pragma once

#include "assets/pack/AnimationPack.h"
#include "assets/photo/AnimalPhoto.h"
#include "assets/selection/AnimalSelection.h"

#include <QString>

#include <optional>

// What a stored selection brings back. The stored bytes came from outside the process (the
// file may have been edited or damaged), so the photo, its cutout and the pack go through the
// same decoding and validation as a fresh import; whatever fails is left out and its failure
// kept for the message.
struct RestoredAnimal {
    std::optional<AnimalPhoto> photo;
    std::optional<AnimalPhoto> cutout; // only with the photo, of its pixel size, with transparency
    bool useCutout = false;            // the stored choice, kept only with an accepted cutout
    std::optional<AnimationPack> pack;

    // The description of each stored part that was refused; none when it restored or was absent.
    std::optional<QString> photoFailure;
    std::optional<QString> cutoutFailure; // not tried when the photo failed
    std::optional<QString> packFailure;

    static RestoredAnimal from(const AnimalSelection& selection);
};
