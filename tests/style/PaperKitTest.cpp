#include "style/palette/DozelPalette.h"
#include "style/paper/GreaseRule.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/paper/PasteupAssets.h"
#include "style/paper/ScriptTag.h"
#include "style/paper/SeededJitter.h"
#include "style/paper/TapeStrip.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

std::vector<QPointF> points(const QPainterPath& path) {
    std::vector<QPointF> found;
    for (int i = 0; i < path.elementCount(); ++i)
        found.emplace_back(path.elementAt(i));
    return found;
}

QImage render(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

} // namespace

TEST(SeededJitter, FirstDrawsOfTheMmixGenerator) {
    // Worked by hand: state = state × 6364136223846793005 + 1442695040888963407 (mod 2^64),
    // value = ((state >> 33) mod 2001) / 2000 − 0.5.
    const struct {
        std::uint64_t seed;
        double draws[4];
    } cases[] = {
        {0, {0.437, 0.1405, -0.3495, -0.1755}},
        {17, {0.3675, 0.069, -0.451, 0.131}},
        // The multiplication wraps around 2^64.
        {std::numeric_limits<std::uint64_t>::max(), {0.303, 0.275, 0.114, 0.1595}},
    };
    for (const auto& each : cases) {
        SeededJitter jitter(each.seed);
        for (const double expected : each.draws)
            EXPECT_NEAR(jitter.next(), expected, 1e-12) << each.seed;
    }
}

TEST(PaperShapes, TornOutlineHasFourEdgesOfJitteredPoints) {
    const TornPaperShape rough{3, 2};
    EXPECT_EQ(rough.points(QRectF(0, 0, 100, 40)).size(), 41);
    EXPECT_EQ(rough.points(QRectF(0, 0, 400, 300)).size(), 125);
    // The path is closed back to its first point.
    EXPECT_EQ(points(rough.path(QRectF(0, 0, 100, 40))).size(), 42);
    // Roughness 0 is the rectangle, with the bottom-right corner twice.
    const QRectF rect(10, 20, 100, 40);
    const TornPaperShape smooth{9, 0};
    const std::vector<QPointF> flat = smooth.points(rect);
    ASSERT_EQ(flat.size(), 41);
    for (const QPointF& point : flat) {
        EXPECT_TRUE(point.x() == 10 || point.x() == 110 || point.y() == 20 || point.y() == 60);
    }
    EXPECT_EQ(flat.at(20), QPointF(110, 60)); // the last of the right edge
    EXPECT_EQ(flat.at(21), QPointF(110, 60)); // the first of the bottom edge
    QPainterPath rectangle;
    rectangle.addRect(rect);
    EXPECT_EQ(smooth.path(rect).boundingRect(), rect);
    EXPECT_TRUE(smooth.path(rect).subtracted(rectangle).isEmpty());

    // The same seed makes the same offsets in rectangles of any size.
    const auto offsets = [](QRectF frame) {
        const std::vector<QPointF> torn = TornPaperShape{5, 4}.points(frame);
        std::vector<double> found;
        for (int i = 0; i < 5; ++i)
            found.push_back(torn.at(std::size_t(i)).y() - frame.top());
        return found;
    };
    EXPECT_EQ(offsets(QRectF(0, 0, 100, 40)), offsets(QRectF(0, 0, 300, 200)));
    SeededJitter jitter(5);
    EXPECT_DOUBLE_EQ(offsets(QRectF(0, 0, 100, 40)).front(), jitter.next() * 4);

    // Sizes that cannot be drawn ask for no memory.
    const double infinite = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(rough.points(QRectF(0, 0, infinite, 10)).empty());
    EXPECT_TRUE(rough.path(QRectF(0, 0, infinite, 10)).isEmpty());
    EXPECT_EQ(TornPaperShape::segments(QRectF(0, 0, 1e12, 1e12)), TornPaperShape::maxSegments);
}

TEST(PaperShapes, RibbonAndRule) {
    const std::vector<QPointF> ribbon = points(RibbonShape{9}.path(QRectF(0, 0, 100, 40)));
    EXPECT_EQ(ribbon.at(2), QPointF(91, 20));
    EXPECT_EQ(ribbon.at(5), QPointF(9, 20));

    EXPECT_EQ(GreaseRulePath::segments(50), 6);
    EXPECT_EQ(GreaseRulePath::segments(300), 18);
    const std::vector<QPointF> rule = points(GreaseRulePath::path(QSizeF(300, 10), 4));
    ASSERT_EQ(rule.size(), 19);
    EXPECT_LE(std::abs(rule.front().y() - 5), 1.0);
    for (std::size_t i = 1; i < rule.size(); ++i)
        EXPECT_LE(std::abs(rule[i].y() - 5), 1.7);
    EXPECT_DOUBLE_EQ(rule.back().x(), 300);
    // The divider's rule in its 4-point frame starts 4 × (0.5 + 0.2 × 0.3675) from the top.
    EXPECT_NEAR(GreaseRulePath::path(QSizeF(200, 4), 17).elementAt(0).y, 2.294, 1e-12);
}

