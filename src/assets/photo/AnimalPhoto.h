#pragma once

#include "assets/io/AlphaBytes.h"
#include "assets/io/FileError.h"
#include "assets/photo/PhotoError.h"
#include "core/DozelError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <expected>
#include <optional>
#include <variant>

// Why a photo could not be made: one of our refusals, the system's error on the file, or the
// outline's own error (which the photo limits keep from arising).
using PhotoFailure = std::variant<PhotoError, FileError, DozelError>;

QString describe(const PhotoFailure& failure);

// The user's own animal photo, decoded for display and hit testing. Made only by the functions
// below and never changed afterwards.
struct AnimalPhoto {
    QImage image;     // upright, at most 1024 pixels on its long side, RGBA premultiplied
    QByteArray png;   // the PNG of `image`: what is persisted and exported
    AlphaBytes alpha; // one byte per pixel of `image`, rows from the top
    bool hasTransparency = false;       // some pixel has alpha below 250
    std::optional<QImage> outlineImage; // white with the outline ring's alpha; always set by decode
    int outlinePadding = 0;             // pixels the outline image adds on every side of `image`

    static constexpr qint64 maximumBytes = 20'971'520;
    static constexpr double maximumPixels = 40'000'000.0; // by the file's stated width × height
    static constexpr int maximumSide = 1024;
    static constexpr int outlineRadius = 6;

    // Reads at most `maximumBytes` (plus one, to tell a larger file) from a file the user picked
    // (links followed, anything but a regular file refused) and decodes it.
    static std::expected<AnimalPhoto, PhotoFailure> read(const QString& path);

    // PNG, JPEG, HEIC or HEIF bytes. The stated pixel count is checked before any pixel is
    // decoded, so a small file that claims a huge image costs nothing.
    static std::expected<AnimalPhoto, PhotoFailure> decode(const QByteArray& bytes);

    // What `decode` does once the pixels are decoded: the alpha, the PNG and the outline of an
    // image of at most `maximumSide` pixels a side, in the form a decoder gives (8 bits a
    // channel, colour not premultiplied). The cutout hands its masked pixels in here as they
    // would come back from their own PNG, without compressing and inflating one on the way.
    static std::expected<AnimalPhoto, PhotoFailure> fromDecodedImage(const QImage& decoded);

    // The `png` of a photo made before, decoded again: the same checks as `decode`, but the bytes
    // become the new photo's `png` as they are, since writing the PNG again (half the work)
    // would only give the same picture back.
    static std::expected<AnimalPhoto, PhotoFailure> decodeOwnPng(const QByteArray& png);

private:
    static std::expected<AnimalPhoto, PhotoFailure> decoded(const QByteArray& bytes,
                                                            const QByteArray* ownPng);
    static std::expected<AnimalPhoto, PhotoFailure> fromImage(const QImage& decoded,
                                                              const QByteArray* ownPng);
};
