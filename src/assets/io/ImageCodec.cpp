#include "assets/io/ImageCodec.h"

#include "assets/io/HeifModule.h"
#include "assets/io/RuntimeModule.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <png.h>

namespace ImageCodec {
namespace {

bool startsWith(const QByteArray& bytes, qsizetype offset, QByteArrayView prefix) {
    return bytes.size() >= offset + prefix.size() &&
           QByteArrayView(bytes).sliced(offset, prefix.size()) == prefix;
}

// ISO base media files ("ftyp" box first) name their content by brands. HEIC holds HEVC
// images; HEIF is the generic image container. AVIF shares the container but is refused.
ImageFormat sniffIsoBrands(const QByteArray& bytes) {
    if (!startsWith(bytes, 4, "ftyp") || bytes.size() < 16)
        return ImageFormat::unknown;
    const auto boxSize =
        static_cast<qsizetype>((quint32(uchar(bytes[0])) << 24) | (quint32(uchar(bytes[1])) << 16) |
                               (quint32(uchar(bytes[2])) << 8) | quint32(uchar(bytes[3])));
    const qsizetype end = std::min(bytes.size(), std::max<qsizetype>(boxSize, 16));
    auto isHeicBrand = [](QByteArrayView brand) {
        return brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" ||
               brand == "hevc" || brand == "hevx";
    };
    const QByteArrayView major = QByteArrayView(bytes).sliced(8, 4);
    if (isHeicBrand(major))
        return ImageFormat::heic;
    if (major != "mif1" && major != "msf1")
        return ImageFormat::unknown;
    bool heic = false, avif = false;
    for (qsizetype at = 16; at + 4 <= end; at += 4) {
        const QByteArrayView brand = QByteArrayView(bytes).sliced(at, 4);
        heic = heic || isHeicBrand(brand);
        avif = avif || brand == "avif" || brand == "avis";
    }
    if (heic)
        return ImageFormat::heic;
    return avif ? ImageFormat::unknown : ImageFormat::heif;
}

const char* qtFormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::png:
        return "png";
    case ImageFormat::jpeg:
        return "jpeg";
    default:
        return nullptr;
    }
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// libpng allocates a chunk's stated length before it reads the chunk, and Qt lets it go on past
// its own "chunk data is too large" warning, so a few bytes claiming a text chunk of 2 GB would
// cost 2 GB. Every chunk whose header is there must therefore lie within the bytes, up to the
// end chunk (what follows it is never read). Image data alone is streamed rather than held, so a
// file cut short inside it is left to libpng, which reports the pixels it cannot decode.
bool pngChunksWithinBytes(const QByteArray& bytes) {
    constexpr qsizetype header = 8, crc = 4;
    for (qsizetype at = 8; bytes.size() - at >= header;) {
        const qint64 length = bigEndian32(bytes, at);
        const QByteArrayView type = QByteArrayView(bytes).sliced(at + 4, 4);
        if (length > bytes.size() - at - header - crc)
            return type == "IDAT";
        if (type == "IEND")
            return true;
        at += header + length + crc;
    }
    return true;
}

// Whether the bytes may be handed to Qt's reader for the format at all.
bool safeForQt(const QByteArray& bytes, ImageFormat format) {
    return format != ImageFormat::png || pngChunksWithinBytes(bytes);
}

// Qt's own readers, told the format outright so they never guess from the content.
struct QtReader {
    QBuffer buffer;
    QImageReader reader;

    QtReader(const QByteArray& bytes, const char* format) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
    }
};

// Qt's default allocation limit refuses photos that our own pixel checks allow (a 40 MP photo
// decoded at 8 bytes a pixel). Every caller checks the stored pixel size before decoding, so the
// process-wide limit is raised once to cover the largest image any of them lets through.
void allowLargeDecodes() {
    static const bool raised = [] {
        constexpr int megabytes = 512;
        const int current = QImageReader::allocationLimit(); // 0: no limit at all
        if (current != 0 && current < megabytes)
            QImageReader::setAllocationLimit(megabytes);
        return true;
    }();
    (void)raised;
}

