/*
 * Turns a file, encoded bytes or ready pixels into a finished photo, or into the reason it was
 * refused. `read` feeds `decode`, which shares `decoded` with `decodeOwnPng`; there the limits are
 * checked from cheapest to dearest before any pixel is built. Every route, including
 * `fromDecodedImage`, ends in `fromImage`, which derives the alpha, PNG and outline from the same
 * converted pixels so that they agree in size. The `ownPng` pointer carried along says whether
 * existing PNG bytes are kept or new ones written.
 */
#include "assets/photo/AnimalPhoto.h"

#include "assets/io/BoundedFile.h"
#include "assets/io/ImageCodec.h"
#include "core/photo/AlphaOutline.h"

#include <algorithm>

QString describe(const PhotoFailure& failure) {
    // One overload per alternative of `PhotoFailure`: a type added to the variant does not compile
    // until it has one here.
    struct Describer {
        QString operator()(PhotoError error) const { return description(error); }
        QString operator()(const FileError& error) const { return error.description(); }
        QString operator()(const DozelError& error) const { return error.message; }
    };
    return std::visit(Describer{}, failure);
}

namespace {

constexpr int opaqueAlpha = 250; // below this a pixel counts as transparency

// The ring around the photo's shape as an image the artwork can tint: white, premultiplied, so
// every channel carries the ring's alpha.
QImage outlineImageOf(const AlphaOutline& outline) {
    QImage image(outline.width, outline.height, QImage::Format_RGBA8888_Premultiplied);
    // Qt gives a null image when it cannot allocate the pixels; there are no rows to write then,
    // and the caller refuses the photo.
    if (image.isNull()) {
        return image;
    }
    for (int y = 0; y < outline.height; ++y) {
        uchar* row = image.scanLine(y);
        // The ring's alpha is packed without row padding, so row y starts at y * width: with a
        // width of 10, row 3 starts at byte 30.
        const std::uint8_t* ring = outline.alpha.data() + size_t(y) * size_t(outline.width);
        for (int x = 0; x < outline.width; ++x) {
            // All four bytes of a pixel get the same value: white at alpha 128, premultiplied, is
            // 128, 128, 128, 128.
            std::fill_n(row + 4 * x, 4, ring[x]);
        }
    }
    return image;
}

} // namespace

std::expected<AnimalPhoto, PhotoFailure> AnimalPhoto::read(const QString& path) {
    auto bytes = BoundedFile::read(path, maximumBytes, BoundedFile::Links::follow);
    if (!bytes) {
        switch (bytes.error().kind) {
        case BoundedFile::Error::Kind::tooLarge:
            return std::unexpected(PhotoError::tooLarge);
        case BoundedFile::Error::Kind::notPlainFile:
        case BoundedFile::Error::Kind::notRegular:
            // A folder, a FIFO or a device: nothing that could hold a photo.
            return std::unexpected(PhotoError::invalidImage);
        case BoundedFile::Error::Kind::cannotOpen:
        case BoundedFile::Error::Kind::system:
            break;
        }
        // Only the cases that broke out of the switch get here, keeping the system's own error on
        // the file.
        return std::unexpected(bytes.error().file);
    }
    return decode(*bytes);
}

std::expected<AnimalPhoto, PhotoFailure> AnimalPhoto::decode(const QByteArray& bytes) {
    return decoded(bytes, nullptr);
}

std::expected<AnimalPhoto, PhotoFailure> AnimalPhoto::decodeOwnPng(const QByteArray& png) {
    if (ImageCodec::sniff(png) != ImageFormat::png) {
        return std::unexpected(PhotoError::invalidImage);
    }
    return decoded(png, &png);
}

std::expected<AnimalPhoto, PhotoFailure> AnimalPhoto::decoded(const QByteArray& bytes,
                                                              const QByteArray* ownPng) {
    // `read` has already applied this limit, but `decode` and `decodeOwnPng` also take bytes that
    // never came through it.
    if (bytes.size() > maximumBytes) {
        return std::unexpected(PhotoError::tooLarge);
    }
    const ImageFormat format = ImageCodec::sniff(bytes);
    if (format == ImageFormat::unknown) {
        return std::unexpected(PhotoError::invalidImage);
    }
    // Asked before the size is read, so a format that cannot be read here reports its own error
    // instead of passing for a damaged image.
    if (const auto readable = ImageCodec::canRead(format); !readable) {
        return std::unexpected(readable.error().asDozelError());
    }
    const std::optional<QSize> stated = ImageCodec::pixelSize(bytes, format);
    if (!stated || stated->isEmpty()) {
        return std::unexpected(PhotoError::invalidImage);
    }
    // Multiplied as doubles because the product of two large sides could overflow an int. 8000 by
    // 5000 is exactly 40,000,000 and passes; 8000 by 5001 does not.
    if (double(stated->width()) * double(stated->height()) > maximumPixels) {
        return std::unexpected(PhotoError::tooLarge);
    }
    // A HEIF can build far more pixels than it states (a grid's canvas and tiles), so decoding
    // checks what it will really build against the same limit.
    const auto decoded = ImageCodec::decode(bytes, format, maximumSide, maximumPixels);
    if (!decoded) {
        return std::unexpected(decoded.error() == ImageCodec::DecodeFailure::tooLarge
                                   ? PhotoError::tooLarge
                                   : PhotoError::invalidImage);
    }
    return fromImage(*decoded, ownPng);
}

std::expected<AnimalPhoto, PhotoFailure> AnimalPhoto::fromDecodedImage(const QImage& decoded) {
    return fromImage(decoded, nullptr);
}

std::expected<AnimalPhoto, PhotoFailure> AnimalPhoto::fromImage(const QImage& decoded,
                                                                const QByteArray* ownPng) {
    // Guards the direct route through `fromDecodedImage`, where nothing has scaled the image down.
    // A null image has sides of 0 and passes here, to be refused after the conversion.
    if (decoded.width() > maximumSide || decoded.height() > maximumSide) {
        return std::unexpected(PhotoError::invalidImage);
    }
    AnimalPhoto photo;
    photo.image = decoded.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    std::optional<AlphaBytes> alpha = alphaBytes(photo.image);
    if (photo.image.isNull() || !alpha) {
        return std::unexpected(PhotoError::invalidImage);
    }
    photo.alpha = std::move(*alpha);
    // Checked before the PNG and the outline are made, so a photo with nothing to see costs
    // neither.
    if (std::ranges::none_of(photo.alpha, isVisibleAlpha)) {
        return std::unexpected(PhotoError::invisibleImage);
    }
    // Null means there is no PNG of this photo yet, as when the source was a JPEG, so one is
    // written from the converted pixels.
    if (ownPng) {
        photo.png = *ownPng;
    } else {
        auto png = ImageCodec::encodePng(photo.image);
        if (!png) {
            return std::unexpected(PhotoError::invalidImage);
        }
        photo.png = std::move(*png);
    }

    auto outline =
        AlphaOutline::make(photo.alpha, photo.image.width(), photo.image.height(), outlineRadius);
    if (!outline) {
        return std::unexpected(outline.error());
    }
    QImage ring = outlineImageOf(*outline);
    if (ring.isNull()) {
        return std::unexpected(PhotoError::invalidImage);
    }
    photo.outlineImage = std::move(ring);
    photo.outlinePadding = outline->padding;
    // Strictly below the threshold: a single pixel at 249 sets the flag, while a photo whose
    // lowest alpha is 250 counts as opaque.
    photo.hasTransparency =
        std::ranges::any_of(photo.alpha, [](std::uint8_t a) { return a < opaqueAlpha; });
    return photo;
}
