/*
 * Tests how a mask turns a photo into a cutout, from the arithmetic on one byte up to a whole
 * removal. Test images are encoded to PNG and decoded again, so applyMask and remove both start
 * from a decoded AnimalPhoto. The applyMask tests supply their own mask and run in every build.
 * The tests of remove depend on DOZEL_HAVE_CUTOUT_ENGINE: with it they expect a real cutout, a
 * missing subject or a cancellation, and without it the unsupportedSystem error.
 */
#include "assets/photo/BackgroundRemoval.h"

#include "assets/SyntheticPhoto.h"
#include "assets/io/ImageCodec.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

AnimalPhoto photoOf(const QImage& image) {
    auto png = ImageCodec::encodePng(image);
    EXPECT_TRUE(png.has_value());
    auto photo = AnimalPhoto::decode(*png);
    EXPECT_TRUE(photo.has_value());
    return *photo;
}

} // namespace

TEST(BackgroundRemoval, MaskArithmetic) {
    struct Case {
        float value;
        std::uint8_t byte;
    };
    // Values are scaled by 255 and rounded, so 0.5 gives 127.5 and then 128, and finite values
    // beyond 0 to 1 are clamped. Infinity gives 0 like NaN, not 255 as clamping alone would.
    for (const Case& c : {Case{0.5f, 128}, Case{1.7f, 255}, Case{-0.2f, 0}, Case{0.0f, 0},
                          Case{1.0f, 255}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                          Case{std::numeric_limits<float>::infinity(), 0}}) {
        EXPECT_EQ(BackgroundRemoval::maskByte(c.value), c.byte) << c.value;
    }
    // A premultiplied pixel (200, 100, 50, 255) under mask byte 128.
    EXPECT_EQ(BackgroundRemoval::maskedChannel(200, 128), 100);
    // The divisor is 255: 100 * 128 / 255 is 50.2, which gives 50.
    EXPECT_EQ(BackgroundRemoval::maskedChannel(100, 128), 50);
    EXPECT_EQ(BackgroundRemoval::maskedChannel(50, 128), 25);
    EXPECT_EQ(BackgroundRemoval::maskedChannel(255, 128), 128);
    // Full mask and full channel must stay 255; dividing by 256 would lose a step and give 254.
    EXPECT_EQ(BackgroundRemoval::maskedChannel(255, 255), 255);
    EXPECT_EQ(BackgroundRemoval::maskedChannel(255, 0), 0);
}

TEST(BackgroundRemoval, AMaskThatRemovesAllOrNothingIsNoCutout) {
    QImage opaque(12, 8, QImage::Format_RGBA8888_Premultiplied);
    opaque.fill(QColor(200, 100, 50));
    const AnimalPhoto photo = photoOf(opaque);
    // One mask byte per pixel, 96 for this 12 by 8 image.
    const std::vector<std::uint8_t> none(12 * 8, 0);
    const std::vector<std::uint8_t> all(12 * 8, 255);

    // With every pixel masked away the failure is a PhotoError, the other kind of error that
    // Failure can hold.
    const auto removedAll = BackgroundRemoval::applyMask(none, photo);
    ASSERT_FALSE(removedAll.has_value());
    EXPECT_EQ(removedAll.error(), BackgroundRemoval::Failure(PhotoError::invisibleImage));

    // An opaque photo under a mask of 255 keeps all its pixels, which counts as a failed removal
    // and not as a cutout.
    const auto removedNothing = BackgroundRemoval::applyMask(all, photo);
    ASSERT_FALSE(removedNothing.has_value());
    EXPECT_EQ(removedNothing.error(),
              BackgroundRemoval::Failure(BackgroundRemovalError::invalidResult()));

    const auto wrongSize = BackgroundRemoval::applyMask(std::vector<std::uint8_t>(10, 255), photo);
    ASSERT_FALSE(wrongSize.has_value());
    EXPECT_EQ(wrongSize.error(),
              BackgroundRemoval::Failure(BackgroundRemovalError::invalidResult()));

    std::vector<std::uint8_t> half = all;
    // One partly masked pixel is enough for a valid result: its alpha becomes 255 * 128 / 255 =
    // 128 while its neighbour stays 255.
    half[0] = 128;
    const auto masked = BackgroundRemoval::applyMask(half, photo);
    ASSERT_TRUE(masked.has_value());
    EXPECT_TRUE(masked->hasTransparency);
    EXPECT_EQ(masked->alpha[0], 128);
    EXPECT_EQ(masked->alpha[1], 255);
}

