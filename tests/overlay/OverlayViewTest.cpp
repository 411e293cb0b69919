// The compact overlay card: its texts by state, when it fades itself, its clicks in card points,
// and renders at full and reduced scale for people to look at.

#include "overlay/OverlayView.h"

#include "OverlayTestSupport.h"
#include "core/overlay/OverlayLayout.h"
#include "localization/L10n.h"
#include "overlay/CatArtwork.h"
#include "overlay/MotionEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelTest;
using OverlayTest::click;

// Starts a break and leaves the card 3 seconds past its presentation stamp. The settings go in
// before the cat is called, so the break begins with the wanted kind, and the tick lets the model
// catch up with the moved clock.
void startBreak(Harness& h, bool completeBreak = false) {
    SessionSettings settings = h.model->settings();
    settings.completeBreak = completeBreak;
    h.model->setSettings(settings);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    h.clock->advance(3);
    h.model->tick();
}

// Texts are a value taken from the model at one moment, so they are read again after each change.
// Separate harnesses keep the complete break and the photo from inheriting the dismissed state of
// the first.
TEST(OverlayCardTexts, FollowThePhaseAndTheAnimal) {
    Harness h;
    startBreak(h);
    OverlayCardTexts texts = OverlayCardTexts::of(*h.model);
    EXPECT_EQ(texts.title, "Resting with you");
    EXPECT_EQ(texts.subtitle, "Pet to purr, click to stretch");
    EXPECT_EQ(texts.sendBack, "Send it back");
    EXPECT_EQ(texts.sendBackHelp, "End this break");
    EXPECT_TRUE(texts.canSendBack);
    EXPECT_EQ(texts.animalLabel, "Sleeping cat");
    EXPECT_EQ(texts.animalHelp, "Click to stretch; sweep the mouse to pet");
    EXPECT_EQ(texts.badge, h.model->countdown());

    h.model->dismiss();
    texts = OverlayCardTexts::of(*h.model);
    EXPECT_EQ(texts.title, "See you soon");
    EXPECT_EQ(texts.subtitle, "The cat is back asleep");
    EXPECT_EQ(texts.badge, QStringLiteral("…"));
    // The visible badge gives up the countdown while the cat leaves, but the accessible text must
    // still carry it.
    EXPECT_EQ(texts.badgeAccessible, h.model->countdown() + " left in break");
    EXPECT_EQ(texts.sendBack, "On a break");
    EXPECT_FALSE(texts.canSendBack);

    Harness complete;
    startBreak(complete, true);
    texts = OverlayCardTexts::of(*complete.model);
    EXPECT_EQ(texts.sendBack, "On a break");
    EXPECT_EQ(texts.sendBackHelp, "The cat leaves by itself when the full break ends");
    EXPECT_FALSE(texts.canSendBack);

    Harness photo;
    // The photo is imported before the break starts. The wording then turns from stretching to
    // wiggling, as a photo has no stretch.
    photo.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
    startBreak(photo);
    texts = OverlayCardTexts::of(*photo.model);
    EXPECT_EQ(texts.subtitle, "Pet to purr, click to wiggle");
    EXPECT_EQ(texts.animalLabel, "Your animal photo");
    EXPECT_EQ(texts.animalHint, "Click to wiggle the photo slightly, or sweep the mouse to pet");
}

// The rows spell out one rule: the card fades itself when its entry is animated, unless a pack
// shows the motion. A pack does not show it under reduced motion, or when leaving with no leave
// frames. So a pack with 2 leave frames does not fade on departure, while one with 0 does.
TEST(OverlayView, FadesItselfUnlessAPackShowsTheMotion) {
    struct Row {
        const char* name;
        bool pack;
        int leaveFrames;
        bool leaving;
        bool reduce;
        bool animateEntry;
        bool fades;
    };
    const Row rows[] = {
        {"drawn cat", false, 0, false, false, true, true},
        {"pack entering", true, 2, false, false, true, false},
        {"pack with a leave clip leaving", true, 2, true, false, true, false},
        {"pack without a leave clip leaving", true, 0, true, false, true, true},
        {"pack, reduced motion", true, 2, false, true, true, true},
        {"schedule paused", false, 0, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        if (row.pack) {
            PackSpec spec;
            spec.leaveFrames = row.leaveFrames;
            h.model->importAnimationPack(makePack(h.path("packs"), spec));
        } else {
            h.model->selectBuiltinCat(BuiltinCat::drawn);
        }
        startBreak(h);
        if (row.leaving)
            h.model->dismiss();
        // The clock is 3 seconds past the presentation here, yet the drawn cat's row still expects
        // true: the answer tells who is in charge of fading, not whether a fade is under way.
        EXPECT_EQ(OverlayView::fadesItself(*h.model, row.animateEntry, row.reduce), row.fades);
    }
}

TEST(OverlayView, EntryFadesOnTheCardsScheduleAndAPausedCardIsStill) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    OverlayView live(h.model.get(), true);
    // The view must read the same manual clock as the model, or the instants it draws would not
    // match the presentation stamp.
    live.setClock(h.clock);
    // A tenth of a second after the stamp the entry is still running, so the opacity has not
    // reached 1.
    h.clock->advance(0.1);
    EXPECT_LT(live.frameAt(h.clock->now()).presentation.opacity, 1);
    live.show();
    EXPECT_TRUE(live.isScheduleRunning());
    live.hide();
    EXPECT_FALSE(live.isScheduleRunning());

    // Same model and same instant as the live card, but with the entry not animated: opacity is 1
    // at once and showing the card starts no schedule.
    OverlayView still(h.model.get(), false);
    still.show();
    EXPECT_FALSE(still.isScheduleRunning());
    EXPECT_EQ(still.frameAt(h.clock->now()).presentation.opacity, 1);
}

