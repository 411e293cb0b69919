/*
 * Turns the segmentation engine's soft mask into a new photo with a transparent background.
 * remove() loads the engine's module, asks it for one float per pixel, rounds those to bytes with
 * maskByte() and hands them to applyMask(), which multiplies them into a premultiplied copy and
 * builds an AnimalPhoto from it. Errors from the module, the engine and the making of the photo
 * all end up in the one Failure variant, which describe() turns into text.
 */
#include "assets/photo/BackgroundRemoval.h"

#include "assets/io/ImageCodec.h"
#include "assets/io/RuntimeModule.h"
#include "assets/photo/CutoutModule.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BackgroundRemoval {

QString describe(const Failure& failure) {
    struct Describer {
        QString operator()(const BackgroundRemovalError& error) const {
            return error.description();
        }
        QString operator()(PhotoError error) const { return description(error); }
        QString operator()(const DozelError& error) const { return error.message; }
        QString operator()(const CutoutCancelled& cancelled) const {
            return cancelled.description();
        }
    };
    return std::visit(Describer{}, failure);
}

bool isSupported() {
    // Known from the build alone: asking would open the engine's module, which waits for the
    // first cutout.
#ifdef DOZEL_HAVE_CUTOUT_ENGINE
    return true;
#else
    return false;
#endif
}

std::uint8_t maskByte(float value) {
    // NaN is neither below 0 nor above 1, so without the first test it would reach the rounding,
    // which has no defined result for it. Positive infinity also becomes 0, not 255.
    if (!std::isfinite(value) || value < 0.0f) {
        return 0;
    }
    // Capping at 1 before scaling keeps the result within a byte: 0.5 gives 127.5 and so 128,
    // while 1.7 gives 255.
    return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
}

std::expected<AnimalPhoto, Failure> applyMask(std::span<const std::uint8_t> mask,
                                              const AnimalPhoto& photo) {
    const int width = photo.image.width();
    const int height = photo.image.height();
    // Multiplied as size_t so that a large photo cannot overflow int. The exact match keeps the
    // row pointers below inside the mask.
    if (width < 1 || height < 1 || mask.size() != size_t(width) * size_t(height)) {
        return std::unexpected(BackgroundRemovalError::invalidResult());
    }
    // Premultiplied, so one factor fits all four channels: 200, 100, 50, 255 under mask byte 128
    // becomes 100, 50, 25, 128.
    QImage masked = photo.image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (masked.isNull()) {
        return std::unexpected(BackgroundRemovalError::invalidResult());
    }
    for (int y = 0; y < height; ++y) {
        uchar* pixel = masked.scanLine(y);
        const std::uint8_t* row = mask.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x, pixel += 4) {
            for (int channel = 0; channel < 4; ++channel) {
                pixel[channel] = maskedChannel(pixel[channel], row[x]);
            }
        }
    }
    // The masked pixels as their PNG would give them back (colour unpremultiplied to 8 bits a
    // channel), so the cutout is exactly the photo that its persisted PNG restores.
    auto result = AnimalPhoto::fromDecodedImage(masked.convertToFormat(QImage::Format_ARGB32));
    // The two alternatives that Failure shares are passed on unchanged; any other becomes
    // invalidResult.
    if (!result) {
        if (const auto* error = std::get_if<PhotoError>(&result.error())) {
            return std::unexpected(*error);
        }
        if (const auto* error = std::get_if<DozelError>(&result.error())) {
            return std::unexpected(*error);
        }
        return std::unexpected(BackgroundRemovalError::invalidResult());
    }
    // A mask of 255 throughout changes no pixel, so an opaque photo stays opaque and is refused
    // here.
    if (!result->hasTransparency || result->image.size() != photo.image.size()) {
        return std::unexpected(BackgroundRemovalError::invalidResult());
    }
    return std::move(*result);
}

std::expected<AnimalPhoto, Failure> remove(const AnimalPhoto& photo, std::stop_token stop) {
    if (!isSupported()) {
        return std::unexpected(BackgroundRemovalError::unsupportedSystem());
    }
    const auto engine = RuntimeModule::load<CutoutModule>();
    if (!engine) {
        return std::unexpected(engine.error().asDozelError());
    }
    auto soft = (*engine)->foregroundMask(photo.image, stop, CutoutEngine::defaultChance);
    if (!soft) {
        return std::visit([](const auto& error) { return std::unexpected<Failure>(error); },
                          soft.error());
    }
    // Catches a stop that came after the engine last looked; past this point the cutout runs to
    // its end.
    if (stop.stop_requested()) {
        return std::unexpected(CutoutCancelled{});
    }
    std::vector<std::uint8_t> mask(soft->size());
    std::ranges::transform(*soft, mask.begin(), maskByte);
    return applyMask(mask, photo);
}

} // namespace BackgroundRemoval
