/*
 * Checks where a frame lands on the 600 by 330 stage and which points on it hit a visible pixel. A
 * stage shows either the whole canvas or a close-up of one clip's bounds, and imageRect turns that
 * choice into the rectangle that contains uses to map a point back to a pixel. Packs are built in
 * memory through decode, so the bounds come from real alpha values.
 */
#include "PackFixture.h"
#include "assets/pack/AnimationPack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace PackFixture;

// A pack of one sleep frame whose visible pixels fill `visible`, and a transparent entry frame.
AnimationPack packOf(QSize size, QRect visible) {
    // The entry frame has alpha 0 throughout, so the entry clip exists but has no bounds. It
    // shares the sleep frame's size because a pack allows one canvas size.
    auto pack = AnimationPack::decode(
        {manifest({{"sleep", {"sleep.png"}}, {"entry", {"blank.png"}}}),
         {{"sleep.png", png(size, visible)}, {"blank.png", png(size, QRect(0, 0, 1, 1), 0)}}});
    EXPECT_TRUE(pack) << pack.error().reason.toStdString();
    return *pack;
}

// Factors such as 0.88 have no exact binary form, so the edges are compared within a tiny
// tolerance.
void expectRect(const QRectF& actual, const QRectF& expected, const char* label) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << label;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << label;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << label;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << label;
}

TEST(AnimationStage, PlacesFramesWholeOrCloseUp) {
    const AnimationStage canvas = AnimationStage::canvas();
    const AnimationStage sleepCloseUp = AnimationStage::closeUp(AnimationClip::sleep);
    struct Case {
        const char* label;
        QSize size;
        QRect visible;
        AnimationStage stage;
        QRectF expected;
    };
    // A close-up fits the clip's bounds into 88 % of the stage, 528 by 290.4, and centres them.
    // For bounds of 200 × 110 the scale is 528 / 200 = 2.64, so the 400 × 220 frame becomes 1056 ×
    // 580.8; the bounds' centre x of 200 must land on 300, which gives x = 300 - 528 = -228.
    // Square bounds are limited by height instead: 290.4 / 200 = 1.452. Without bounds the whole
    // canvas is shown.
    const std::vector<Case> table = {
        {"fills the stage", {480, 264}, {0, 0, 480, 264}, canvas, {0, 0, 600, 330}},
        {"square", {300, 300}, {0, 0, 300, 300}, canvas, {135, 0, 330, 330}},
        {"wide", {512, 128}, {0, 0, 512, 128}, canvas, {0, 90, 600, 150}},
        {"close-up of the whole frame",
         {400, 220},
         {0, 0, 400, 220},
         sleepCloseUp,
         {36, 19.8, 528, 290.4}},
        {"close-up overflowing the stage",
         {400, 220},
         {100, 50, 200, 110},
         sleepCloseUp,
         {-228, -112.2, 1056, 580.8}},
        {"close-up limited by height",
         {512, 512},
         {156, 156, 200, 200},
         sleepCloseUp,
         {-71.712, -206.712, 743.424, 743.424}},
        {"close-up of a clip without bounds",
         {400, 220},
         {100, 50, 200, 110},
         AnimationStage::closeUp(AnimationClip::entry),
         {0, 0, 600, 330}},
        {"close-up of a clip the pack lacks",
         {400, 220},
         {100, 50, 200, 110},
         AnimationStage::closeUp(AnimationClip::click),
         {0, 0, 600, 330}},
    };
    for (const Case& row : table) {
        const AnimationPack pack = packOf(row.size, row.visible);
        // The sleep frame is placed in every row, even when the stage is a close-up of another
        // clip.
        const AnimationFrame& frame = pack.frame({AnimationClip::sleep, 0});
        expectRect(pack.imageRect(frame, row.stage), row.expected, row.label);
    }
}

TEST(AnimationStage, HitsOnlyVisiblePixelsInsideTheHalfOpenRectangle) {
    // 480 by 264 fills the stage at 1.25 points a pixel. Visible: the top-left and bottom-right
    // pixels, and a block whose left half has alpha 24 and right half alpha 25.
    QImage image = frameImage(QSize(480, 264), QRect(0, 0, 1, 1));
    image.setPixelColor(479, 263, Qt::black);
    for (int x = 200; x < 220; ++x)
        for (int y = 100; y < 110; ++y)
            image.setPixelColor(x, y, QColor(0, 0, 0, x < 210 ? 24 : 25));
    const auto pack = AnimationPack::decode(
        {manifest({{"sleep", {"sleep.png"}}}), {{"sleep.png", encode(image)}}});
    ASSERT_TRUE(pack);
    const AnimationFrame& frame = pack->frame({AnimationClip::sleep, 0});
    const AnimationStage canvas = AnimationStage::canvas();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // Dividing by 1.25 gives the pixel: 255 becomes column 204, in the faint half, and 265 becomes
    // column 212, in the visible half. NaN and infinity must be refused before they are turned
    // into an index, since converting them to an integer is undefined in C++.
    const std::vector<std::pair<QPointF, bool>> points = {
        {{0, 0}, true},         {{1.3, 0}, false},   // pixel (1, 0)
        {{599.9, 329.9}, true},                      // pixel (479, 263)
        {{600, 10}, false},                          // the right edge is outside
        {{10, 330}, false},                          // so is the bottom edge
        {{-0.1, 0}, false},     {{255, 130}, false}, // alpha 24
        {{265, 130}, true},                          // alpha 25
        {{nan, 0}, false},      {{0, inf}, false},
    };
    for (const auto& [point, hit] : points)
        EXPECT_EQ(pack->contains(point, frame, canvas), hit) << point.x() << ", " << point.y();
    // A point just inside the far edge that rounds onto the next column must not fault.
    EXPECT_TRUE(pack->contains({std::nextafter(600.0, 0.0), 329.99}, frame, canvas));
}

} // namespace