QSize scaledToFit(QSize size, int maxSide) {
    const int longSide = std::max(size.width(), size.height());
    if (maxSide <= 0 || longSide <= maxSide)
        return size;
    auto scale = [&](int side) {
        return std::max(1, static_cast<int>(std::lround(double(side) * maxSide / longSide)));
    };
    return size.width() >= size.height() ? QSize(maxSide, scale(size.height()))
                                         : QSize(scale(size.width()), maxSide);
}

} // namespace

ImageFormat sniff(const QByteArray& bytes) {
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::png;
    if (startsWith(bytes, 0, "\xff\xd8\xff"))
        return ImageFormat::jpeg;
    return sniffIsoBrands(bytes);
}

std::expected<void, ModuleError> canRead(ImageFormat format) {
    if (format == ImageFormat::heic || format == ImageFormat::heif) {
        if (const auto heif = RuntimeModule::load<HeifModule>(); !heif)
            return std::unexpected(heif.error());
    }
    return {};
}

std::optional<QSize> pixelSize(const QByteArray& bytes, ImageFormat format) {
    if (format == ImageFormat::heic || format == ImageFormat::heif) {
        const auto heif = RuntimeModule::load<HeifModule>();
        return heif ? (*heif)->pixelSize(bytes) : std::nullopt;
    }
    const char* name = qtFormatName(format);
    if (!name || !safeForQt(bytes, format))
        return std::nullopt;
    QtReader source(bytes, name);
    // The stored size, before any orientation is applied.
    source.reader.setAutoTransform(false);
    const QSize size = source.reader.size();
    if (!size.isValid())
        return std::nullopt;
    return size;
}

std::expected<QImage, DecodeFailure> decode(const QByteArray& bytes, ImageFormat format,
                                            int maxSide, double pixelBudget) {
    QImage image;
    if (format == ImageFormat::heic || format == ImageFormat::heif) {
        const auto heif = RuntimeModule::load<HeifModule>();
        if (!heif)
            return std::unexpected(DecodeFailure::unreadable);
        auto decoded = (*heif)->decode(bytes, pixelBudget);
        if (!decoded)
            return std::unexpected(decoded.error() == HeifDecoder::Failure::tooLarge
                                       ? DecodeFailure::tooLarge
                                       : DecodeFailure::unreadable);
        image = std::move(*decoded);
    } else {
        const char* name = qtFormatName(format);
        if (!name || !safeForQt(bytes, format))
            return std::unexpected(DecodeFailure::unreadable);
        allowLargeDecodes();
        QtReader source(bytes, name);
        const QSize stored = source.reader.size();
        if (!stored.isValid())
            return std::unexpected(DecodeFailure::unreadable);
        if (double(stored.width()) * double(stored.height()) > pixelBudget)
            return std::unexpected(DecodeFailure::tooLarge);
        if (!source.reader.read(&image))
            return std::unexpected(DecodeFailure::unreadable);
    }
    if (image.isNull())
        return std::unexpected(DecodeFailure::unreadable);
    const QSize target = scaledToFit(image.size(), maxSide);
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

namespace {

void appendToBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// libpng reports its errors by a long jump back to the setjmp below, so this function holds
// nothing that needs destroying between the two: the rows and the output belong to the caller.
//
// Every row is filtered with "up" and deflated at zlib's level 2. Qt's writer lets libpng try all
// five filters on every row and keep the best guess; on a 1024-pixel photo that costs more than
// the compression itself, while "up" alone gives a file within a percent of the same size in
// less than half the time.
bool writePng(const QImage& pixels, bool withAlpha, QByteArray& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendToBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 2);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y)
        png_write_row(png, pixels.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::expected<QByteArray, EncodeFailure> encodePng(const QImage& image) {
    // Eight bits a channel, alpha kept only when the image has it, no colour table, no text or
    // colour profile: the pixels as decoded and nothing else.
    const bool withAlpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return std::unexpected(EncodeFailure::writeFailed);
    QByteArray bytes;
    if (!writePng(pixels, withAlpha, bytes))
        return std::unexpected(EncodeFailure::writeFailed);
    return bytes;
}

} // namespace ImageCodec
