#pragma once

#include "assets/photo/AnimalPhoto.h"
#include "assets/photo/BackgroundRemovalError.h"

#include <cstdint>
#include <expected>
#include <span>
#include <stop_token>
#include <variant>

// Cuts the animal out of a photo on this computer and hands back a new photo with a transparent
// background. The photo passed in is never changed.
namespace BackgroundRemoval {

// Besides its own errors a cutout can fail on decoding its result (a mask that removed every
// pixel gives PhotoError::invisibleImage), or be stopped by its caller.
using Failure = std::variant<BackgroundRemovalError, PhotoError, DozelError, CutoutCancelled>;

QString describe(const Failure& failure);

// Whether this build can cut out at all; the animal window offers the cutout only then.
bool isSupported();

// Takes a few tenths of a second for a full-size photo: run it off the interface thread. `stop`
// is looked at between the rounds of the segmentation and once more before the mask is applied;
// a stopped cutout fails with CutoutCancelled.
std::expected<AnimalPhoto, Failure> remove(const AnimalPhoto& photo, std::stop_token stop = {});

// The mask steps, public so they can be checked on their own.

// A mask value from 0 to 1 as a byte: negative and non-finite values are 0, values above 1
// are 1, and the rest rounds to the nearest byte (halves away from zero).
std::uint8_t maskByte(float value);

// One premultiplied channel under a mask byte: colour and alpha scale alike, so a pixel stays
// premultiplied.
constexpr std::uint8_t maskedChannel(std::uint8_t channel, std::uint8_t mask) {
    return static_cast<std::uint8_t>((unsigned(channel) * mask + 127u) / 255u);
}

// Multiplies every pixel of the photo by its mask byte (one per pixel, rows from the top) and
// makes a photo of the result, which must have transparency.
std::expected<AnimalPhoto, Failure> applyMask(std::span<const std::uint8_t> mask,
                                              const AnimalPhoto& photo);

} // namespace BackgroundRemoval
