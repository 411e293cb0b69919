/*
 * Checks the ring of alpha that AlphaOutline::make builds around a photo's alpha bitmap. A slow
 * reference, bruteForceRing, computes the ring directly from its definition, and random masks must
 * match it byte for byte. The other tests use small photos whose rings can be worked out by hand,
 * and cover radius clamping and refused sizes. Bitmaps are row by row with one byte per pixel, and
 * result coordinates are shifted by the padding relative to the photo.
 */
#include "core/photo/AlphaOutline.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<std::uint8_t> filled(int width, int height, std::uint8_t value) {
    // The cast comes before the multiplication, so the product is computed in size_t and not in
    // int.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, value);
}

std::uint8_t at(const AlphaOutline& outline, int x, int y) {
    // Rows follow each other without gaps, so in a 17-wide outline pixel (8, 8) is byte 8 * 17 + 8
    // = 144. The index is not checked; callers stay within width and height.
    return outline.alpha[static_cast<std::size_t>(y) * outline.width + x];
}

// The ring by its definition: the maximum over the whole square around each pixel of the
// padded photo, minus the padded photo.
std::vector<std::uint8_t> bruteForceRing(const std::vector<std::uint8_t>& photo, int width,
                                         int height, int r) {
    // The ring reaches r pixels beyond the photo, so this leaves two clear pixels on each side
    // outside it.
    const int padding = r + 2;
    const int W = width + 2 * padding;
    const int H = height + 2 * padding;
    auto padded = [&](int x, int y) -> int {
        const int px = x - padding;
        const int py = y - padding;
        if (px < 0 || py < 0 || px >= width || py >= height)
            return 0;
        return photo[static_cast<std::size_t>(py) * width + px];
    };
    std::vector<std::uint8_t> ring(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int grown = 0;
            // Visits (2r + 1) squared positions per pixel, 625 for r = 12. That is affordable just
            // because the test photo is small.
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    if (x + dx >= 0 && x + dx < W && y + dy >= 0 && y + dy < H)
                        grown = std::max(grown, padded(x + dx, y + dy));
                }
            }
            // The square includes the pixel itself, so grown is at least the pixel's own value. A
            // pixel of 100 beside one of 200 gives 200 - 100 = 100, while the 200 gives 0.
            ring[static_cast<std::size_t>(y) * W + x] =
                static_cast<std::uint8_t>(std::max(grown - padded(x, y), 0));
        }
    }
    return ring;
}

} // namespace

TEST(AlphaOutline, MatchesTheSquareMaximumOnRandomMasks) {
    // The fixed seed repeats the same masks on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240517);
    std::uniform_int_distribution<int> byte(0, 255);
    std::bernoulli_distribution opaque(0.2);
    // 1 and 12 are the ends of the accepted range. At 12 the window is 25 pixels wide, larger than
    // both sides of the photo.
    for (const int r : {1, 2, 5, 12}) {
        const int width = 23;
        const int height = 17;
        std::vector<std::uint8_t> photo(static_cast<std::size_t>(width) * height);
        // Mostly clear with scattered soft and solid pixels, so every window shape occurs.
        for (auto& value : photo)
            value = opaque(random) ? static_cast<std::uint8_t>(byte(random)) : 0;

        const auto outline = AlphaOutline::make(photo, width, height, r);
        ASSERT_TRUE(outline.has_value());
        EXPECT_EQ(outline->padding, r + 2);
        EXPECT_EQ(outline->width, width + 2 * (r + 2));
        EXPECT_EQ(outline->height, height + 2 * (r + 2));
        EXPECT_EQ(outline->alpha, bruteForceRing(photo, width, height, r)) << "radius " << r;
    }
}

