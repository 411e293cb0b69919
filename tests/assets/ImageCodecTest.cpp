/*
 * Checks how image bytes are recognised, measured, decoded within limits and written back as PNG.
 * The format comes from sniff and is then passed to pixelSize and decode, which hold the bytes to
 * it. Decoding takes a longest side, which only scales down, and a pixel budget, which refuses.
 * One test also watches allocations through LargestAllocation, since a refusal alone doesn't show
 * how much memory was reserved on the way.
 */
#include "assets/io/ImageCodec.h"

#include "LargestAllocation.h"
#include "PackFixture.h"
#include "assets/io/AlphaBytes.h"
#include "assets/pack/AnimationPack.h"
#include "assets/photo/AnimalPhoto.h"

#include <QFile>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Builds just an ftyp box. `major` must be four characters, and the size has to fit the last byte
// of its four-byte field: two compatible brands give 4 + 4 + 4 + 8 = 20, plus 4 for the size field
// itself, 24.
QByteArray isoFile(const char* major, const QByteArray& compatible) {
    QByteArray box = QByteArray("ftyp") + major + QByteArray(4, '\0') + compatible;
    const auto size = static_cast<char>(box.size() + 4);
    return QByteArray(3, '\0') + size + box;
}

TEST(ImageCodec, TakesTheFormatFromTheSignatureOnly) {
    // Under the general major brand mif1 the compatible brands decide: heic makes it HEIC, avif
    // makes it unknown although mif1 is listed too. A PNG signature cut after four bytes is not
    // enough.
    const std::vector<std::pair<QByteArray, ImageFormat>> table = {
        {PackFixture::png(QSize(2, 2)), ImageFormat::png},
        {PackFixture::encode(PackFixture::frameImage(QSize(2, 2)), "jpeg"), ImageFormat::jpeg},
        {isoFile("heic", "mif1heic"), ImageFormat::heic},
        {isoFile("mif1", "mif1heic"), ImageFormat::heic},
        {isoFile("mif1", "mif1miaf"), ImageFormat::heif},
        {isoFile("avif", "mif1avif"), ImageFormat::unknown},
        {isoFile("mif1", "mif1avif"), ImageFormat::unknown},
        {isoFile("isom", "mp41"), ImageFormat::unknown},
        {PackFixture::encode(PackFixture::frameImage(QSize(2, 2)), "bmp"), ImageFormat::unknown},
        {"GIF89a......", ImageFormat::unknown},
        {"\x89PNG", ImageFormat::unknown},
        {"", ImageFormat::unknown},
    };
    // The failure message shows hex because signatures hold unprintable bytes.
    for (const auto& [bytes, format] : table)
        EXPECT_EQ(ImageCodec::sniff(bytes), format) << bytes.left(12).toHex().toStdString();
}

TEST(ImageCodec, DecodesAsToldAndScalesTheLongerSideDown) {
    // 600 × 5 is 3,000 pixels, so the budget of 2999 at the end is one short.
    const QByteArray jpeg = PackFixture::encode(PackFixture::frameImage(QSize(600, 5)), "jpeg");
    EXPECT_EQ(ImageCodec::pixelSize(jpeg, ImageFormat::jpeg), QSize(600, 5));
    // The stated format is binding: a JPEG announced as PNG is refused, not detected again.
    EXPECT_FALSE(ImageCodec::pixelSize(jpeg, ImageFormat::png));
    EXPECT_EQ(ImageCodec::decode(jpeg, ImageFormat::png, 512, 1e6).error(),
              ImageCodec::DecodeFailure::unreadable);

    const auto scaled = ImageCodec::decode(jpeg, ImageFormat::jpeg, 132, 1e6);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), QSize(132, 1)); // the short side never rounds to nothing
    EXPECT_EQ(ImageCodec::decode(jpeg, ImageFormat::jpeg, 1024, 1e6)->size(), QSize(600, 5));
    // Decoding itself refuses what its budget doesn't cover, whatever the caller checked.
    EXPECT_EQ(ImageCodec::decode(jpeg, ImageFormat::jpeg, 1024, 2999).error(),
              ImageCodec::DecodeFailure::tooLarge);
}

