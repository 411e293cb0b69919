#pragma once

#include <QByteArray>
#include <QImage>

#include <cstring>
#include <libheif/heif.h>

// HEIC files written by libheif itself, for the tests' photos and the fuzz targets' seeds:
// header-only, so anything that links libheif (DozelAssets brings it) can include it.
namespace HeicEncoder {

// A HEIC of `source` made with libheif's encoder at a lossy `quality` (0 to 100), with an alpha
// image when the source has alpha; empty when this system has no encoder for HEVC.
inline QByteArray encode(const QImage& source, int quality = 90) {
    if (!heif_have_encoder_for_format(heif_compression_HEVC)) {
        return {};
    }
    const bool alpha = source.hasAlphaChannel();
    const QImage rgb =
        source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int pixelBytes = alpha ? 4 : 3;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(plane + y * stride, rgb.constScanLine(y),
                    size_t(rgb.width()) * size_t(pixelBytes));
    }
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    QByteArray bytes;
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* target) {
                           static_cast<QByteArray*>(target)->append(static_cast<const char*>(data),
                                                                    qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    heif_context_write(context, &writer, &bytes);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

} // namespace HeicEncoder
