// What the overlay asks at an instant, and the purrs and clicks it reports back.
#include "ModelTestSupport.h"
#include "core/cat/CatGeometry.h"
#include "localization/L10n.h"

#include <QDir>

#include <gtest/gtest.h>
#include <limits>

using namespace ModelTest;

// The frame covers the whole 600 by 330 art space, so both misses lie on the frame itself and only
// its transparent pixels can turn them away. At six points a pixel the block spans columns 40 to
// 59 and rows 20 to 34, and (300, 165) is its centre.
TEST(ModelHitTest, APackAnswersByTheAlphaOfItsFrame) {
    Harness h;
    // 100 by 55 frames fill the art space six times over; the opaque block lands at
    // (240, 120)-(360, 210).
    h.model->importAnimationPack(makePack(h.path("packs")));
    ASSERT_EQ(h.model->animalSource(), AnimalSource::importedAnimation());
    const Instant now = h.clock->now();

    EXPECT_TRUE(h.model->animalContains({300, 165}, now, false));
    EXPECT_FALSE(h.model->animalContains({200, 165}, now, false));
    EXPECT_FALSE(h.model->animalContains({30, 30}, now, false));
}

TEST(ModelHitTest, APhotoAnswersByTheAlphaOfThePixelUnderThePoint) {
    Harness h;
    // 200 by 100 pixels, fitted to (60, 45, 480, 240) when still: 2.4 points a pixel.
    const QImage image = imageWithAlpha(200, 100, [](int x, int) {
        // Three bands by column: 0 to 99 opaque, 100 to 149 at alpha 24, 150 to 199 at alpha 25.
        // The two faint bands sit on either side of the cutoff.
        return x < 100 ? 255 : x < 150 ? 24 : 25;
    });
    h.model->importAnimalData(pngBytes(image));
    ASSERT_EQ(h.model->animalSource(), AnimalSource::photo());
    const Instant now = h.clock->now();
    // The half pixel aims at the middle of a column, away from its edges: pixel 120 gives 60 +
    // 120.5 * 2.4 = 349.2. Any row would do, since alpha depends on x alone.
    auto pointOnPixel = [](int x) { return QPointF(60 + (x + 0.5) * 2.4, 165); };

    EXPECT_TRUE(h.model->animalContains(pointOnPixel(50), now, true));
    EXPECT_FALSE(h.model->animalContains(pointOnPixel(120), now, true)) << "alpha 24";
    EXPECT_TRUE(h.model->animalContains(pointOnPixel(170), now, true)) << "alpha 25";
    EXPECT_FALSE(h.model->animalContains({30, 165}, now, true)) << "outside the frame";
}

TEST(ModelHitTest, TheDrawnCatAnswersByItsOutline) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    const Instant now = h.clock->now();
    const QPointF onBody = CatGeometry::body().boundingRect().center();

    EXPECT_TRUE(h.model->animalContains(onBody, now, true));
    EXPECT_FALSE(h.model->animalContains({5, 5}, now, true));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN fails every ordering comparison, so a check that only rejects points beyond an edge
    // would let it through.
    EXPECT_FALSE(h.model->animalContains({nan, onBody.y()}, now, true));
}

// callCat is left out on purpose: the same purrNow call does give a purr in the tests below, where
// a break is running.
TEST(ModelPetting, PointerSamplesOutsideABreakNeverPurr) {
    Harness h;
    h.purrNow();
    EXPECT_FALSE(h.model->purrUntil());
    EXPECT_TRUE(h.interactions.empty());
}

// Counted from the call, the purrs come at 1, 1.7 and 2.5 s. Each is announced, but only the third
// finds the first pet action over.
TEST(ModelPetting, APurrExtendsItsFeedbackAndRestartsOnlyAFinishedPetAction) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.clock->advance(1);
    h.purrNow();
    const Instant firstPet = *h.model->pettingStarted();

    h.clock->advance(0.7); // past the purr spacing, inside the 1.4 s pet action
    h.purrNow();
    // The end is set afresh from the latest purr, here 1.7 + 1.4 = 3.1 s after the call, while the
    // pet action keeps its start.
    EXPECT_EQ(h.model->purrUntil(), h.clock->now() + 1.4);
    EXPECT_EQ(h.model->pettingStarted(), firstPet);

    h.clock->advance(0.8); // the pet action is now 1.5 s old
    h.purrNow();
    EXPECT_EQ(h.model->pettingStarted(), h.clock->now());
    EXPECT_EQ(h.interactions.size(), 3u);
    EXPECT_EQ(h.purrs->made, 1);
    EXPECT_EQ(h.purrs->plays, 1) << "a playing purr is not restarted";
}

