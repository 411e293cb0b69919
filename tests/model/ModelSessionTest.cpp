// The change funnel, the tick and the cycle operations, driven by a manual clock.
#include "ModelTestSupport.h"
#include "localization/L10n.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// These tests drive a DozelModel through a Harness and check which phase it lands in, which
// phaseDidChange callbacks it sends and which time marks it keeps or clears. The clock is manual,
// so a test moves it and then calls an operation or tick(), which reads the new instant. A table
// crosses starting phases with operations: reach() sets up the phase, perform() applies the
// operation, and the parameterized test compares phase, callbacks and machine. The single tests
// after it cover deadlines, automatic restart, the order of callback and clearing, exact expiry
// boundaries and the real timer.
enum class Start { idle, working, paused, resting, completeBreak, leaving };
enum class Operation { start, pause, resume, dismiss, callCat, stop };

// Gets to each phase through the model's public operations, so the starting state carries the same
// marks and deadlines as in real use. It expects a new, idle model. The callbacks sent on the way
// stay in h.phases until the caller clears them.
void reach(Harness& h, Start start) {
    DozelModel& m = *h.model;
    // The setting goes in before callCat() so that the break starts with it already in force.
    // Apart from that, completeBreak and resting are reached in the same way.
    if (start == Start::completeBreak) {
        SessionSettings settings = m.settings();
        settings.completeBreak = true;
        m.setSettings(settings);
    }
    switch (start) {
    case Start::idle:
        break;
    case Start::working:
        m.start();
        break;
    case Start::paused:
        m.start();
        m.pause();
        break;
    case Start::resting:
    case Start::completeBreak:
        m.callCat();
        break;
    case Start::leaving:
        m.callCat();
        m.dismiss();
        break;
    }
}

void perform(DozelModel& m, Operation operation) {
    switch (operation) {
    case Operation::start:
        return m.start();
    case Operation::pause:
        return m.pause();
    case Operation::resume:
        return m.resume();
    case Operation::dismiss:
        return m.dismiss();
    case Operation::callCat:
        return m.callCat();
    case Operation::stop:
        return m.stop();
    }
}

// One row of the table. When changes is false, the operation must send no callback and leave the
// whole machine equal to what it was, not just its phase.
struct PhaseCase {
    Start start;
    Operation operation;
    SessionPhase expected;
    bool changes;
};

using P = SessionPhase;
using S = Start;
using O = Operation;

// The completeBreak rows expect P::resting because it is a setting on the resting phase, not a
// phase of its own. They cover just the two ways out of a break: dismiss, which that setting turns
// into a no-op, and stop, which still ends it.
const PhaseCase phaseCases[] = {
    {S::idle, O::start, P::working, true},
    {S::idle, O::pause, P::idle, false},
    {S::idle, O::resume, P::idle, false},
    {S::idle, O::dismiss, P::idle, false},
    {S::idle, O::callCat, P::resting, true},
    {S::idle, O::stop, P::idle, false},
    {S::working, O::start, P::working, false},
    {S::working, O::pause, P::paused, true},
    {S::working, O::resume, P::working, false},
    {S::working, O::dismiss, P::working, false},
    {S::working, O::callCat, P::resting, true},
    {S::working, O::stop, P::idle, true},
    {S::paused, O::start, P::paused, false},
    {S::paused, O::pause, P::paused, false},
    {S::paused, O::resume, P::working, true},
    {S::paused, O::dismiss, P::paused, false},
    {S::paused, O::callCat, P::resting, true},
    {S::paused, O::stop, P::idle, true},
    {S::resting, O::start, P::resting, false},
    {S::resting, O::pause, P::resting, false},
    {S::resting, O::resume, P::resting, false},
    {S::resting, O::dismiss, P::leaving, true},
    {S::resting, O::callCat, P::resting, false},
    {S::resting, O::stop, P::idle, true},
    {S::completeBreak, O::dismiss, P::resting, false},
    {S::completeBreak, O::stop, P::idle, true},
    {S::leaving, O::start, P::leaving, false},
    {S::leaving, O::pause, P::leaving, false},
    {S::leaving, O::resume, P::leaving, false},
    {S::leaving, O::dismiss, P::leaving, false},
    {S::leaving, O::callCat, P::leaving, false},
    {S::leaving, O::stop, P::idle, true},
};

// Indexes both arrays by enumerator value, so their order must match Start and Operation; a new
// enumerator needs its text at the same position. For example, {S::paused, O::callCat} reads
// starts[2] and operations[4] and gives "PausedCallCat". GoogleTest requires these names to be
// unique within the suite.
std::string nameOf(const PhaseCase& c) {
    static const char* const starts[] = {"Idle",    "Working",       "Paused",
                                         "Resting", "CompleteBreak", "Leaving"};
    static const char* const operations[] = {"Start",   "Pause",   "Resume",
                                             "Dismiss", "CallCat", "Stop"};
    return std::string(starts[int(c.start)]) + operations[int(c.operation)];
}

class OperationByPhase : public testing::TestWithParam<PhaseCase> {};

} // namespace

