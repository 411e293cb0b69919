// The committed painted ground keeps what the windows rely on: a seamless 1024-pixel tile (shown
// at 512 points), dark and quiet around the ground colour so cream paper and ink read on it,
// and small enough to load at once.

#include "style/palette/DozelPalette.h"
#include "style/paper/PasteupAssets.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <gtest/gtest.h>

namespace {

double luminance(QRgb pixel) {
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
}

// The mean difference between two columns (or rows) of the tile.
double lineDifference(const QImage& image, int a, int b, bool columns) {
    double sum = 0;
    for (int i = 0; i < image.width(); ++i) {
        const QRgb first = columns ? image.pixel(a, i) : image.pixel(i, a);
        const QRgb second = columns ? image.pixel(b, i) : image.pixel(i, b);
        sum += std::abs(luminance(first) - luminance(second));
    }
    return sum / image.width();
}

} // namespace

TEST(PaintedGroundPlate, IsASeamlessQuietTileAroundTheGround) {
    const QString file = QStringLiteral(DOZEL_SOURCE_DIR "/resources/plates/painted-ground.png");
    EXPECT_LE(QFileInfo(file).size(), 1536 * 1024);
    const auto plate = PasteupAssets::loadPaintedGround(QFileInfo(file).path());
    ASSERT_TRUE(plate.has_value());
    ASSERT_EQ(plate->size(), QSize(1024, 1024));
    EXPECT_FALSE(plate->hasAlphaChannel());

    double sum = 0;
    double squares = 0;
    for (int y = 0; y < plate->height(); ++y) {
        for (int x = 0; x < plate->width(); ++x) {
            const double l = luminance(plate->pixel(x, y));
            sum += l;
            squares += l * l;
        }
    }
    const double count = double(plate->width()) * plate->height();
    const double mean = sum / count;
    const double spread = std::sqrt(squares / count - mean * mean);
    const double ground = luminance(DozelPalette::ground.rgb());
    EXPECT_NEAR(mean, ground, 0.1 * ground);
    EXPECT_GT(spread, 0.5); // painted, not flat
    EXPECT_LT(spread, 6);   // and quiet

    // Across the wrap the tile changes no more than between neighbouring lines inside it.
    const double inside = lineDifference(*plate, 511, 512, true);
    EXPECT_LT(lineDifference(*plate, 1023, 0, true), 1.5 * inside + 0.5);
    EXPECT_LT(lineDifference(*plate, 1023, 0, false),
              1.5 * lineDifference(*plate, 511, 512, false) + 0.5);
}

// The ready-made tile is what the windows would make from the ground at a pixel ratio of 1: a
// ground painted again without writing it anew would show one ground on ordinary screens and
// another on dense ones.
TEST(PaintedGroundPlate, TheSmallTileIsTheGroundScaledAsTheWindowsScaleIt) {
    const QString folder = QStringLiteral(DOZEL_SOURCE_DIR "/resources/plates");
    const auto plate = PasteupAssets::loadPaintedGround(folder);
    const auto small = PasteupAssets::loadSmallTile(folder);
    ASSERT_TRUE(plate.has_value());
    ASSERT_TRUE(small.has_value());
    const QImage scaled = PasteupAssets::tilePixmap(*plate).toImage();
    EXPECT_EQ(small->convertToFormat(scaled.format()), scaled);
}
