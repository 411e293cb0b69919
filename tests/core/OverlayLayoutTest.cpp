/*
 * Checks where a break's elements land on a visible frame and how screen points map back into
 * them. OverlayLayout is the card with its own canvas, while ScreenOverlayLayout spreads
 * countdown, plate and art space over the whole frame. ScreenPhotoPlacement starts from a
 * ScreenOverlayLayout and either takes over its art space or, for the roaming photo, computes a
 * drifting one. Frames away from the origin are included because every mapping has to subtract the
 * frame's position as well as turn y over.
 */
#include "core/overlay/OverlayLayout.h"

#include "NonFinite.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "core/photo/ScreenPhotoPlacement.h"

#include <gtest/gtest.h>

// Screen points have y up: a visible frame's y is its bottom edge. Layout-local, canvas and
// art-space points have y down.

namespace {

// The tolerance fits expected values rounded to three decimals, such as 102.727 for (1440 - 600 *
// 679 / 330) / 2.
void expectRect(const QRectF& actual, const QRectF& expected, const std::string& name) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.005) << name;
    EXPECT_NEAR(actual.y(), expected.y(), 0.005) << name;
    EXPECT_NEAR(actual.width(), expected.width(), 0.005) << name;
    EXPECT_NEAR(actual.height(), expected.height(), 0.005) << name;
}

void expectPoint(QPointF actual, QPointF expected, const std::string& name) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << name;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << name;
}

const QRectF laptop(0, 0, 1440, 875);
const QRectF tiny(0, 0, 300, 200);

} // namespace

TEST(OverlayLayout, PlacesTheCardBelowTheMiddleAndShrinksItToFit) {
    struct Case {
        const char* name;
        QRectF available;
        double scale;
        QRectF frame;
    };
    // Centred, the laptop card would have y = (875 - 420) / 2 = 227.5; it sits a tenth of the
    // height lower, at 140. The offset display gives 200 + 190 - 80 = 310 in the same way. On the
    // tiny frame the card stays centred at 16, since lowering it by 20 would push it off the
    // frame.
    const Case cases[] = {
        {"laptop", laptop, 1, {400, 140, 640, 420}},
        {"tiny", tiny, 0.4, {22, 16, 256, 168}},
        // A second display above and to the right of the primary one.
        {"offset display", {1440, 200, 1280, 800}, 1, {1760, 310, 640, 420}},
    };
    for (const auto& c : cases) {
        const OverlayLayout layout(c.available);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.name;
        expectRect(layout.frame, c.frame, c.name);
    }
}

TEST(OverlayLayout, MapsScreenPointsIntoTheCanvasAndArtSpace) {
    const OverlayLayout tinyLayout(tiny);
    // The card's top-left corner is at the top of its frame: y = 16 + 168.
    expectPoint(tinyLayout.canvasPoint({22, 184}), {0, 0}, "top-left");
    // The offset from the top-left corner is divided by the scale: (278 - 22) / 0.4 = 640 and (184
    // - 16) / 0.4 = 420.
    expectPoint(tinyLayout.canvasPoint({278, 16}), {640, 420}, "bottom-right");
    // Art space begins at (20, 30) on the canvas, so the canvas corner has negative art
    // coordinates.
    expectPoint(tinyLayout.artworkPoint({22, 184}), {-20, -30}, "art origin");

    const OverlayLayout offset(QRectF(1440, 200, 1280, 800));
    expectPoint(offset.canvasPoint({1760, 730}), {0, 0}, "offset display");
}

TEST(OverlayLayout, InteractivePointsAreTheCatAndTheControlStrip) {
    const OverlayLayout layout(laptop); // frame (400, 140, 640, 420), scale 1
    // Undoes canvasPoint for this frame at scale 1: its left edge is 400 and its top edge is 140 +
    // 420 = 560.
    auto screenFromCanvas = [&](double x, double y) { return QPointF(400 + x, 560 - y); };
    struct Case {
        const char* name;
        QPointF canvas;
        bool expected;
    };
    // Cat points are written as the art origin (20, 30) plus an art point. The two points at the
    // strip's left end show the rounding: (84.5, 379) is inside at mid-height, while (85, 348),
    // although further right, falls outside the corner.
    const Case cases[] = {
        {"cat body", {20 + 356, 30 + 194}, true}, {"empty art space", {20 + 5, 30 + 5}, false},
        {"strip middle", {320, 380}, true},       {"strip rounded corner", {85, 348}, false},
        {"strip edge middle", {84.5, 379}, true}, {"below the strip", {320, 412}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout.containsInteractivePoint(screenFromCanvas(c.canvas.x(), c.canvas.y())),
                  c.expected)
            << c.name;
    }
    EXPECT_FALSE(layout.containsInteractivePoint({undefined, undefined}));
}

