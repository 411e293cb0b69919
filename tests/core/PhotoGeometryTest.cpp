/*
 * Checks the frame of the photo inside the art space and the way back from an art point to a pixel
 * of the image. A PhotoGeometry is built from size, scale, time, wiggle age, reduced motion and
 * effect, and its frame then serves both drawing checks and pixel lookups. Unless it floats or
 * wiggles, the photo stands on the line y = 285, centred on x = 300.
 */
#include "core/photo/PhotoGeometry.h"

#include "NonFinite.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

void expectRect(const QRectF& actual, const QRectF& expected, const char* name) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << name;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << name;
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << name;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << name;
}

} // namespace

TEST(PhotoGeometry, FitsScalesAndShakesThePhoto) {
    struct Case {
        const char* name;
        QSizeF size;
        double scale;
        std::optional<double> wiggleAge;
        bool reducedMotion;
        QRectF expected;
    };
    // A photo 240 points high at scale 1 has its top at 285 - 240 = 45, and 1024 by 768 then
    // becomes 320 wide. The scale is held between 0.65 and 1.1: 240 * 1.1 = 264 and 240 * 0.65 =
    // 156. The wiggle moves the frame without resizing it and is over by 0.75 seconds. Sizes that
    // are zero or not finite count as 1 by 1, which gives a square.
    const Case cases[] = {
        {"fitted by height", {1024, 768}, 1, {}, false, {140, 45, 320, 240}},
        {"scale clamped up", {800, 800}, 2, {}, true, {168, 21, 264, 264}},
        {"scale clamped down", {800, 800}, 0.1, {}, true, {222, 129, 156, 156}},
        {"undefined scale is 1", {800, 800}, undefined, {}, true, {180, 45, 240, 240}},
        {"wiggle", {1024, 512}, 1, 0.1, false, {59.11, 44.34, 480, 240}},
        {"wiggle over", {1024, 512}, 1, 0.75, false, {60, 45, 480, 240}},
        {"negative wiggle age", {1024, 512}, 1, -1, false, {60, 45, 480, 240}},
        {"undefined wiggle age", {1024, 512}, 1, undefined, false, {60, 45, 480, 240}},
        {"wiggle with reduced motion", {1024, 512}, 1, 0.1, true, {60, 45, 480, 240}},
        {"zero size counts as one", {0, 0}, 1, {}, false, {180, 45, 240, 240}},
        {"non-finite size counts as one", {infinity, undefined}, 1, {}, false, {180, 45, 240, 240}},
    };
    for (const auto& c : cases) {
        const PhotoGeometry geometry(c.size, c.scale, 0, c.wiggleAge, c.reducedMotion,
                                     PhotoEffect::still);
        expectRect(geometry.frame, c.expected, c.name);
    }
}

TEST(PhotoGeometry, EffectsMoveThePhotoOnlyWithMotion) {
    const QSizeF size(1024, 768);
    const double time = 1.3; // a moment where breathing and floating are both under way
    const PhotoGeometry still(size, 1, time, {}, false, PhotoEffect::still);
    EXPECT_EQ(still.frame, QRectF(140, 45, 320, 240));

    const PhotoGeometry breathe(size, 1, time, {}, false, PhotoEffect::breathe);
    // Only the height breathes, by at most 0.8 percent; y is taken from 285 so that the bottom
    // edge stays put. At 1.3 seconds the height is about 241.38.
    const double breathHeight = 240 * (1 + 0.008 * std::sin(1.8 * time));
    expectRect(breathe.frame, {140, 285 - breathHeight, 320, breathHeight}, "breathe");

    // Roaming happens across the screen; inside the art space it breathes.
    EXPECT_EQ(PhotoGeometry(size, 1, time, {}, false, PhotoEffect::roam), breathe);

    const PhotoGeometry floating(size, 1, time, {}, false, PhotoEffect::floating);
    const double sway = std::sin(0.7 * time) * 48;
    // The first factor runs from 0 to 2, so the photo rises by up to twice the clamped amount.
    // Half the space above the photo minus 6 therefore leaves at least 12 points free at the top.
    // Here the amount is about (285 - 241.38) / 2 - 6 = 15.81 and the rise about -3.87.
    const double rise =
        -(1 - std::cos(0.55 * time)) * std::clamp((285 - breathHeight) / 2 - 6, 0.0, 22.0);
    expectRect(floating.frame, {140 + sway, 285 - breathHeight + rise, 320, breathHeight}, "float");

    // With reduced motion neither the effect, the time nor a wiggle in progress may change the
    // frame, not even at an infinite time.
    for (const auto effect : allPhotoEffects) {
        for (const double t : {0.0, 1.3, 100.7, infinity}) {
            EXPECT_EQ(PhotoGeometry(size, 1, t, 0.2, true, effect).frame, still.frame)
                << toRaw(effect).toStdString() << " at " << t;
        }
    }
}

TEST(PhotoGeometry, MapsArtSpacePointsToPixels) {
    const PhotoGeometry geometry({1024, 768}, 1, 0, {}, false, PhotoEffect::still);
    // frame (140, 45, 320, 240), 1024 by 768 pixels: 3.2 pixels per point.
    struct Case {
        const char* name;
        QPointF point;
        int width;
        int height;
        std::optional<QPoint> expected;
    };
    // Pixels are rounded down: (150.1 - 140) * 3.2 = 32.32 gives 32. The right and bottom edges
    // are outside, since x = 460 would give 1024, one past the last column. Image dimensions
    // without any pixels and points that are not finite give no pixel.
    const Case cases[] = {
        {"top-left corner", {140, 45}, 1024, 768, QPoint(0, 0)},
        {"inside", {150.1, 50}, 1024, 768, QPoint(32, 16)},
        {"just inside bottom-right", {459.999, 284.999}, 1024, 768, QPoint(1023, 767)},
        {"right edge", {460, 100}, 1024, 768, std::nullopt},
        {"bottom edge", {200, 285}, 1024, 768, std::nullopt},
        {"left of frame", {139.9, 100}, 1024, 768, std::nullopt},
        {"zero width", {200, 100}, 0, 768, std::nullopt},
        {"negative height", {200, 100}, 1024, -1, std::nullopt},
        {"undefined x", {undefined, 100}, 1024, 768, std::nullopt},
        {"infinite y", {200, infinity}, 1024, 768, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry.pixel(c.point, c.width, c.height), c.expected) << c.name;
}

TEST(PhotoEffect, RawTextsFollowThePickerOrder) {
    // Must have an entry for each effect in the order of allPhotoEffects, because the loop below
    // indexes both with the same i. The raw text of PhotoEffect::floating is "float".
    const char* const names[] = {"still", "breathe", "float", "roam"};
    for (std::size_t i = 0; i < allPhotoEffects.size(); ++i) {
        EXPECT_EQ(toRaw(allPhotoEffects[i]), names[i]);
        EXPECT_EQ(photoEffectFromRaw(names[i]), allPhotoEffects[i]);
    }
    // Matching is exact and case-sensitive, and the enumerator's own name "floating" is not a raw
    // text.
    for (const char* other : {"", "Still", "floating", "ROAM"})
        EXPECT_EQ(photoEffectFromRaw(other), std::nullopt) << other;
}
