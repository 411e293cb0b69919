#include "assets/io/HeifDecoder.h"

#include "assets/io/HeifLayout.h"

#include <cmath>
#include <cstring>
#include <libheif/heif.h>
#include <memory>

namespace HeifDecoder {
namespace {

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;

// The container read in place (the bytes outlive the context) and its primary image, which is
// what a camera shows as "the photo".
struct Primary {
    Context context;
    Handle handle;
};

Failure failureOf(const heif_error& error) {
    return error.subcode == heif_suberror_Security_limit_exceeded ? Failure::tooLarge
                                                                  : Failure::unreadable;
}

// libheif can only be told the longest side it may build, which alone doesn't bound a pixel
// count: allow what a panorama of ten to one within the budget needs. The layout check bounds
// the pixels themselves; this stays as a second fence inside libheif.
int longestSideFor(double pixelBudget) {
    return int(std::min(std::ceil(std::sqrt(std::max(pixelBudget, 1.0) * 10)), 1'000'000.0));
}

std::expected<Primary, Failure> primaryOf(const QByteArray& bytes,
                                          std::optional<double> pixelBudget) {
    Context context(heif_context_alloc());
    if (!context) {
        return std::unexpected(Failure::unreadable);
    }
    if (pixelBudget) {
        heif_context_set_maximum_image_size_limit(context.get(), longestSideFor(*pixelBudget));
    }
    const heif_error read = heif_context_read_from_memory_without_copy(
        context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (read.code != heif_error_Ok) {
        return std::unexpected(failureOf(read));
    }
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok ||
        handle == nullptr) {
        return std::unexpected(Failure::unreadable);
    }
    return Primary{std::move(context), Handle(handle)};
}

} // namespace

std::optional<QSize> pixelSize(const QByteArray& bytes) {
    const auto primary = primaryOf(bytes, std::nullopt);
    if (!primary) {
        return std::nullopt;
    }
    // The stored size, before rotation or cropping; its pixel count is what decoding costs.
    const QSize size(heif_image_handle_get_ispe_width(primary->handle.get()),
                     heif_image_handle_get_ispe_height(primary->handle.get()));
    if (size.width() <= 0 || size.height() <= 0) {
        return std::nullopt;
    }
    return size;
}

std::expected<QImage, Failure> decode(const QByteArray& bytes, double pixelBudget) {
    switch (HeifLayout::check(bytes, pixelBudget)) {
    case HeifLayout::Verdict::fits:
        break;
    case HeifLayout::Verdict::tooLarge:
        return std::unexpected(Failure::tooLarge);
    case HeifLayout::Verdict::unreadable:
        return std::unexpected(Failure::unreadable);
    }
    const auto primary = primaryOf(bytes, pixelBudget);
    if (!primary) {
        return std::unexpected(primary.error());
    }
    // The default options apply the container's rotation, mirroring and crop, which is all the
    // orientation a HEIF photo has (its EXIF orientation only repeats it).
    std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(primary->handle.get(), &decoded, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGBA, options.get());
    const std::unique_ptr<heif_image, ImageDeleter> image(decoded);
    if (error.code != heif_error_Ok || decoded == nullptr) {
        return std::unexpected(failureOf(error));
    }
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 4) {
        return std::unexpected(Failure::unreadable);
    }
    const bool premultiplied = heif_image_is_premultiplied_alpha(image.get()) != 0;
    QImage result(width, height,
                  premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    if (result.isNull()) {
        return std::unexpected(Failure::unreadable);
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(result.scanLine(y), pixels + size_t(y) * size_t(stride), size_t(width) * 4);
    }
    return result;
}

} // namespace HeifDecoder