TEST(AlphaOutline, SinglePixelGrowsIntoASquareRingWithAHole) {
    // Radius 6 gives padding 8 and a side of 1 + 2 * 8 = 17. The pixel lands on (8, 8) and its
    // square spans 8 - 6 = 2 to 8 + 6 = 14.
    const auto outline = AlphaOutline::make(filled(1, 1, 255), 1, 1, 6);
    ASSERT_TRUE(outline.has_value());
    EXPECT_EQ(outline->width, 17);
    EXPECT_EQ(outline->height, 17);
    EXPECT_EQ(outline->padding, 8);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 17; ++x) {
            const bool inSquare = x >= 2 && x <= 14 && y >= 2 && y <= 14;
            const bool centre = x == 8 && y == 8;
            EXPECT_EQ(at(*outline, x, y), inSquare && !centre ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(AlphaOutline, RadiusIsClampedToOneThroughTwelve) {
    // Padding reveals the radius really used: -3 is raised to 1, giving 1 + 2 = 3, and 40 is
    // lowered to 12, giving 14.
    const std::pair<int, int> radiusToPadding[] = {{-3, 3}, {0, 3}, {1, 3}, {12, 14}, {40, 14}};
    for (const auto& [radius, padding] : radiusToPadding) {
        const auto outline = AlphaOutline::make(filled(2, 3, 9), 2, 3, radius);
        ASSERT_TRUE(outline.has_value());
        EXPECT_EQ(outline->padding, padding) << radius;
        EXPECT_EQ(outline->width, 2 + 2 * padding) << radius;
    }
}

TEST(AlphaOutline, RefusesEmptyOversizedOrInconsistentBitmaps) {
    // The byte count is stored apart from the sides so that a case can make them disagree.
    struct Refusal {
        int width;
        int height;
        std::size_t bytes;
    };
    // Most of these sizes agree with their byte count, so the sides themselves must be checked: -2
    // times -2 is 4, which matches 4 bytes. The 4x4 cases are one byte short and one byte over.
    const Refusal refusals[] = {
        {0, 1, 0},  {1, 0, 0},  {1025, 1, 1025}, {1, 1025, 1025},
        {4, 4, 15}, {4, 4, 17}, {-2, -2, 4},     {-1, 1, 0},
    };
    for (const auto& refusal : refusals) {
        const std::vector<std::uint8_t> bytes(refusal.bytes, 255);
        const auto outline = AlphaOutline::make(bytes, refusal.width, refusal.height, 6);
        ASSERT_FALSE(outline.has_value()) << refusal.width << "x" << refusal.height;
        EXPECT_EQ(outline.error().domain, "Dozel.AlphaOutline");
        EXPECT_EQ(outline.error().code, 1);
        EXPECT_EQ(outline.error().message, "Invalid or oversized Alpha bitmap");
    }
    // 1024 is still accepted on both sides; the limit is inclusive.
    EXPECT_TRUE(AlphaOutline::make(filled(1024, 1024, 0), 1024, 1024, 6).has_value());
}

TEST(AlphaOutline, ClearAndOpaquePhotosAndSoftEdges) {
    const auto clear = AlphaOutline::make(filled(5, 4, 0), 5, 4, 3);
    ASSERT_TRUE(clear.has_value());
    EXPECT_TRUE(std::ranges::all_of(clear->alpha, [](auto v) { return v == 0; }));

    // An opaque photo: 255 in the band of r pixels around it, 0 inside and beyond.
    const int r = 3;
    const auto opaque = AlphaOutline::make(filled(5, 4, 255), 5, 4, r);
    ASSERT_TRUE(opaque.has_value());
    const int p = opaque->padding;
    for (int y = 0; y < opaque->height; ++y) {
        for (int x = 0; x < opaque->width; ++x) {
            // With padding 5 the photo covers x 5 to 9 and y 5 to 8, and the grown shape covers x
            // 2 to 12 and y 2 to 11.
            const bool inside = x >= p && x < p + 5 && y >= p && y < p + 4;
            const bool grown = x >= p - r && x < p + 5 + r && y >= p - r && y < p + 4 + r;
            EXPECT_EQ(at(*opaque, x, y), grown && !inside ? 255 : 0) << x << "," << y;
        }
    }

    const std::vector<std::uint8_t> soft{100, 200};
    const auto edge = AlphaOutline::make(soft, 2, 1, 1);
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(at(*edge, edge->padding, edge->padding), 100);
    EXPECT_EQ(at(*edge, edge->padding + 1, edge->padding), 0);
}
