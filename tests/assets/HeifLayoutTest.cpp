/*
 * Checks that decoding HEIC is limited by the pixels it would really build, not by the size a file
 * states. SetUp encodes one 64 × 64 picture; most tests wrap its coded tile in a grid or restate
 * its size through HeifFixture, then pass the bytes to ImageCodec::decode or AnimalPhoto::decode.
 * Several budgets sit right beside the true pixel count, so counting anything else would flip a
 * result.
 */
#include "assets/io/HeifLayout.h"

#include "assets/HeifFixture.h"
#include "assets/io/ImageCodec.h"
#include "assets/photo/AnimalPhoto.h"
#include "assets/photo/PhotoError.h"
#include "support/HeicEncoder.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using ImageCodec::DecodeFailure;

class HeifLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(30, 160, 90));
        single = HeicEncoder::encode(picture);
        // A skip in SetUp keeps the test body from running, so no test works on an empty tile.
        if (single.isEmpty())
            GTEST_SKIP() << "libheif has no HEVC encoder here";
        // tileOf takes the size on trust and grid() writes it as the tile's ispe, so it must match
        // the picture above.
        tile = HeifFixture::tileOf(single, QSize(64, 64));
    }

    QByteArray single;
    HeifFixture::Tile tile;
};

TEST_F(HeifLayoutTest, DecodesAGridAtItsCanvasSize) {
    const QByteArray file = HeifFixture::grid(tile, {QSize(120, 100), QSize(120, 100), 2, 2});
    const auto image = ImageCodec::decode(file, ImageFormat::heic, 1024, 40'000'000);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(120, 100));
    // (100, 80) lies past 64 both ways, in the fourth tile, so this also checks tile placement.
    // HEVC is lossy, hence the tolerance.
    EXPECT_NEAR(QColor(image->pixel(100, 80)).green(), 160, 12);
    const auto photo = AnimalPhoto::decode(file);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->image.size(), QSize(120, 100));
}

TEST_F(HeifLayoutTest, DecodesAnImageWithItsAlpha) {
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(200, 120, 40));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixelColor(x, y, Qt::transparent);
    const QByteArray file = HeicEncoder::encode(picture);
    // The alpha image is decoded beside the colour image, and counts with it.
    const auto cost = HeifLayout::primaryCost(file);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->totalPixels, 2 * 64 * 64);
    const auto photo = AnimalPhoto::decode(file);
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->hasTransparency);
    // Both indexes fall in the top row: 10 in the transparent left half, 50 in the opaque right
    // half.
    EXPECT_LT(photo->alpha[10], 25);
    EXPECT_GT(photo->alpha[50], 230);
}

// Every case states a size well within its budget; what decoding would build is not.
TEST_F(HeifLayoutTest, RefusesWhatDecodingWouldReallyBuildBeyondTheBudget) {
    struct Case {
        const char* what;
        QByteArray file;
        double budget;
        std::optional<DecodeFailure> failure;
    };
    // The 64 × 64 stream holds 4,096 pixels: a budget of 4,000 refuses it, 4,096 admits it. The
    // 120 × 100 canvas is 12,000, one over 11,999. A 100 × 100 canvas needs 2 × 2 tiles, so 3 × 3
    // is refused. The self-referencing grid has budget to spare, so its failure must be
    // unreadable, not tooLarge.
    const std::vector<Case> table = {
        {"a coded stream larger than stated", HeifFixture::withStatedSize(single, QSize(16, 16)),
         4000, DecodeFailure::tooLarge},
        {"the same within budget", HeifFixture::withStatedSize(single, QSize(16, 16)), 4096,
         std::nullopt},
        {"a canvas larger than stated",
         HeifFixture::grid(tile, {QSize(40, 30), QSize(120, 100), 2, 2}), 11'999,
         DecodeFailure::tooLarge},
        {"tiles larger than the canvas",
         HeifFixture::grid(tile, {QSize(60, 60), QSize(60, 60), 1, 1}), 4000,
         DecodeFailure::tooLarge},
        {"more tiles than the canvas needs",
         HeifFixture::grid(tile, {QSize(100, 100), QSize(100, 100), 3, 3}), 10'000,
         DecodeFailure::tooLarge},
        {"as many as it needs", HeifFixture::grid(tile, {QSize(100, 100), QSize(100, 100), 2, 2}),
         10'000, std::nullopt},
        {"a grid made of itself",
         HeifFixture::grid(tile, {QSize(100, 100), QSize(100, 100), 2, 2, true}), 40'000'000,
         DecodeFailure::unreadable},
    };
    for (const Case& c : table) {
        const auto image = ImageCodec::decode(c.file, ImageFormat::heic, 1024, c.budget);
        EXPECT_EQ(image.has_value(), !c.failure) << c.what;
        if (c.failure && !image) {
            EXPECT_EQ(image.error(), *c.failure) << c.what;
        }
    }
}

// A grid that states 40 × 30 and builds a canvas of 30,000 × 30,000 (900 megapixels, gigabytes
// of planes) is refused as too large before libheif allocates it.
TEST_F(HeifLayoutTest, AGridBombIsTooLargeNotDecoded) {
    // Rows and columns stay at 1. The canvas size is two 16-bit numbers in the payload, so a huge
    // one adds no bytes.
    const QByteArray bomb = HeifFixture::grid(tile, {QSize(40, 30), QSize(30000, 30000)});
    EXPECT_LT(bomb.size(), 2000);
    const auto photo = AnimalPhoto::decode(bomb);
    ASSERT_FALSE(photo);
    EXPECT_EQ(describe(photo.error()), description(PhotoError::tooLarge));
}

} // namespace