// Found by fuzzing: 42 bytes, a PNG header and then a text chunk claiming 453,000,000 bytes.
// libpng reserved the claimed size before reading, once for the stated size and once for the
// decode (twice at once for two such pack frames), so a tiny file cost gigabytes.
TEST(ImageCodec, RefusesPngChunksThatClaimMoreBytesThanTheFileHolds) {
    QFile file(QStringLiteral(DOZEL_TEST_FIXTURES "/png-text-chunk-past-end.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray claim = file.readAll();
    // Outlives the probe's scope, so the limit can be checked after recording has stopped. It
    // stays empty when nothing could be measured.
    std::optional<size_t> largestAllocation;
    {
        const LargestAllocation probe;
        EXPECT_FALSE(ImageCodec::pixelSize(claim, ImageFormat::png));
        EXPECT_EQ(ImageCodec::decode(claim, ImageFormat::png, 512, 1e6).error(),
                  ImageCodec::DecodeFailure::unreadable);
        EXPECT_EQ(std::get<PhotoError>(AnimalPhoto::decode(claim).error()),
                  PhotoError::invalidImage);
        if (probe.measured())
            largestAllocation = probe.bytes();
    }
    // What follows the end chunk is never read, whatever it claims.
    const QByteArray png = PackFixture::png(QSize(2, 2));
    // A PNG chunk opens with its length, here 2,147,483,647, followed by its type.
    EXPECT_EQ(ImageCodec::pixelSize(png + QByteArray("\x7f\xff\xff\xff"
                                                     "tEXt"),
                                    ImageFormat::png),
              QSize(2, 2));
    EXPECT_EQ(ImageCodec::decode(png + "trailing", ImageFormat::png, 512, 1e6)->size(),
              QSize(2, 2));
    // Image data is streamed, never held whole: a file cut inside it still states its size.
    EXPECT_EQ(ImageCodec::pixelSize(png.left(png.size() - 14), ImageFormat::png), QSize(2, 2));

    // Skipping comes last so that the checks above run in builds without the hook too.
    if (!largestAllocation)
        GTEST_SKIP() << "no allocator hook in this build: the largest allocation is not measured";
    EXPECT_LT(*largestAllocation, size_t(1) << 20);
}

TEST(ImageCodec, APngKeepsThePixelsExactly) {
    // With alpha, premultiplied as photos are held, and opaque (written without alpha).
    for (const auto format :
         {QImage::Format_ARGB32, QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(int(format));
        QImage image =
            PackFixture::frameImage(QSize(64, 48)).convertToFormat(QImage::Format_ARGB32);
        // The one pixel that isn't opaque in the alpha formats. It is set while the image is still
        // ARGB32, where the colour isn't premultiplied.
        image.setPixel(3, 4, qRgba(10, 20, 30, format == QImage::Format_RGB32 ? 255 : 40));
        image = image.convertToFormat(format);
        const auto png = ImageCodec::encodePng(image);
        ASSERT_TRUE(png);
        EXPECT_EQ(ImageCodec::encodePng(image), png) << "the same pixels give the same bytes";
        const auto decoded = ImageCodec::decode(*png, ImageFormat::png, 64, 1e6);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->hasAlphaChannel(), image.hasAlphaChannel());
        // Compared with the converted image, not the colour set above: at alpha 40, premultiplying
        // turns a red of 10 into about 2, and the 10 can't be recovered.
        EXPECT_EQ(decoded->convertToFormat(QImage::Format_ARGB32),
                  image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(AlphaBytes, OneBytePerPixelFromTheTopRow) {
    QImage image = PackFixture::frameImage(QSize(3, 2), QRect(0, 0, 1, 1), 0);
    image.setPixelColor(2, 1, QColor(255, 0, 0, 200));
    image.setPixelColor(0, 1, QColor(0, 0, 0, 24));
    // The index is y * 3 + x, so (0, 1) lands at 3 and (2, 1) at 5.
    EXPECT_EQ(alphaBytes(image), (AlphaBytes{0, 0, 0, 24, 0, 200}));
    // An alpha of 24 is too faint to count as visible, so only the pixel with 200 is bounded.
    EXPECT_EQ(visibleBounds(*alphaBytes(image), 3), QRect(2, 1, 1, 1));
    EXPECT_EQ(
        alphaBytes(PackFixture::frameImage(QSize(2, 1)).convertToFormat(QImage::Format_RGB888)),
        (AlphaBytes{255, 255}));
}

} // namespace