TEST(PaperPieces, SameParametersPaintTheSamePixels) {
    const PaperCard card(-0.6, 83, 1.2, 10);
    const TapeStrip tape(-2.6, 70);
    const PaperDivider divider;
    const ScriptTag tag(QStringLiteral("Break"), -1.2);
    const auto paintAll = [&](QPainter& painter) {
        card.paint(painter, QRectF(30, 30, 160, 80));
        tape.paint(painter, QPointF(110, 28));
        divider.paint(painter, QRectF(40, 140, 150, 10));
        tag.paint(painter, QPointF(40, 160));
    };
    const QImage first = render(QSize(240, 200), paintAll);
    // Again with the kept outlines and shadows, and with pieces made afresh.
    EXPECT_EQ(render(QSize(240, 200), paintAll), first);
    const PaperCard freshCard(-0.6, 83, 1.2, 10);
    const QImage fresh = render(QSize(240, 200), [&](QPainter& painter) {
        freshCard.paint(painter, QRectF(30, 30, 160, 80));
        TapeStrip(-2.6, 70).paint(painter, QPointF(110, 28));
        PaperDivider().paint(painter, QRectF(40, 140, 150, 10));
        ScriptTag(QStringLiteral("Break"), -1.2).paint(painter, QPointF(40, 160));
    });
    EXPECT_EQ(fresh, first);

    // A moved card keeps its picture.
    const QImage moved = render(
        QSize(240, 200), [&](QPainter& painter) { card.paint(painter, QRectF(40, 50, 160, 80)); });
    const QImage still = render(
        QSize(240, 200), [&](QPainter& painter) { card.paint(painter, QRectF(30, 30, 160, 80)); });
    EXPECT_EQ(moved.copy(10, 20, 230, 180), still.copy(0, 0, 230, 180));

    // The card is cream in the middle with a shadow below it; another seed tears other edges.
    EXPECT_EQ(QColor(still.pixel(110, 70)), DozelPalette::cream);
    EXPECT_GT(qAlpha(still.pixel(110, 128)), 0);
    const QImage other = render(QSize(240, 200), [](QPainter& painter) {
        PaperCard(-0.6, 84, 1.2, 10).paint(painter, QRectF(30, 30, 160, 80));
    });
    EXPECT_NE(other, still);
}

TEST(PaperPieces, ScriptTagIsUpperCaseInkOnPaddedBox) {
    const ScriptTag tag(QStringLiteral("note"), 0);
    EXPECT_EQ(tag.text(), "note");
    EXPECT_GT(tag.size().width(), 16 + 4 * 6);
    const QImage image = render(tag.size().toSize() + QSize(2, 2),
                                [&](QPainter& painter) { tag.paint(painter, QPointF(1, 1)); });
    // The background is ink at 0.62 in its padding.
    EXPECT_EQ(qAlpha(image.pixel(3, 2)), qRound(0.62 * 255));
}

TEST(PaintedGround, PlateFolderAndFlatFallback) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString empty = root.filePath("empty");
    const QString source = root.filePath("plates");
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(source));
    QImage plate(1024, 1024, QImage::Format_RGB32);
    plate.fill(QColor(10, 200, 30));
    ASSERT_TRUE(plate.save(QDir(source).filePath("painted-ground.png")));
    EXPECT_EQ(PasteupAssets::choosePlateDirectory({empty, source}), source);
    EXPECT_EQ(PasteupAssets::choosePlateDirectory({root.filePath("a"), empty}), empty);
    EXPECT_FALSE(PasteupAssets::loadPaintedGround(empty).has_value());

    // Without an image the ground is one flat colour.
    const QImage flat = render(QSize(20, 20), [](QPainter& painter) {
        PaintedGround::paint(painter, QRectF(0, 0, 20, 20), nullptr);
    });
    EXPECT_EQ(flat, render(QSize(20, 20), [](QPainter& painter) {
                  painter.fillRect(QRectF(0, 0, 20, 20), QColor(0x36, 0x44, 0x33));
              }));

    // A 1024-pixel plate is one 512-point tile.
    const auto loaded = PasteupAssets::loadPaintedGround(source);
    ASSERT_TRUE(loaded.has_value());
    const QPixmap tile = PasteupAssets::tilePixmap(*loaded);
    EXPECT_EQ(tile.deviceIndependentSize(), QSizeF(512, 512));
    // Made once at the pixel ratio it is drawn at, so painting it scales nothing.
    for (const double ratio : {1.0, 2.0}) {
        const QPixmap sharp = PasteupAssets::tilePixmap(*loaded, ratio);
        EXPECT_EQ(sharp.size(), QSize(512, 512) * ratio);
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(512, 512));
    }
    const QImage tiled = render(QSize(20, 20), [&](QPainter& painter) {
        PaintedGround::paint(painter, QRectF(0, 0, 20, 20), &tile);
    });
    EXPECT_EQ(QColor(tiled.pixel(10, 10)), QColor(10, 200, 30));

    // The committed plate is found in the source tree and loads.
    EXPECT_TRUE(PasteupAssets::paintedGround().has_value());
    EXPECT_EQ(PasteupAssets::plateDirectory(),
              QDir::cleanPath(DOZEL_SOURCE_DIR "/resources/plates"));
}