TEST_P(OperationByPhase, CallsBackOnlyOnARealChangeAndAlwaysStampsNow) {
    const PhaseCase c = GetParam();
    Harness h;
    reach(h, c.start);
    // Drops the callbacks that reach() caused, so what remains comes from the operation under
    // test.
    h.phases.clear();
    const SessionMachine before = h.model->machine();

    // Moving the clock makes the stamp check meaningful: without it, now() would already equal the
    // clock from the setup. The step has to stay shorter than the departure, since the leaving
    // rows expect that phase to last.
    h.clock->advance(1);
    perform(*h.model, c.operation);

    EXPECT_EQ(h.model->machine().phase(), c.expected);
    EXPECT_EQ(h.model->now(), h.clock->now());
    if (c.changes) {
        // Comparing the whole vector also catches a callback sent twice or an intermediate phase
        // being reported.
        EXPECT_EQ(h.phases, std::vector<SessionPhase>{c.expected});
    } else {
        EXPECT_TRUE(h.phases.empty());
        EXPECT_EQ(h.model->machine(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Funnel, OperationByPhase, testing::ValuesIn(phaseCases),
                         [](const auto& test) { return nameOf(test.param); });

TEST(ModelSession, PausePastTheDeadlineBeginsTheBreak) {
    Harness h;
    h.model->start();
    // One second past the end of the focus period with no tick in between, so pause() itself has
    // to notice the deadline. The result is resting, and paused is never reported.
    h.clock->advance(h.model->settings().workSeconds + 1);

    h.model->pause();

    EXPECT_EQ(h.model->machine().phase(), SessionPhase::resting);
    EXPECT_EQ(h.phases, (std::vector{SessionPhase::working, SessionPhase::resting}));
    EXPECT_EQ(h.model->restStarted(), h.model->now());
    EXPECT_EQ(h.model->animalSessionGeneration(), 1);
}

TEST(ModelSession, TheBreakDeadlineKeepsThePoseOfThatMomentForTheDeparture) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    const Instant restStart = h.clock->now();
    // Leaves 0.3 s of the break, which is less than the drawn cat's 0.8 s click action, so the
    // wiggle is still running when the deadline arrives.
    h.clock->advance(h.model->settings().breakSeconds - 0.3);
    h.purrNow();
    h.model->wiggle();
    ASSERT_TRUE(h.model->purrUntil());
    ASSERT_TRUE(h.model->pettingStarted());
    ASSERT_EQ(h.purrs->plays, 1);

    h.clock->advance(0.3);
    // Sampled before tick(), because the tick clears the purr, petting and wiggle marks this pose
    // depends on. Afterwards the same call could no longer give the value to compare with.
    const CatPose expected = h.model->catPose(h.clock->now(), false);
    ASSERT_EQ(expected.state, CatMotionState::stretching);
    h.model->tick();

    ASSERT_EQ(h.model->machine().phase(), SessionPhase::leaving);
    EXPECT_EQ(h.model->leaveStarted(), h.model->now());
    EXPECT_EQ(h.model->restStarted(), restStart);
    ASSERT_TRUE(h.model->departurePose());
    const CatPose& kept = *h.model->departurePose();
    EXPECT_EQ(kept.state, expected.state);
    EXPECT_DOUBLE_EQ(kept.breath, expected.breath);
    EXPECT_DOUBLE_EQ(kept.headLift, expected.headLift);
    EXPECT_DOUBLE_EQ(kept.tailAngle, expected.tailAngle);
    EXPECT_DOUBLE_EQ(kept.pawReach, expected.pawReach);
    EXPECT_DOUBLE_EQ(kept.eyeOpen, expected.eyeOpen);
    EXPECT_FALSE(h.model->purrUntil());
    EXPECT_FALSE(h.model->pettingStarted());
    EXPECT_FALSE(h.model->wiggleStarted());
    EXPECT_FALSE(h.purrs->playing);
}

TEST(ModelSession, AutomaticRestartReportsOnlyTheNewFocusPeriod) {
    Harness h;
    SessionSettings settings = h.model->settings();
    settings.autoRestart = true;
    h.model->setSettings(settings);
    h.model->callCat();
    h.model->dismiss();
    h.phases.clear();

    // A single tick has to finish the departure and start the next focus period. The idle phase in
    // between must not be reported, and the new deadline counts from this tick's instant.
    h.clock->advance(3); // past any departure length
    h.model->tick();

    EXPECT_EQ(h.model->machine().phase(), SessionPhase::working);
    EXPECT_EQ(h.phases, std::vector{SessionPhase::working});
    EXPECT_FALSE(h.model->restStarted());
    EXPECT_FALSE(h.model->leaveStarted());
    EXPECT_EQ(h.model->machine().deadline(), h.clock->now() + settings.workSeconds);
}

TEST(ModelSession, StopDuringABreakCallsBackBeforeItClearsTheMarks) {
    Harness h;
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
    h.clock->advance(1);
    h.purrNow();

    bool marksAtCallback = false;
    // The handler reads the model while stop() is still running. A listener can therefore still
    // see when the overlay was presented, and finds the mark gone only after stop() returns.
    QObject::connect(h.model.get(), &DozelModel::phaseDidChange, [&](SessionPhase) {
        marksAtCallback = h.model->overlayPresentedAt().has_value();
    });
    h.model->stop();

    EXPECT_TRUE(marksAtCallback);
    EXPECT_FALSE(h.model->overlayPresentedAt());
    EXPECT_FALSE(h.model->screenPresentationSnapshot());
    EXPECT_FALSE(h.model->purrUntil());
    EXPECT_FALSE(h.model->pettingStarted());
    EXPECT_FALSE(h.model->restStarted());
}

TEST(ModelSession, MarksExpireAtTheirBoundaries) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn); // fixed action lengths: click 0.8 s, pet 1.4 s
    // With the mark at 0.5 and the clock at 1.3, the age compares equal to the 0.8 s action.
    // Around startInstant the spacing of doubles is too coarse for such an equality, hence the
    // small numbers and the ASSERT_EQ on each difference.
    h.clock->set(0.5);                            // small instants keep the differences below exact
    h.model->callCat();
    h.model->wiggle();

    h.clock->set(1.3);
    ASSERT_EQ(1.3 - 0.5, h.model->clickActionDuration());
    h.model->tick();
    EXPECT_EQ(h.model->wiggleStarted(), 0.5) << "a click mark exactly as old as its action stays";
    h.clock->set(1.31);
    h.model->tick();
    EXPECT_FALSE(h.model->wiggleStarted());

    // The petting mark is set at 2.0 and the purr ends at 2.0 + 1.4 = 3.4. Both survive the tick
    // at 3.39 and are gone at exactly 3.4, unlike the click mark, which outlives its boundary
    // instant.
    h.clock->set(2.0);
    h.purrNow();
    ASSERT_EQ(h.model->pettingStarted(), 2.0);
    ASSERT_EQ(h.model->purrUntil(), 3.4);
    h.clock->set(3.39);
    h.model->tick();
    EXPECT_TRUE(h.model->purrUntil());
    EXPECT_TRUE(h.model->pettingStarted());

    h.clock->set(3.4);
    ASSERT_EQ(3.4 - 2.0, h.model->petActionDuration());
    h.model->tick();
    EXPECT_FALSE(h.model->purrUntil()) << "a purr mark ends at its end";
    EXPECT_FALSE(h.model->pettingStarted()) << "a pet mark exactly as old as its action ends";
}

