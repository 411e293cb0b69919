/*
 * Feeds encoded pictures to the three ways of making an AnimalPhoto and checks either the
 * resulting photo or the exact error. Ordinary input is painted in memory and encoded through
 * PackFixture or HeicEncoder. Input those encoders would not produce, such as a rotated JPEG or a
 * PNG that lies about its content, is assembled byte by byte by the helpers at the top. The tests
 * share no state, and most pick values on both sides of a limit, so changing a limit in
 * AnimalPhoto means changing the numbers here.
 */
#include "assets/photo/AnimalPhoto.h"

#include "assets/PackFixture.h"
#include "support/HeicEncoder.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

QImage filled(int width, int height, QColor colour) {
    // The format keeps an alpha channel, which the transparency tests rely on. A QImage made from
    // a size starts with undefined pixels, so the fill has to come before any use.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A JPEG whose EXIF says the camera was turned (orientation 6: rotate 90° clockwise to view).
QByteArray jpegTurnedOnItsSide(const QImage& stored) {
    // The segment length 0x0022 is 34: 2 length bytes, 6 for "Exif" and its zeros, 8 of TIFF
    // header, 2 for the entry count, 12 for the entry and 4 for the next-directory offset. Adding
    // an entry means raising it by 12.
    const QByteArray jpeg = PackFixture::encode(stored, "jpeg");
    // APP1 "Exif", a little-endian TIFF header and one IFD entry: Orientation (0x0112) = 6.
    const QByteArray exif = QByteArray::fromHex("FFE10022"
                                                "457869660000"
                                                "49492A0008000000"
                                                "0100"
                                                "120103000100000006000000"
                                                "00000000");
    // The first two bytes are the JPEG start marker, which has to stay first; the EXIF segment
    // goes directly behind it.
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// The checksum PNG puts on each chunk, worked out bit by bit. It has to be right, or a decoder
// could refuse the file for its checksum and the size tests would prove nothing.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
            // mixed in only when the bit shifted out is 1.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The length counts the payload alone, while the checksum covers type and payload. An empty
// payload, as in IEND, still makes a 12-byte chunk.
QByteArray chunk(const QByteArray& type, const QByteArray& payload) {
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    char crc[4];
    qToBigEndian<quint32>(crc32(type + payload), crc);
    return QByteArray(length, 4) + type + payload + QByteArray(crc, 4);
}

// A PNG that states a size but whose pixel data is not even compressed data.
QByteArray pngClaimingSize(quint32 width, quint32 height) {
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    // Eight bits per channel with alpha, then the default compression, filter and interlace
    // methods. The explicit count of 5 is needed because the literal contains zero bytes, where a
    // plain conversion would stop.
    const QByteArray header = QByteArray(size, 8) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", "not zlib") +
           chunk("IEND", {});
}

// False for a success and for any other failure, so a test cannot pass on the wrong error. The
// result is tested first because error() may only be called when there is no value.
bool refusedWith(const std::expected<AnimalPhoto, PhotoFailure>& result, PhotoError error) {
    return !result && result.error() == PhotoFailure(error);
}

} // namespace

TEST(AnimalPhoto, AcceptsPngJpegAndHeicAndRefusesOtherFormats) {
    const QImage picture = filled(64, 48, QColor(200, 120, 40));
    const auto png = AnimalPhoto::decode(PackFixture::encode(picture, "png"));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->image.size(), QSize(64, 48));
    const auto jpeg = AnimalPhoto::decode(PackFixture::encode(picture, "jpeg"));
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->image.size(), QSize(64, 48));

    const QByteArray heic = HeicEncoder::encode(picture);
    // A missing encoder counts as a failure, not as a skip, so HEIC support cannot go unchecked
    // unnoticed.
    if (!heic.isEmpty()) {
        const auto decoded = AnimalPhoto::decode(heic);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->image.size(), QSize(64, 48));
        // HEVC is lossy, so the red of 200 may come back as anything from 188 to 212.
        EXPECT_NEAR(QColor(decoded->image.pixel(30, 20)).red(), 200, 12);
        // The same container declaring itself AV1 ("avif") is not ours to open.
        QByteArray avif = heic;
        // Bytes 8 to 11 hold the container's major brand. Overwriting four bytes with four leaves
        // every box length valid, so only the declared brand changes.
        avif.replace(8, 4, "avif");
        EXPECT_TRUE(refusedWith(AnimalPhoto::decode(avif), PhotoError::invalidImage));
    } else {
        ADD_FAILURE() << "libheif has no HEVC encoder here; HEIC decoding went untested";
    }

    EXPECT_TRUE(refusedWith(AnimalPhoto::decode(PackFixture::encode(picture, "gif")),
                            PhotoError::invalidImage));
    EXPECT_TRUE(refusedWith(AnimalPhoto::decode("just some text"), PhotoError::invalidImage));
    EXPECT_TRUE(refusedWith(AnimalPhoto::decode({}), PhotoError::invalidImage));
}

