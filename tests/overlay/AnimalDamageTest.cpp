// The overlay repaints only the region where one frame of the animal differs from the next.
// These tests paint both frames whole and check that every pixel that differs lies inside the
// region the frames report, for the motions a break shows.

#include "OverlayTestSupport.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/ArtSpace.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace ModelTest;

// A display-sized scale, so that a one-point miss is several pixels.
constexpr double pixelsPerPoint = 2.5;

QImage paint(const AnimalFrame& frame) {
    QImage image(QSize(600, 330) * pixelsPerPoint, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(QTransform::fromScale(pixelsPerPoint, pixelsPerPoint));
    frame.paint(painter);
    return image;
}

struct Outcome {
    int changedPixels = 0;
    int outside = 0;
    double regionShare = 0;
};

Outcome check(const AnimalFrame& from, const AnimalFrame& to) {
    const QImage a = paint(from);
    const QImage b = paint(to);
    QRegion region;
    for (const QRectF& area : from.changedAreas(to))
        region += QTransform::fromScale(pixelsPerPoint, pixelsPerPoint)
                      .mapRect(area)
                      .toAlignedRect()
                      .adjusted(-1, -1, 1, 1);
    Outcome outcome;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] == rowB[x])
                continue;
            ++outcome.changedPixels;
            if (!region.contains(QPoint(x, y)))
                ++outcome.outside;
        }
    }
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    outcome.regionShare = double(area) / (a.width() * a.height());
    return outcome;
}

AnimalFrame hostFrame(const DozelModel& model, Instant at) {
    AnimalArtworkFields fields;
    fields.animated = true;
    fields.sampledDate = at;
    fields.fixedReducedMotion = false;
    if (!model.displayedPhoto())
        fields.fixedCatPose = model.catPose(at, false);
    return AnimalArtwork::frameAt(model, fields, at, false);
}

struct Motion {
    const char* name;
    std::function<void(Harness&)> setUp; // leaves the clock at the first frame
    Seconds step;                        // to the second frame
    double largestShare;                 // the region may cover at most this part of the art

    friend void PrintTo(const Motion& motion, std::ostream* out) { *out << motion.name; }
};

class AnimalDamage : public testing::TestWithParam<Motion> {};

TEST_P(AnimalDamage, EveryChangedPixelLiesInTheReportedRegion) {
    Harness h;
    GetParam().setUp(h);
    const Instant at = h.clock->now();
    const Outcome outcome =
        check(hostFrame(*h.model, at), hostFrame(*h.model, at + GetParam().step));
    EXPECT_GT(outcome.changedPixels, 0) << "the motion should change something";
    EXPECT_EQ(outcome.outside, 0);
    EXPECT_LE(outcome.regionShare, GetParam().largestShare);
}

void restingCat(Harness& h, Seconds after) {
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.clock->advance(after);
}

INSTANTIATE_TEST_SUITE_P(
    BreakMotions, AnimalDamage,
    testing::Values(
        // Asleep, only the body breathes and the letters bob: a thin band, not the whole cat.
        Motion{"cat breathing", [](Harness& h) { restingCat(h, 5); }, 0.033, 0.1},
        Motion{"cat breathing over a second", [](Harness& h) { restingCat(h, 5); }, 1, 0.3},
        Motion{"cat entering", [](Harness& h) { restingCat(h, 0.1); }, 0.033, 0.5},
        Motion{"cat stretching",
               [](Harness& h) {
                   restingCat(h, 2);
                   h.model->wiggle();
                   h.clock->advance(0.2);
               },
               0.033, 0.5},
        Motion{"cat starting to purr",
               [](Harness& h) {
                   restingCat(h, 2);
                   h.purrNow();
                   h.clock->advance(0.3);
               },
               0.033, 0.5},
        Motion{"cat leaving",
               [](Harness& h) {
                   restingCat(h, 2);
                   h.model->dismiss();
                   h.clock->advance(0.1);
               },
               0.033, 0.5},
        Motion{"pack changing frame",
               [](Harness& h) {
                   h.model->callCat();
                   h.clock->advance(0.05);
               },
               0.1, 1},
        // Asleep, the pack's frames differ only where the animal breathes.
        Motion{"pack asleep changing frame",
               [](Harness& h) {
                   h.model->callCat();
                   h.clock->advance(3);
               },
               0.17, 0.6},
        Motion{"photo breathing",
               [](Harness& h) {
                   h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
                   h.model->setRainbowOutline(true);
                   h.model->callCat();
                   h.clock->advance(3);
               },
               0.033, 1}),
    [](const testing::TestParamInfo<Motion>& param) {
        std::string name = param.param.name;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

TEST(AnimalDamage, TheSameFrameChangesNothing) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.clock->advance(3);
    const AnimalFrame frame = hostFrame(*h.model, h.clock->now());
    EXPECT_TRUE(frame.changedAreas(frame).empty());
}

} // namespace
