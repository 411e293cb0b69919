// The picture of the animal and the model's hit test must agree at the instant the host draws:
// a click lands on what the user sees. Each animal is drawn at a fixed instant into an ARGB
// image and compared, over a grid, with `animalContains` at that instant.

#include "OverlayTestSupport.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/CatArtwork.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace ModelTest;

constexpr int pixelsPerPoint = 2;
constexpr double gridStep = 3;
// Within this many points of a change of the hit test, antialiasing and the outline's stroke
// decide the pixel: no verdict there.
constexpr double edgeBand = 3;

// What "shown" means for each kind of animal. The drawn cat is opaque paint, apart from its
// translucent whiskers and shadow; pack frames and photos count a pixel above alpha 24 as hit,
// and smooth scaling blurs that threshold a little.
struct Alphas {
    int hitAtLeast;
    int missAtMost;
};
constexpr Alphas paintedCat{230, 170};
constexpr Alphas scaledImage{12, 48};

struct Disagreement {
    int shownButMissed = 0;
    int hitButHidden = 0;
    int compared = 0;
};

Disagreement compare(const DozelModel& model, const QImage& image, Instant at, Alphas alphas,
                     const std::vector<QRectF>& decorations) {
    // The neighbours that decide "near an edge" lie one grid step away, on the grid itself: the
    // hit test is asked once per grid point (and the ring around the compared ones), not nine
    // times.
    static_assert(edgeBand == gridStep);
    constexpr int columns = 600 / int(gridStep) + 1; // x = 0 .. 600
    constexpr int rows = 330 / int(gridStep) + 1;    // y = 0 .. 330
    std::vector<char> hits(size_t(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            hits[size_t(row) * columns + column] =
                model.animalContains(QPointF(column * gridStep, row * gridStep), at, false);
    const auto hit = [&](int column, int row) { return hits[size_t(row) * columns + column]; };

    Disagreement result;
    for (int row = 1; row < rows - 1; ++row) {
        for (int column = 1; column < columns - 1; ++column) {
            const QPointF point(column * gridStep, row * gridStep);
            const bool inside = hit(column, row);
            bool nearEdge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    nearEdge = nearEdge || bool(hit(column + dx, row + dy)) != inside;
            if (nearEdge)
                continue;
            const double x = point.x();
            const double y = point.y();
            const bool decoration = std::ranges::any_of(
                decorations, [&](const QRectF& rect) { return rect.contains(point); });
            const int alpha =
                image.pixelColor(int(x * pixelsPerPoint), int(y * pixelsPerPoint)).alpha();
            ++result.compared;
            const bool hitButHidden = inside && alpha < alphas.hitAtLeast;
            const bool shownButMissed = !inside && alpha > alphas.missAtMost && !decoration;
            if ((hitButHidden || shownButMissed) && result.hitButHidden + result.shownButMissed < 5)
                ADD_FAILURE() << (inside ? "hit but hidden" : "shown but missed") << " at (" << x
                              << ", " << y << "), alpha " << alpha;
            result.hitButHidden += hitButHidden;
            result.shownButMissed += shownButMissed;
        }
    }
    return result;
}

// The host's way of drawing: the instant, its reduced-motion flag and, for the drawn cat, the
// pose the model's hit test uses.
QImage drawAt(DozelModel& model, Instant at) {
    AnimalArtworkFields fields;
    fields.animated = true;
    fields.sampledDate = at;
    fields.fixedReducedMotion = false;
    if (!model.displayedPhoto())
        fields.fixedCatPose = model.catPose(at, false);
    AnimalArtwork artwork(&model, fields);
    artwork.setClock(std::make_shared<ManualClock>(at));
    return OverlayTest::render(artwork, QSize(600 * pixelsPerPoint, 330 * pixelsPerPoint));
}

struct Case {
    const char* name;
    std::function<void(Harness&)> setUp; // leaves the clock at the instant to draw

    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class PictureHitAgreement : public testing::TestWithParam<Case> {};

TEST_P(PictureHitAgreement, renderedAlphaMatchesTheHitTest) {
    Harness harness;
    GetParam().setUp(harness);
    DozelModel& model = *harness.model;
    const Instant at = harness.clock->now();
    const QImage image = drawAt(model, at);

    // The sleep letters and the purr text are drawn beside the animal and take no clicks.
    const bool drawnCat = !model.animationPack() && !model.displayedPhoto();
    std::vector<QRectF> decorations;
    if (drawnCat)
        decorations.push_back(QRectF(60, 30, 90, 80));

    const Disagreement result =
        compare(model, image, at, drawnCat ? paintedCat : scaledImage, decorations);
    EXPECT_GT(result.compared, 10000);
    EXPECT_EQ(result.hitButHidden, 0) << GetParam().name;
    EXPECT_EQ(result.shownButMissed, 0) << GetParam().name;
}

void drawnCatResting(Harness& h, Seconds after) {
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.clock->advance(after);
}

INSTANTIATE_TEST_SUITE_P(
    EachAnimal, PictureHitAgreement,
    testing::Values(Case{"drawn cat asleep", [](Harness& h) { drawnCatResting(h, 3.3); }},
                    Case{"drawn cat entering", [](Harness& h) { drawnCatResting(h, 0.25); }},
                    Case{"drawn cat stretching",
                         [](Harness& h) {
                             drawnCatResting(h, 2);
                             h.model->wiggle();
                             h.clock->advance(0.4);
                         }},
                    Case{"drawn cat petted",
                         [](Harness& h) {
                             drawnCatResting(h, 2);
                             h.purrNow();
                             h.clock->advance(0.5);
                         }},
                    Case{"drawn cat leaving",
                         [](Harness& h) {
                             drawnCatResting(h, 2);
                             h.model->dismiss();
                             h.clock->advance(0.3);
                         }},
                    Case{"pack frame asleep",
                         [](Harness& h) {
                             ASSERT_TRUE(h.model->animationPack());
                             h.model->callCat();
                             h.clock->advance(4.1);
                         }},
                    Case{"pack frame entering",
                         [](Harness& h) {
                             h.model->callCat();
                             h.clock->advance(0.2);
                         }},
                    Case{"photo breathing",
                         [](Harness& h) {
                             h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
                             ASSERT_TRUE(h.model->displayedPhoto());
                             h.model->callCat();
                             h.clock->advance(2.7);
                         }}),
    [](const testing::TestParamInfo<Case>& param) {
        std::string name = param.param.name;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

} // namespace
