/*
 * Checks the cat's outlines and the point tests built on them, both at rest and in changed poses.
 * Points are given in an art space of 600 by 330 with y growing downward. The hit tests cover
 * places where several parts overlap, and the pose tests check that the front leg, which joins paw
 * and body, follows whichever end moves. Expected positions are worked out from the pivots and
 * offsets and not read back from the transforms.
 */
#include "core/cat/CatGeometry.h"

#include "NonFinite.h"
#include "core/cat/CatHitGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

bool hasVertex(const QPainterPath& path, QPointF point) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // isCurveTo is true just for the first control point of a cubic, which is skipped. Its
        // second control point and end point are stored as data elements and are compared like
        // line ends.
        if (!element.isCurveTo() && std::abs(element.x - point.x()) < 1e-9 &&
            std::abs(element.y - point.y()) < 1e-9)
            return true;
    }
    return false;
}

} // namespace

// Every point goes through both entry points: the art-space test with the default pose and the
// test in fractions of the art space.
TEST(CatGeometry, PointTestsAgreeOnWhatIsTheCat) {
    const struct {
        const char* name;
        double x, y;
        bool onCat;
    } cases[] = {
        {"body centre", 356, 194, true},
        {"head centre", 175, 214, true},
        {"tail's large loop only", 520, 190, true},
        // Where outlines running in opposite directions overlap, the visible cat must still
        // catch the pointer.
        {"body under the tail's large loop", 490, 190, true},
        {"body under the tail's large loop, higher", 500, 170, true},
        {"body under the tail's small loop", 455, 214, true},
        {"head under the left ear", 144, 168, true},
        {"head under the right ear", 210, 169, true},
        {"body under the right ear", 228, 165, true},
        {"head under the front paw", 195, 263, true},
        {"front paw under the leg", 216, 268, true},
        {"head under the leg", 220, 249, true},
        {"body under the back paw", 393, 261, true},
        {"belly bulging below the body between the paws", 264, 264, true},
        {"top-left corner", 5, 5, false},
        {"above the back", 356, 100, false},
        {"on the shadow below the body", 300, 290, false},
        {"beyond the tail", 560, 190, false},
        {"left of the front paw", 140, 268, false},
        {"undefined x", undefined, 194, false},
        {"undefined y", 356, undefined, false},
        {"infinite x", infinity, 194, false},
        {"infinite y", 356, -infinity, false},
    };
    // One winding fill over all parts would not be enough for the overlap cases: where two
    // outlines run in opposite directions their counts add up to 1 - 1 = 0, which reads as
    // outside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CatGeometry::contains({c.x, c.y}, CatPose()), c.onCat);
        // Fractions divide by the art size, so x = 300 is 0.5 across whatever size the cat is
        // drawn at.
        EXPECT_EQ(CatHitGeometry::contains(c.x / 600, c.y / 330), c.onCat);
    }
    EXPECT_FALSE(CatHitGeometry::contains(0, 0));
}

TEST(CatGeometry, SilhouetteCollectsEveryOutlineForTheNonZeroRule) {
    const QPainterPath silhouette = CatGeometry::silhouette(CatPose());
    // An odd-even fill would open a hole wherever two parts overlap.
    EXPECT_EQ(silhouette.fillRule(), Qt::WindingFill);
    int subpaths = 0;
    for (int i = 0; i < silhouette.elementCount(); ++i)
        subpaths += silhouette.elementAt(i).isMoveTo();
    // Each subpath starts with one move, so this counts the collected outlines. Adding a part to
    // the silhouette changes the number.
    EXPECT_EQ(subpaths, 9);
    EXPECT_EQ(CatGeometry::tail().fillRule(), Qt::WindingFill);
}

TEST(CatGeometry, PawReachMovesTheFrontPawAndTheLegsPawEnd) {
    CatPose reaching;
    reaching.pawReach = 32;
    // A reach moves the paw left, so it is subtracted from x: the left edge goes from 170 to 138.
    const QRectF paw = reaching.frontPawTransform().map(CatGeometry::frontPaw()).boundingRect();
    EXPECT_NEAR(paw.left(), 170 - 32, 1e-9);
    EXPECT_NEAR(paw.right(), 248 - 32, 1e-9);

    const QPainterPath leg = CatGeometry::frontLeg(reaching);
    EXPECT_TRUE(hasVertex(leg, {192 - 32, 273}));
    EXPECT_TRUE(hasVertex(leg, {228 - 32, 259}));
    EXPECT_TRUE(hasVertex(leg, {220, 240})); // the body end stays
    // The same point is listed as a miss for the resting cat, so the hit comes from the reach
    // alone.
    EXPECT_TRUE(CatGeometry::contains({140, 268}, reaching));
}

TEST(CatGeometry, BreathLiftsTheBodyAndTheLegsBodyEnd) {
    CatPose breathing;
    breathing.breath = 2.2;
    const QRectF body = breathing.bodyTransform().map(CatGeometry::body()).boundingRect();
    // The body is scaled from its bottom edge at y = 276. A breath of 2.2 raises the top from 112
    // to 109.8, and the bottom must not move.
    EXPECT_NEAR(body.top(), 109.8, 1e-9);
    EXPECT_NEAR(body.bottom(), 276, 1e-9);

    // The body is 276 - 112 = 164 high, so the factor is about 1.0134. The leg's vertex 36 above
    // the bottom edge moves from 240 to about 239.52; if it stayed, the leg would come apart from
    // the body.
    const double scale = 1 + 2.2 / 164;
    const QPainterPath leg = CatGeometry::frontLeg(breathing);
    EXPECT_TRUE(hasVertex(leg, {220, 276 - 36 * scale}));
    EXPECT_TRUE(hasVertex(leg, {232, 276 - 9 * scale}));
    EXPECT_TRUE(hasVertex(leg, {192, 273})); // the paw end stays
}

TEST(CatGeometry, StretchTurnsHeadAndEarsAboutTheHeadPivotAndLiftsThem) {
    // A stretch age of 0.4 gives a head tilt of -0.1 and a lift of 20, the two numbers that turned
    // repeats. Time 0 keeps the breath at 0.
    const CatPose stretching = CatPose::sample(0, {}, {}, 0.4, {}, false);
    // Turns first and lifts afterwards, as the head does. The ear point (127, 125) goes to about
    // (114.8, 110.2), which the resting cat does not cover.
    const auto turned = [](QPointF p) {
        const double c = std::cos(-0.1), s = std::sin(-0.1);
        const QPointF d = p - QPointF(173, 250);
        return QPointF(173 + d.x() * c - d.y() * s, 250 + d.x() * s + d.y() * c - 20);
    };
    // Points inside the head, the left ear and the right ear at rest.
    for (QPointF p : {QPointF(175, 214), QPointF(127, 125), QPointF(225, 135)}) {
        SCOPED_TRACE(p.x());
        // Makes sure that the point starts on the cat, so that the next check really follows a
        // covered spot.
        ASSERT_TRUE(CatGeometry::contains(p, CatPose()));
        EXPECT_TRUE(CatGeometry::contains(turned(p), stretching));
    }
    // Above the resting left ear's tip: reached only by the raised ear.
    EXPECT_FALSE(CatGeometry::contains(turned({127, 125}), CatPose()));
}
