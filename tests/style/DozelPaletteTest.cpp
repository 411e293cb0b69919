/*
 * Pins the palette's colours to their hex values, checks that each alias equals the colour it
 * refers to, and shows how withOpacity turns a fraction into an 8-bit alpha.
 */
#include "style/palette/DozelPalette.h"

#include <gtest/gtest.h>

TEST(DozelPalette, ColoursAndAliases) {
    const std::pair<QColor, QRgb> colours[] = {
        {DozelPalette::ground, 0x364433},    {DozelPalette::ink, 0x17150F},
        {DozelPalette::cream, 0xE8E3D2},     {DozelPalette::pale, 0xD8D4C9},
        {DozelPalette::mango, 0xE2892C},     {DozelPalette::sun, 0xF3BA16},
        {DozelPalette::rose, 0xE98DA5},      {DozelPalette::stamp, 0x9A4F0A},
        {DozelPalette::secondary, 0x4B4436}, {DozelPalette::berry, 0xA52B48},
    };
    for (const auto& [colour, hex] : colours) {
        // rgba() carries alpha in the top byte, so ground, 0x364433 in the table, is expected as
        // 0xFF364433: fully opaque.
        EXPECT_EQ(colour.rgba(), 0xFF000000 | hex);
        EXPECT_EQ(colour.spec(), QColor::Rgb);
    }
    EXPECT_EQ(DozelPalette::nose, DozelPalette::berry);
    EXPECT_EQ(DozelPalette::alert, DozelPalette::berry);
    EXPECT_EQ(DozelPalette::muzzle, DozelPalette::cream);
    EXPECT_EQ(DozelPalette::accent, DozelPalette::stamp);
    EXPECT_EQ(DozelPalette::fur, DozelPalette::mango);
    EXPECT_EQ(DozelPalette::lightFur, DozelPalette::sun);
    EXPECT_EQ(DozelPalette::innerEar, DozelPalette::rose);
    // 0.5 × 255 is 127.5, which has to round up to 128; cutting the fraction off would give 127.
    EXPECT_EQ(DozelPalette::withOpacity(DozelPalette::ink, 0.5).alpha(), 128);
}