TEST(ModelPetting, AClickHoldsThePetActionBackOnlyForAPack) {
    {
        Harness h;
        h.model->selectBuiltinCat(BuiltinCat::drawn);
        h.model->callCat();
        h.model->wiggle();
        h.clock->advance(0.2);
        h.purrNow();
        EXPECT_EQ(h.model->pettingStarted(), h.clock->now());
    }
    {
        Harness h;
        // Ten click frames at 10 fps last 1 s, so the purr at 0.2 s falls inside the click.
        h.model->importAnimationPack(makePack(h.path("packs"), {.fps = 10, .clickFrames = 10}));
        h.model->callCat();
        h.model->wiggle();
        h.clock->advance(0.2);
        h.purrNow();
        EXPECT_FALSE(h.model->pettingStarted());
        // Only the pet action is held back; the purr's own feedback still runs.
        EXPECT_TRUE(h.model->purrUntil());
    }
}

TEST(ModelPetting, WithSoundOffAPurrIsAnnouncedButSilent) {
    Harness h;
    SessionSettings quiet = h.model->settings();
    quiet.soundEnabled = false;
    h.model->setSettings(quiet);
    h.model->callCat();
    h.purrNow();

    EXPECT_EQ(h.interactions, std::vector{DozelInteraction::purr(false)});
    // Sound was off before the first purr, so the player isn't even created.
    EXPECT_EQ(h.purrs->made, 0);
}

TEST(ModelClick, ASecondClickWhileTheClickRunsChangesNothing) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.clock->set(0.5); // small instants keep the difference below exact
    h.model->callCat();
    h.purrNow();
    h.model->wiggle();
    const Instant first = *h.model->wiggleStarted();
    EXPECT_TRUE(h.model->pettingStarted()) << "the drawn cat keeps its pet action";

    // The second click lands exactly at the end of the action, 1.3 - 0.5 = 0.8 s after the first.
    // That last instant still counts as running.
    h.clock->set(1.3);
    ASSERT_EQ(1.3 - first, h.model->clickActionDuration());
    h.model->wiggle();
    EXPECT_EQ(h.model->wiggleStarted(), first);
    EXPECT_EQ(h.interactions,
              (std::vector{DozelInteraction::purr(true), DozelInteraction::wiggle()}));
}

TEST(ModelClick, WithAPackTheClickReplacesThePetAction) {
    Harness h;
    h.model->importAnimationPack(makePack(h.path("packs"), {.petFrames = 5, .clickFrames = 5}));
    h.model->callCat();
    h.purrNow();
    ASSERT_TRUE(h.model->pettingStarted());
    // The reverse order of the test above with a pack: the click ends a pet action already under
    // way, which the drawn cat would keep.
    h.model->wiggle();
    EXPECT_FALSE(h.model->pettingStarted());
}

TEST(ModelQueries, APackWithoutABreakShowsTheSleepLoopAsIfTheEntryHadFinished) {
    Harness h;
    h.model->importAnimationPack(makePack(h.path("packs"), {.fps = 10, .entryFrames = 5}));
    // With no break there is no start to count the entry from, so the answer is the first sleep
    // frame and not one of the five entry frames.
    const auto sample = h.model->animationSample(h.clock->now(), false);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->clip, AnimationClip::sleep);
    EXPECT_EQ(sample->index, 0);
}

TEST(ModelQueries, PhotoMotionFreezesWhenTheDepartureBegins) {
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    h.model->callCat();
    h.clock->advance(5);
    h.model->dismiss();

    EXPECT_DOUBLE_EQ(h.model->photoMotionElapsed(h.clock->now() + 2), 5);
    // An instant before the departure still gets its own time, 5 - 1 = 4, so the freeze is an
    // upper limit and not one fixed answer.
    EXPECT_DOUBLE_EQ(h.model->photoMotionElapsed(h.clock->now() - 1), 4);
}

TEST(ModelQueries, AnInstalledCatNoLongerListedIsAnnouncedAsTheBreakCat) {
    Harness h;
    writePackFolder(h.path("cats/alpha"), {.id = QStringLiteral("alpha"), .contentVersion = 1});
    h.model->refreshInstalledCats();
    h.model->selectInstalledCat(QStringLiteral("alpha"));
    ASSERT_EQ(h.model->animalSource(), AnimalSource::installed(QStringLiteral("alpha")));
    EXPECT_EQ(h.model->animalAccessibilityLabel(), QStringLiteral("Fixture pack"));

    // A change of language re-reads the list but leaves the chosen animal alone.
    QDir(h.path("cats/alpha")).removeRecursively();
    h.model->selectLanguage(AppLanguage::english);
    ASSERT_EQ(h.model->animalSource(), AnimalSource::installed(QStringLiteral("alpha")));
    // The label is looked up in the list just read again, where alpha is gone, although the source
    // still names it.
    EXPECT_EQ(h.model->animalAccessibilityLabel(), L10n::text("休息猫咪"));
}
