/*
 * Checks the brand mark from geometry to exported bytes. The mark is a centre line stroked with a
 * width that depends on the tier; its ink bounds drive the fitting transform, which in turn places
 * the mark in images, icons and SVG text. Geometry is compared with numbers worked out by hand,
 * and rendered images are then probed at points computed through the same transform. A change to
 * the centre line or a stroke width therefore shows up in several tests at once.
 */
#include "core/brand/BrandGraphics.h"

#include "core/brand/BrandAssets.h"
#include "core/brand/BrandMark.h"
#include "core/brand/BrandTile.h"
#include "core/brand/DozelRGB.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using BrandMark::Tier;

// The name labels each failure, since one test calls this for several tiers.
void expectRect(const QRectF& actual, const QRectF& expected, const std::string& name,
                double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << name;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << name;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << name;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << name;
}

// The bounds of the pixels with any alpha at all.
QRect inkedPixels(const QImage& image) {
    // A default QRect is null, and uniting it with another rectangle gives that rectangle. An
    // image without ink therefore returns a null rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST(BrandMark, InkBoundsFollowTheTiersStrokeWidth) {
    EXPECT_EQ(BrandMark::path().boundingRect(), BrandMark::centreLineBounds);
    // Ink is the centre line, x 18 to 82 and y 10 to 51, grown by half the stroke. For the glyph's
    // stroke of 9 that gives 18 - 4.5 = 13.5 and 64 + 9 = 73.
    expectRect(BrandMark::inkBounds(Tier::glyph), {13.5, 5.5, 73, 50}, "glyph");
    expectRect(BrandMark::inkBounds(Tier::mark), {13.9, 5.9, 72.2, 49.2}, "mark");
    expectRect(BrandMark::inkBounds(Tier::icon), {14.3, 6.3, 71.4, 48.4}, "icon");
}

TEST(BrandMark, FitsTheInkIntoThePaddedBox) {
    // A 22-point box: the width limits the glyph, which is centred vertically.
    const QTransform glyph = BrandMark::fitTransform(Tier::glyph, {0, 0, 22, 22});
    // The glyph keeps 4% of the box clear on each side: 22 * 0.04 = 0.88, leaving 20.24 for an ink
    // width of 73. The scale of about 0.277 makes the ink 13.86 high, so its top is at 11 - 6.93 =
    // 4.07.
    EXPECT_NEAR(glyph.m11(), 20.24 / 73, 1e-12);
    // Equal factors keep the mark's proportions.
    EXPECT_EQ(glyph.m11(), glyph.m22());
    const QRectF placed = glyph.mapRect(BrandMark::inkBounds(Tier::glyph));
    EXPECT_NEAR(placed.left(), 0.88, 1e-9);
    EXPECT_NEAR(placed.right(), 21.12, 1e-9);
    EXPECT_NEAR(placed.top(), 4.0685, 1e-4);
    EXPECT_NEAR(placed.center().y(), 11, 1e-9);

    // A very wide rectangle: limited by the height, centred horizontally.
    const QRectF wide(10, 20, 1000, 50);
    const QRectF inWide =
        BrandMark::fitTransform(Tier::icon, wide).mapRect(BrandMark::inkBounds(Tier::icon));
    // The icon tier has no padding of its own, so its ink fills the full height of 50.
    EXPECT_NEAR(inWide.height(), 50, 1e-9);
    EXPECT_NEAR(inWide.center().x(), wide.center().x(), 1e-9);
}

TEST(BrandMark, TierRawTexts) {
    for (const auto tier : BrandMark::allTiers)
        EXPECT_EQ(BrandMark::tierFromRaw(BrandMark::toRaw(tier)), tier);
    EXPECT_EQ(BrandMark::toRaw(Tier::glyph), "glyph");
    EXPECT_EQ(BrandMark::tierFromRaw("Glyph"), std::nullopt);
    EXPECT_EQ(BrandMark::tierFromRaw(""), std::nullopt);
}