TEST(AnimalPhoto, AppliesTheCameraOrientation) {
    // Stored 40 wide and 20 high, red on the left: upright it is 20 by 40, red on top.
    QImage stored = filled(40, 20, Qt::blue);
    // Turning clockwise moves stored pixel (x, y) to (19 - y, x), so the red columns 0 to 19
    // become the top 20 rows.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            stored.setPixelColor(x, y, Qt::red);
        }
    }
    const auto photo = AnimalPhoto::decode(jpegTurnedOnItsSide(stored));
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->image.size(), QSize(20, 40));
    // Sampled far from the colour border and compared loosely, because JPEG blurs edges and shifts
    // colours. Upright (10, 5) was stored at (5, 9).
    EXPECT_GT(QColor(photo->image.pixel(10, 5)).red(), 200);
    EXPECT_GT(QColor(photo->image.pixel(10, 35)).blue(), 200);
}

TEST(AnimalPhoto, RefusesTooManyPixelsBeforeDecoding) {
    // Neither file carries pixels: exactly the limit gets as far as decoding (and fails there),
    // one row more is refused on the stated size alone.
    EXPECT_TRUE(
        refusedWith(AnimalPhoto::decode(pngClaimingSize(10000, 4000)), PhotoError::invalidImage));
    EXPECT_TRUE(
        refusedWith(AnimalPhoto::decode(pngClaimingSize(10000, 4001)), PhotoError::tooLarge));
    // The product is 4,294,836,225, which would wrap to -131,071 in a signed 32-bit integer and
    // slip under the limit; the count needs a wider type.
    EXPECT_TRUE(
        refusedWith(AnimalPhoto::decode(pngClaimingSize(65535, 65535)), PhotoError::tooLarge));
}

TEST(AnimalPhoto, ScalesToTheLongSideAndNeverToNothing) {
    struct Case {
        QSize stored;
        QSize shown;
    };
    // Small pictures are not enlarged. 1100x550 shrinks by 1024/1100 to 1024x512. For 4000x3 the
    // short side comes to 0.77 and for 3x5000 to 0.61, which truncation would turn into an empty
    // image.
    for (const Case& c :
         {Case{{300, 200}, {300, 200}}, Case{{1, 1}, {1, 1}}, Case{{1100, 550}, {1024, 512}},
          Case{{550, 1100}, {512, 1024}}, Case{{4000, 3}, {1024, 1}}, Case{{3, 5000}, {1, 1024}}}) {
        const auto photo = AnimalPhoto::decode(
            PackFixture::encode(filled(c.stored.width(), c.stored.height(), Qt::darkGreen), "png"));
        ASSERT_TRUE(photo.has_value()) << c.stored.width() << "x" << c.stored.height();
        EXPECT_EQ(photo->image.size(), c.shown);
        EXPECT_EQ(photo->alpha.size(), size_t(c.shown.width()) * size_t(c.shown.height()));
        ASSERT_TRUE(photo->outlineImage.has_value());
        EXPECT_EQ(photo->outlinePadding, 8);
        // The padding of 8 lies on both sides, so each dimension grows by 16: a 1x1 photo has a
        // 17x17 outline.
        EXPECT_EQ(photo->outlineImage->size(), c.shown + QSize(16, 16));
    }
}