TEST(BackgroundRemoval, TheCutoutIsThePhotoItsPngRestores) {
    // Soft edges leave colour under partial alpha, where premultiplying rounds.
    const AnimalPhoto photo = photoOf(SyntheticPhoto::animalOnGrass(40, 30));
    std::vector<std::uint8_t> mask(40 * 30);
    for (size_t i = 0; i < mask.size(); ++i) {
        // 7 shares no factor with 256, so each run of 256 pixels meets every mask value once; the
        // 1200 pixels cover the whole range more than four times.
        mask[i] = std::uint8_t(i * 7 % 256);
    }
    const auto cutout = BackgroundRemoval::applyMask(mask, photo);
    ASSERT_TRUE(cutout.has_value());
    const auto restored = AnimalPhoto::decode(cutout->png);
    ASSERT_TRUE(restored.has_value());
    // The image kept in the cutout has to be the one its PNG decodes to, or saving and reloading
    // would change pixels.
    EXPECT_EQ(restored->image, cutout->image);
    EXPECT_EQ(restored->alpha, cutout->alpha);
    EXPECT_EQ(restored->png, cutout->png);
}

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

TEST(BackgroundRemoval, CutsTheAnimalOutOfItsGround) {
    const AnimalPhoto photo = photoOf(SyntheticPhoto::animalOnGrass(200, 150));
    const auto cutout = BackgroundRemoval::remove(photo);
    ASSERT_TRUE(cutout.has_value());
    EXPECT_TRUE(cutout->hasTransparency);
    EXPECT_EQ(cutout->image.size(), photo.image.size());
    // Alpha above 127 counts as animal; the lambda finds it row by row with 200 pixels to a row.
    // The 0.9 leaves room for differences along the outline.
    EXPECT_GE(SyntheticPhoto::intersectionOverUnion(
                  200, 150, [&](int x, int y) { return cutout->alpha[size_t(y) * 200 + x] > 127; }),
              0.9);
    EXPECT_FALSE(photo.hasTransparency); // the photo passed in stays as it was
}

TEST(BackgroundRemoval, APlainPhotoHasNoSubjectAndAStoppedOneNoResult) {
    QImage plain(80, 60, QImage::Format_RGBA8888_Premultiplied);
    plain.fill(QColor(90, 90, 200));
    const auto none = BackgroundRemoval::remove(photoOf(plain));
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error(), BackgroundRemoval::Failure(BackgroundRemovalError::noForeground()));

    std::stop_source stop;
    // Stopping before the call makes the outcome independent of how fast the removal runs.
    stop.request_stop();
    const auto stopped =
        BackgroundRemoval::remove(photoOf(SyntheticPhoto::animalOnGrass(80, 60)), stop.get_token());
    ASSERT_FALSE(stopped.has_value());
    EXPECT_TRUE(std::holds_alternative<CutoutCancelled>(stopped.error()));
}

#else

TEST(BackgroundRemoval, ABuildWithoutTheEngineSaysSo) {
    EXPECT_FALSE(BackgroundRemoval::isSupported());
    // The photo does show an animal, so the error comes from the build and not from the picture.
    const auto result = BackgroundRemoval::remove(photoOf(SyntheticPhoto::animalOnGrass(40, 30)));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              BackgroundRemoval::Failure(BackgroundRemovalError::unsupportedSystem()));
}

#endif
