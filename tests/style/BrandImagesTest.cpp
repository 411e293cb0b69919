/*
 * Draws the brand's icons to pixels and compares them with reference images painted straight from
 * the drawing code. The references are cleared, painted and then read pixel by pixel or compared
 * whole, while rendition brings an icon's pixmap to a plain 32-bit format whose alpha and colour
 * can be read directly. The wordmark is not drawn: its test asks which face, size and letter
 * spacing the font resolves to.
 */
#include "core/brand/BrandGraphics.h"
#include "style/brand/BrandApplicationIcon.h"
#include "style/brand/BrandTemplateImage.h"
#include "style/brand/DozelWordmark.h"
#include "style/type/DozelType.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

QImage rendition(const QIcon& icon, int side, double ratio = 1) {
    return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(BrandImages, GlyphIsTheBlackMarkInALightRim) {
    const QIcon glyph = BrandTemplateImage::statusBarGlyph(22);
    EXPECT_FALSE(glyph.isNull());
    const QImage image = rendition(glyph, 22);
    ASSERT_EQ(image.size(), QSize(22, 22));

    // The mark as the core draws it, alone: wherever it is solid, the glyph is black; around
    // it, only the rim's light pixels.
    QImage bare(22, 22, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the mark goes on.
    bare.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&bare);
        BrandGraphics::mark(painter, BrandMark::Tier::glyph, QRectF(0, 0, 22, 22), Qt::black);
    }
    int black = 0;
    int light = 0;
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 22; ++x) {
            const QRgb drawn = image.pixel(x, y);
            // The bare mark sorts the pixels: alpha 255 must be pure black in the icon, alpha 0
            // under a drawn alpha above 128 counts as rim. Partly covered edge pixels mix both
            // tones and are left out.
            if (qAlpha(bare.pixel(x, y)) == 255) {
                EXPECT_EQ(drawn, qRgba(0, 0, 0, 255)) << x << "," << y;
                ++black;
            } else if (qAlpha(bare.pixel(x, y)) == 0 && qAlpha(drawn) > 128) {
                EXPECT_GT(qGray(drawn), 200) << x << "," << y;
                ++light;
            }
        }
    }
    // Without these floors a missing mark or rim would pass, as the loop would have nothing to
    // check.
    EXPECT_GT(black, 30);
    EXPECT_GT(light, 30);
}

TEST(BrandImages, IconsDrawSharplyAtEveryScale) {
    const QIcon icon = BrandApplicationIcon::make(512);
    EXPECT_EQ(icon.actualSize(QSize(512, 512)), QSize(512, 512));
    EXPECT_EQ(icon.availableSizes().last(), QSize(512, 512));
    EXPECT_EQ(icon.availableSizes().first(), QSize(16, 16));
    EXPECT_FALSE(icon.isMask());
    const QImage large = rendition(icon, 512);
    ASSERT_EQ(large.size(), QSize(512, 512));
    // The tile is opaque in the middle and leaves the corners free.
    EXPECT_EQ(qAlpha(large.pixel(256, 420)), 255);
    EXPECT_EQ(qAlpha(large.pixel(2, 2)), 0);

    // A rendition at twice the pixels is drawn at that resolution, not scaled up.
    const QPixmap doubled = BrandTemplateImage::statusBarGlyph(22).pixmap(QSize(22, 22), 2);
    EXPECT_EQ(doubled.size(), QSize(44, 44));
    EXPECT_DOUBLE_EQ(doubled.devicePixelRatio(), 2);
    QImage bare(44, 44, QImage::Format_ARGB32);
    bare.fill(Qt::transparent);
    {
        QPainter painter(&bare);
        // The side is given in device pixels, 22 × 2 = 44, because this image has a pixel ratio of
        // 1.
        BrandTemplateImage::drawGlyph(painter, 44);
    }
    EXPECT_EQ(doubled.toImage().convertToFormat(QImage::Format_ARGB32), bare);
}

TEST(BrandImages, WordmarkIsTheHeavyDisplayFace) {
    const DozelWordmark wordmark(30);
    EXPECT_EQ(wordmark.text(), "Dozel");
    EXPECT_EQ(wordmark.accessibleName(), "Dozel");
    EXPECT_EQ(postScriptName(QRawFont::fromFont(wordmark.font())), "MPLUS1p-ExtraBold");
    EXPECT_EQ(QFontInfo(wordmark.font()).pixelSize(), 30);
    // -0.6 is -0.02 × 30 pixels; the tolerance is the 1/64 pixel step in which QFont keeps
    // spacing.
    EXPECT_NEAR(wordmark.font().letterSpacing(), -0.6, 1.0 / 64);
}