// The card reads the environment's setting while shown: the animal stops moving and the card
// takes the reduced fade at once, and moves again when motion is allowed.
TEST(OverlayView, AShownCardFollowsTheEnvironmentsReduceMotionLive) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    h.clock->advance(0.1);
    // Motion is allowed explicitly, so the first checks do not depend on the setting of the
    // machine running the test.
    MotionEnvironment::Scope motion(false);
    OverlayView card(h.model.get(), true);
    card.setClock(h.clock);
    card.show();
    // Asks the card for a new frame on each call, so it sees a changed setting. std::get throws if
    // the content is not a cat frame, which is why the drawn cat has to be selected above.
    const auto catTime = [&] {
        return std::get<CatArtwork::Frame>(card.frame().animal.content).time;
    };
    EXPECT_NE(catTime(), 0) << "motion allowed: the cat moves";
    EXPECT_NE(card.frame().presentation.offsetY, 0) << "the card slides in";

    // The clock stays at 0.1 seconds and the card is neither hidden nor shown again, so a changed
    // frame can only come from the setting. The schedule must keep running, because the reduced
    // entry still has a fade to play.
    MotionEnvironment::shared().setReduceMotion(true);
    EXPECT_TRUE(card.reduceMotion());
    EXPECT_EQ(catTime(), 0) << "the card's artwork is no longer animated";
    EXPECT_EQ(card.frame().presentation.offsetY, 0) << "a reduced entry fades without sliding";
    EXPECT_TRUE(card.isScheduleRunning()) << "the fade still runs on the card's schedule";

    MotionEnvironment::shared().setReduceMotion(false);
    EXPECT_NE(catTime(), 0);
}

TEST(OverlayView, ClicksInCardPointsWiggleAndSendBack) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    startBreak(h);
    OverlayView card(h.model.get(), false);
    // Half size, as on a small display: clicks are taken into card points.
    card.resize(320, 210);
    // The card is laid out at 640 x 420, so at half size this click lands at card point (50, 40).
    click(card, QPointF(25, 20)); // a transparent corner of the art space still counts
    EXPECT_TRUE(h.model->wiggleStarted());

    click(card, QPointF(2, 2)); // above the art space
    // The button's rectangle is in card points while a click takes view coordinates, so its centre
    // is multiplied by the scale. The card divides it out again.
    const QPointF tab = card.sendBackRect().center() * card.scale();
    click(card, tab);
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::leaving);

    Harness complete;
    startBreak(complete, true);
    OverlayView full(complete.model.get(), false);
    // This card was never resized, so the centre is used without a scale; that holds only while a
    // new card has scale 1. During a complete break the click must change nothing, and the phase
    // stays resting.
    click(full, full.sendBackRect().center());
    EXPECT_EQ(complete.model->machine().phase(), SessionPhase::resting);
}

TEST(OverlayView, RendersEveryStateAtFullAndReducedScale) {
    // The language is shared by the whole process, so it is put back after the loop. The checks
    // inside are EXPECT, which carry on after a failure; an ASSERT would return early and leave
    // later tests in the wrong language.
    const AppLanguage before = L10n::language();
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::german,
                                       AppLanguage::russian, AppLanguage::simplifiedChinese}) {
        L10n::setLanguage(language);
        for (const char* state : {"normal", "complete", "leaving", "photo"}) {
            Harness h;
            if (QByteArray(state) == "photo")
                h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
            else
                h.model->selectBuiltinCat(BuiltinCat::drawn);
            startBreak(h, QByteArray(state) == "complete");
            if (QByteArray(state) == "leaving") {
                h.model->dismiss();
                // Stops shortly after the dismissal, so the picture shows the card while the cat
                // is still leaving.
                h.clock->advance(0.2);
                h.model->tick();
            }
            // The third argument pins the instant to the model's clock, so the picture does not
            // depend on when the test runs.
            OverlayView card(h.model.get(), false, h.model->now());
            const QImage image = OverlayTest::render(card, QSize(640, 420));
            // The strip is paper; the corners of the card stay clear.
            EXPECT_EQ(qAlpha(image.pixel(320, 379)), 255);
            // Both points lie 2 pixels in from opposite corners of the 640 x 420 image, whose last
            // pixel is (639, 419).
            EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
            EXPECT_EQ(qAlpha(image.pixel(637, 417)), 0);
            OverlayTest::saveOnDesktop(image,
                                       QStringLiteral("compact-%1-%2").arg(toRaw(language), state));
        }
    }
    L10n::setLanguage(before);

    // The layout of a small display scales the card down.
    Harness h;
    startBreak(h);
    // The image takes its size from the layout's frame, rounded to whole pixels, so the card is
    // rendered as small as this display would show it.
    const OverlayLayout layout(QRectF(0, 0, 480, 320));
    OverlayView card(h.model.get(), false, h.model->now());
    OverlayTest::saveOnDesktop(OverlayTest::render(card, layout.frame.size().toSize()),
                               QStringLiteral("compact-scaled"));
    EXPECT_LT(layout.scale, 1);
}

} // namespace