TEST(BrandTile, SuperellipseTouchesTheSideMiddlesAndStaysInside) {
    // The margin scales with the canvas: 100 of 1024 on each side becomes 50 of 512.
    EXPECT_EQ(BrandTile::rect(1024), QRectF(100, 100, 824, 824));
    EXPECT_EQ(BrandTile::rect(512), QRectF(50, 50, 412, 412));

    const QRectF bounds(50, 50, 412, 412);
    const QPainterPath outline = BrandTile::path(bounds, 5, 240);
    ASSERT_EQ(outline.elementCount(), 241); // a move and 240 lines back to the start
    // The last line must end exactly on the first point, without a tolerance, so that the outline
    // closes.
    EXPECT_EQ(QPointF(outline.elementAt(0)), QPointF(outline.elementAt(240)));
    const QPointF middles[] = {{462, 256}, {256, 462}, {50, 256}, {256, 50}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        // 240 segments make 60 per quarter, so these vertices fall on the side middles. They come
        // in the order right, bottom, left, top, clockwise on screen because y grows downward.
        const QPointF p = outline.elementAt(quarter * 60);
        EXPECT_NEAR(p.x(), middles[quarter].x(), 1e-3) << quarter;
        EXPECT_NEAR(p.y(), middles[quarter].y(), 1e-3) << quarter;
    }
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPointF p = outline.elementAt(i);
        EXPECT_TRUE(p.x() >= 50 - 1e-9 && p.x() <= 462 + 1e-9 && p.y() >= 50 - 1e-9 &&
                    p.y() <= 462 + 1e-9)
            << i;
    }
}

TEST(BrandGraphics, DrawsTheMarkInsideItsInkBounds) {
    const auto image = BrandAssets::markImage(240, Tier::mark);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(240, 240));
    EXPECT_EQ(image->format(), QImage::Format_RGBA8888_Premultiplied);
    const QRectF expected = BrandMark::fitTransform(Tier::mark, {0, 0, 240, 240})
                                .mapRect(BrandMark::inkBounds(Tier::mark));
    const QRect inked = inkedPixels(*image);
    // Antialiasing may touch the pixel on either side of the exact edge.
    EXPECT_NEAR(inked.left(), expected.left(), 1.01);
    // QRect::right() is the last column inside, one less than the edge, so 1 is added before
    // comparing with the QRectF edge. The same holds for bottom().
    EXPECT_NEAR(inked.right() + 1, expected.right(), 1.01);
    EXPECT_NEAR(inked.top(), expected.top(), 1.01);
    EXPECT_NEAR(inked.bottom() + 1, expected.bottom(), 1.01);
    // The middle of the first curve is solid ink.
    const QPointF onStroke =
        BrandMark::fitTransform(Tier::mark, {0, 0, 240, 240}).map(QPointF(28, 40));
    // toPoint rounds to a whole pixel. The exact colour match needs full coverage, which holds
    // because the point is on the centre line, well away from the antialiased edges.
    EXPECT_EQ(image->pixelColor(onStroke.toPoint()).rgba(), DozelRGB::color(DozelRGB::ink).rgba());
}