TEST(ScreenOverlayLayout, SpreadsTheElementsOverTheVisibleFrame) {
    const ScreenOverlayLayout big(laptop);
    expectRect(big.countdown, {20, 20, 190, 100}, "laptop countdown");
    expectRect(big.dismiss, {1300, 815, 120, 40}, "laptop dismiss");
    // The art space takes the height left between the countdown, ending at 120, and the plate,
    // starting at 815, with 8 points free on both sides: 807 - 128 = 679 of the 330 art units.
    EXPECT_DOUBLE_EQ(big.scale, 679.0 / 330);
    expectRect(big.artwork, {102.727, 128, 600 * 679.0 / 330, 679}, "laptop artwork");
    EXPECT_EQ(big.frame, laptop);

    const ScreenOverlayLayout small(tiny);
    expectRect(small.countdown, {8, 8, 69, 24}, "tiny countdown");
    expectRect(small.dismiss, {208, 160, 84, 32}, "tiny dismiss");
    // The same rule with gaps of 4: from 32 + 4 = 36 to 160 - 4 = 156 leaves a height of 120, and
    // the width is 600 * 120 / 330 = 218.182.
    expectRect(small.artwork, {40.909, 36, 218.182, 120}, "tiny artwork");

    // No room between the countdown and the plate: the art space is at most a point high.
    const ScreenOverlayLayout flat(QRectF(0, 0, 800, 0.5));
    // The height has a floor of 1, which keeps the scale above zero even on a frame half a point
    // high.
    EXPECT_DOUBLE_EQ(flat.scale, 1.0 / 330);
    EXPECT_NEAR(flat.artwork.height(), 1, 1e-12);
}

TEST(ScreenOverlayLayout, MapsScreenPointsAndFindsTheDismissalPlate) {
    const ScreenOverlayLayout layout(QRectF(100, 50, 1440, 875));
    expectPoint(layout.localPoint({100, 925}), {0, 0}, "top-left");
    expectPoint(layout.localPoint({1540, 50}), {1440, 875}, "bottom-right");
    // Turns a local y-down point back into a screen point, with the frame's top edge at 50 + 875 =
    // 925.
    const QPointF artOrigin(100 + layout.artwork.x(), 925 - layout.artwork.y());
    expectPoint(layout.artworkPoint(artOrigin), {0, 0}, "art origin");
    const QPointF artEnd(100 + layout.artwork.right(), 925 - layout.artwork.bottom());
    expectPoint(layout.artworkPoint(artEnd), {600, 330}, "art end");

    // The plate is local (1300, 815, 120, 40): screen y 60 to 100 on this frame.
    auto screenFromLocal = [](double x, double y) { return QPointF(100 + x, 925 - y); };
    // The point half a unit inside the left edge counts at y 835 but not at 815.5, where the
    // corner curves away. The plate ends at 815 + 40 = 855, so 856 is just below it.
    EXPECT_TRUE(layout.containsDismiss(screenFromLocal(1360, 835)));
    EXPECT_TRUE(layout.containsDismiss(screenFromLocal(1300.5, 835)));
    EXPECT_FALSE(layout.containsDismiss(screenFromLocal(1300.5, 815.5))); // rounded corner
    EXPECT_FALSE(layout.containsDismiss(screenFromLocal(1299, 835)));
    EXPECT_FALSE(layout.containsDismiss(screenFromLocal(1360, 856)));
}

TEST(ScreenPhotoPlacement, RoamingPhotoDriftsBetweenCountdownAndPlate) {
    const ScreenOverlayLayout layout(laptop);
    struct Case {
        double elapsed;
        bool reducedMotion;
        QPointF origin;
    };
    // The photo keeps 24.064 points free at both sides: 811.136 + 604.8 = 1440 - 24.064. The x
    // samples change sides every 8 seconds, while y is back at its start only at 24, so the path
    // is not a plain diagonal. Reduced motion, a negative age and an undefined one all hold the
    // photo at its starting place.
    const Case cases[] = {
        {0, false, {24.064, 144.064}},         {8, false, {811.136, 379.738}},
        {16, false, {24.064, 379.738}},        {24, false, {811.136, 144.064}},
        {8, true, {24.064, 144.064}},          {-4, false, {24.064, 144.064}},
        {undefined, false, {24.064, 144.064}},
    };
    for (const auto& c : cases) {
        const ScreenPhotoPlacement placement(layout, PhotoEffect::roam, c.elapsed, c.reducedMotion);
        const std::string name =
            "elapsed " + std::to_string(c.elapsed) + (c.reducedMotion ? " reduced" : "");
        EXPECT_DOUBLE_EQ(placement.scale, 1.008) << name;
        expectRect(placement.canvas, {c.origin.x(), c.origin.y(), 604.8, 332.64}, name);
    }
}

TEST(ScreenPhotoPlacement, OtherEffectsUseTheLayoutsArtSpace) {
    const ScreenOverlayLayout layout(laptop);
    for (const auto effect : {PhotoEffect::still, PhotoEffect::breathe, PhotoEffect::floating}) {
        const ScreenPhotoPlacement placement(layout, effect, 8, false);
        EXPECT_EQ(placement.canvas, layout.artwork);
        EXPECT_EQ(placement.scale, layout.scale);
    }

    const ScreenPhotoPlacement roaming(layout, PhotoEffect::roam, 0, false);
    expectPoint(roaming.artworkPoint({24.064, 144.064}), {0, 0}, "canvas origin");
    expectPoint(roaming.artworkPoint({24.064 + 604.8, 144.064 + 332.64}), {600, 330}, "canvas end");
    // A petting point is only divided by the scale, 100.8 / 1.008 = 100; the canvas origin is not
    // subtracted, unlike in artworkPoint.
    expectPoint(roaming.pettingPoint({100.8, 50.4}), {100, 50}, "petting");
}