TEST(AnimalPhoto, VisibilityAndTransparencyFollowTheAlpha) {
    // Alpha 24 in every pixel still counts as invisible; the next step raises a single pixel to
    // 25, and that is enough to accept the photo.
    QImage faint = filled(10, 10, QColor(255, 0, 0, 24));
    EXPECT_TRUE(refusedWith(AnimalPhoto::decode(PackFixture::encode(faint, "png")),
                            PhotoError::invisibleImage));

    faint.setPixelColor(3, 3, QColor(255, 0, 0, 25));
    const auto barelyVisible = AnimalPhoto::decode(PackFixture::encode(faint, "png"));
    ASSERT_TRUE(barelyVisible.has_value());
    EXPECT_TRUE(barelyVisible->hasTransparency);
    // Alpha is stored row by row, so pixel (3, 3) of a picture 10 wide is entry 33.
    EXPECT_EQ(barelyVisible->alpha[3 * 10 + 3], 25);

    QImage almostOpaque = filled(10, 10, Qt::red);
    // One pixel in a hundred, barely short of opaque, already marks the photo as transparent.
    almostOpaque.setPixelColor(9, 9, QColor(255, 0, 0, 249));
    const auto oneSeeThrough = AnimalPhoto::decode(PackFixture::encode(almostOpaque, "png"));
    ASSERT_TRUE(oneSeeThrough.has_value());
    EXPECT_TRUE(oneSeeThrough->hasTransparency);

    const auto opaque = AnimalPhoto::decode(PackFixture::encode(filled(10, 10, Qt::red), "jpeg"));
    ASSERT_TRUE(opaque.has_value());
    EXPECT_FALSE(opaque->hasTransparency);
    // An opaque photo still gets an outline, ringing its whole rectangle.
    EXPECT_EQ(qAlpha(opaque->outlineImage->pixel(4, 4)), 255);
    // Outline coordinates are shifted by the padding: (4, 4) lies in the margin, where the ring
    // is, and (12, 12) is photo pixel (4, 4), which the outline leaves clear.
    EXPECT_EQ(qAlpha(opaque->outlineImage->pixel(12, 12)), 0);
}

TEST(AnimalPhoto, ItsPngDecodesToTheSamePhoto) {
    QImage picture = filled(30, 20, QColor(10, 200, 90, 255));
    // One half-transparent pixel makes sure the alpha has to survive the round trip too.
    picture.setPixelColor(0, 0, QColor(10, 200, 90, 100));
    const auto first = AnimalPhoto::decode(PackFixture::encode(picture, "png"));
    ASSERT_TRUE(first.has_value());
    // Read back from the selection file, or made again from the bytes held since it decoded.
    for (const auto& again :
         {AnimalPhoto::decode(first->png), AnimalPhoto::decodeOwnPng(first->png)}) {
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->image, first->image);
        EXPECT_EQ(again->alpha, first->alpha);
        // Encoding again gives identical bytes, so a photo that is saved and loaded repeatedly
        // does not drift.
        EXPECT_EQ(again->png, first->png);
        EXPECT_EQ(*again->outlineImage, *first->outlineImage);
        EXPECT_EQ(again->hasTransparency, first->hasTransparency);
    }
}

TEST(AnimalPhoto, ItsOwnPngIsCheckedAsAnyPhotoIs) {
    const QImage picture = filled(30, 20, QColor(10, 200, 90));
    // decode() takes a JPEG, but this entry point accepts PNG alone.
    EXPECT_TRUE(refusedWith(AnimalPhoto::decodeOwnPng(PackFixture::encode(picture, "jpg")),
                            PhotoError::invalidImage));
    EXPECT_TRUE(
        refusedWith(AnimalPhoto::decodeOwnPng(pngClaimingSize(8000, 8000)), PhotoError::tooLarge));
    // A bare signature looks like a PNG at first sight but has no header to read a size from.
    EXPECT_TRUE(refusedWith(AnimalPhoto::decodeOwnPng(QByteArray("\x89PNG\r\n\x1a\n", 8)),
                            PhotoError::invalidImage));
}

TEST(AnimalPhoto, ReadsAFileUpToTheByteLimit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Pads a valid PNG to exactly the given size, which must not be below the PNG's own. The file
    // closes, and so is flushed, when the lambda returns, before the caller reads it.
    auto writeFile = [&](const QString& name, qint64 size) {
        QByteArray bytes = PackFixture::encode(filled(8, 8, Qt::yellow), "png");
        bytes.append(QByteArray(size - bytes.size(), '\0')); // ignored after the image's end
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const auto atLimit = AnimalPhoto::read(writeFile("limit.png", AnimalPhoto::maximumBytes));
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->image.size(), QSize(8, 8));
    // The picture is the same valid one as before, so the single extra byte alone causes the
    // refusal.
    EXPECT_TRUE(refusedWith(AnimalPhoto::read(writeFile("over.png", AnimalPhoto::maximumBytes + 1)),
                            PhotoError::tooLarge));

    const auto missing = AnimalPhoto::read(folder.filePath("missing.png"));
    ASSERT_FALSE(missing.has_value());
    // A file that cannot be opened reports the system's error code instead of a PhotoError. The
    // alternative is asserted first because std::get throws on the wrong one.
    ASSERT_TRUE(std::holds_alternative<FileError>(missing.error()));
    EXPECT_EQ(std::get<FileError>(missing.error()).code, ENOENT);
}