TEST(BrandGraphics, PaintingLeavesThePainterAsItWas) {
    QImage image(32, 32, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A shifted painter also catches code that resets the transform to identity instead of
    // restoring it.
    painter.translate(3, 4);
    const QTransform before = painter.transform();
    BrandGraphics::statusBarGlyph(painter, 22);
    BrandGraphics::appIcon(painter, {32, 32});
    EXPECT_EQ(painter.transform(), before);
    // Antialiasing is off on a new QPainter, so finding it on here would mean that a drawing call
    // leaked its hint.
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
}

TEST(BrandGraphics, AppIconIsAToppedTileWithTheMark) {
    const auto icon = BrandAssets::iconsetImage(512);
    ASSERT_TRUE(icon.has_value());
    // At 512 pixels the tile spans 50 to 462, so 10 is in the margin, while 60 and 450 below are
    // just inside the top and bottom edges.
    EXPECT_EQ(qAlpha(icon->pixel(10, 10)), 0); // outside the tile
    EXPECT_EQ(qAlpha(icon->pixel(256, 60)), 255);
    // Lighter at the top than at the bottom.
    EXPECT_GT(qBlue(icon->pixel(256, 60)) + qRed(icon->pixel(256, 60)),
              qBlue(icon->pixel(256, 450)) + qRed(icon->pixel(256, 450)));
    // The mark sits a little above the middle: the first curve's end in icon-tier placement.
    const QRectF target((512 - 245.76) / 2, 512 * 0.46 - 245.76 * 48.4 / 71.4 / 2, 245.76,
                        245.76 * 48.4 / 71.4);
    // The target is 48% of 512 wide, 245.76, and has the ink's own proportions, so the icon tier
    // fills it exactly. Its centre is at 46% of the height, y = 235.52. The stroke is about 25
    // pixels wide here, so rounding the point stays on solid ink.
    const QPointF onStroke = BrandMark::fitTransform(Tier::icon, target).map(QPointF(28, 40));
    EXPECT_EQ(icon->pixelColor(onStroke.toPoint()).rgba(), DozelRGB::color(DozelRGB::ink).rgba());

    // A size of zero and a null image fail with different errors, so callers can tell a failed
    // drawing from a failed encoding.
    EXPECT_EQ(BrandAssets::iconsetImage(0).error(), BrandAssetError::noContext);
    EXPECT_EQ(BrandGraphics::png(QImage()).error(), BrandAssetError::encodingFailed);
    const auto png = BrandGraphics::png(*icon);
    ASSERT_TRUE(png.has_value());
    // The eight-byte PNG signature contains no zero byte, so the literal is compared in full.
    EXPECT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(QImage::fromData(*png).size(), QSize(512, 512));
}

TEST(BrandAssets, SvgTexts) {
    EXPECT_EQ(BrandMark::svgPathData(),
              "M18 10 Q23 27 28 40 Q39 62 50 40 Q61 62 72 40 Q77 27 82 10");
    EXPECT_EQ(BrandAssets::svg(Tier::icon),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"14.30 6.30 71.40 48.40\" "
              "width=\"71\" height=\"48\" role=\"img\" aria-label=\"Dozel\">\n"
              "<path d=\"M18 10 Q23 27 28 40 Q39 62 50 40 Q61 62 72 40 Q77 27 82 10\" "
              "fill=\"none\" stroke=\"currentColor\" stroke-width=\"7.40\" "
              "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n</svg>");
    // Glyph and mark get a margin of 4 units around the ink, the icon none: 13.5 - 4 = 9.5 and 73
    // + 8 = 81. Whole numbers are written without decimals, others with two, and the width and
    // height attributes are rounded, as 80.20 to 80.
    EXPECT_TRUE(BrandAssets::svg(Tier::glyph)
                    .contains("viewBox=\"9.50 1.50 81 58\" width=\"81\" height=\"58\""));
    EXPECT_TRUE(BrandAssets::svg(Tier::glyph).contains("stroke-width=\"9\""));
    EXPECT_TRUE(BrandAssets::svg(Tier::mark)
                    .contains("viewBox=\"9.90 1.90 80.20 57.20\" width=\"80\" height=\"57\""));

    // The size is asserted first because back() and the index below would be undefined on a list
    // that is too short.
    ASSERT_EQ(BrandAssets::iconPixels().size(), 10u);
    EXPECT_EQ(BrandAssets::iconPixels().back().name, "icon_512x512@2x.png");
    EXPECT_EQ(BrandAssets::iconPixels().back().pixels, 1024);
    ASSERT_EQ(BrandAssets::exports().size(), 6u);
    EXPECT_EQ(BrandAssets::exports()[2].name, "dozel-glyph.png");
}