TEST(ModelSession, EnteringABreakCancelsACutoutAndEndsThePreviews) {
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    // Nothing calls finish() on this work, so the cutout is still pending when the break begins
    // and only callCat() can end it.
    PendingWork<PhotoResult, AnimalPhoto> cutouts;
    QFuture<void> cutout = h.model->removeAnimalBackground(cutouts.worker());
    h.model->setPreviewingPhotoEffect(true);
    h.model->setAnimalScaleDraft(0.9);
    ASSERT_TRUE(h.model->removingBackground());

    h.model->callCat();

    EXPECT_FALSE(h.model->removingBackground());
    EXPECT_FALSE(h.model->previewingPhotoEffect());
    EXPECT_FALSE(h.model->photoPreviewStarted());
    EXPECT_FALSE(h.model->animalScaleDraft());
    EXPECT_EQ(h.model->animalError(), L10n::text("休息已开始，抠图已取消。停止休息后可重新处理。"));
}

TEST(ModelSession, TextsFollowThePhase) {
    Harness h;
    EXPECT_EQ(h.model->countdown(), QStringLiteral("25:00"));
    EXPECT_EQ(h.model->progress(), 0);
    EXPECT_EQ(h.model->phaseTitle(), QStringLiteral("Ready when you are"));

    h.model->callCat();
    // Half of the 300 s break: progress is 150 / 300 = 0.5 and the 150 s left read as 02:30.
    h.clock->advance(150);
    h.model->tick();
    EXPECT_DOUBLE_EQ(h.model->progress(), 0.5);
    EXPECT_EQ(h.model->countdown(), QStringLiteral("02:30"));

    h.model->dismiss();
    EXPECT_EQ(h.model->phaseHint(), QStringLiteral("Start the next focus when you're ready."));
}

TEST(ModelSession, TickingStartsOneTimerAndEndingLeavesThePhase) {
    Harness h;
    h.model->beginTicking();
    h.model->beginTicking();
    // The timer is a child object of the model, so counting the QTimer children shows that the
    // second beginTicking() added none.
    EXPECT_EQ(h.model->findChildren<QTimer*>().size(), 1);
    h.model->start();
    const auto deadline = h.model->machine().deadline();

    h.model->endTicking();
    EXPECT_FALSE(h.model->isTicking());
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::working);
    EXPECT_EQ(h.model->machine().deadline(), deadline);

    h.model->beginTicking();
    h.clock->advance(h.model->settings().workSeconds);
    // The manual clock has already jumped to the deadline, but the timer runs in real time. The
    // event loop must turn until it fires and its tick sees the new instant.
    EXPECT_TRUE(waitFor([&] { return h.model->machine().phase() == SessionPhase::resting; }));
}
