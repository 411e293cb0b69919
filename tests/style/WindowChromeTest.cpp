#include "style/chrome/PasteupWindowChrome.h"
#include "style/palette/DozelPalette.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PasteupAssets.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

TEST(PasteupWindowChrome, LightPaperWhateverTheDesktopTheme) {
    // A dark desktop theme as the application's palette.
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(30, 30, 30), QColor(20, 20, 20));
    dark.setColor(QPalette::Base, QColor(10, 10, 10));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);

    QWidget window;
    window.resize(600, 300);
    PasteupWindowChrome::apply(&window);
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_GT(window.palette().color(QPalette::Base).lightness(), 200);
    EXPECT_LT(window.palette().color(QPalette::Text).lightness(), 60);
    EXPECT_TRUE(window.autoFillBackground());

    // The painted ground fills the window in 512-point tiles, as the ground view draws it.
    ASSERT_TRUE(PasteupAssets::paintedGroundPixmap().has_value());
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        PaintedGround::paint(painter, QRectF(expected.rect()));
    }
    EXPECT_EQ(shown, expected);

    // Without the image, the flat ground colour.
    const QPalette flat = PasteupWindowChrome::palette(nullptr);
    EXPECT_EQ(flat.color(QPalette::Window), DozelPalette::ground);
    EXPECT_EQ(flat.brush(QPalette::Inactive, QPalette::Window).color(), DozelPalette::ground);
    QApplication::setPalette(before);
}

// The ground's tile stays while a window shows it and goes once the last one has closed; the
// next window gets the same picture again.
TEST(PasteupWindowChrome, TheGroundTileGoesWithTheLastWindow) {
    auto window = std::make_unique<QWidget>();
    PasteupWindowChrome::apply(window.get());
    ASSERT_TRUE(PasteupAssets::paintedGroundPixmap().has_value());
    const qint64 shown = PasteupAssets::paintedGroundPixmap()->cacheKey();
    const QImage picture = PasteupAssets::paintedGroundPixmap()->toImage();

    PasteupAssets::forgetUnusedTiles();
    EXPECT_EQ(PasteupAssets::paintedGroundPixmap()->cacheKey(), shown) << "still in use";

    window.reset();
    PasteupAssets::forgetUnusedTiles();
    const auto& again = PasteupAssets::paintedGroundPixmap();
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->cacheKey(), shown) << "made anew";
    EXPECT_EQ(again->toImage(), picture);
}
