/*
 * Drives the session through idle, working, paused, resting and leaving, and checks deadline,
 * duration and settings at each step. The machine has no clock: every call that depends on time is
 * given the instant, and a deadline passed meanwhile takes effect only at the next call such as
 * tick or pause. Settings and the departure length can change at any moment, but a period under
 * way keeps the values it began with. The last tests cover the stored form of the settings and
 * phase names.
 */
#include "core/session/SessionMachine.h"

#include "NonFinite.h"

#include <gtest/gtest.h>

namespace {
// An arbitrary starting instant; the expected deadlines are written relative to it.
constexpr Instant t = 1'000'000;

SessionSettings settings(double work = 1500, double rest = 300, bool autoRestart = false,
                         bool completeBreak = false) {
    return {work, rest, autoRestart, completeBreak, true};
}

} // namespace

TEST(SessionMachine, NewMachineIsIdle) {
    const SessionMachine machine(settings());
    EXPECT_EQ(machine.phase(), SessionPhase::idle);
    EXPECT_FALSE(machine.deadline());
    EXPECT_EQ(machine.duration(), 0);
    EXPECT_EQ(machine.remaining(t), 0);
    EXPECT_FALSE(machine.canDismiss());
    EXPECT_FALSE(machine.catVisible());
}

TEST(SessionMachine, LengthsAreClamped) {
    struct Case {
        double work, rest, expectedWork, expectedRest;
    };
    // Lengths are held between 1 second and 86,400. A value that is not finite becomes the
    // default, 1500 for work and 300 for the break, so even negative infinity does not become 1.
    for (const Case& c :
         {Case{0, -5, 1, 1}, Case{1e9, 1e9, 86'400, 86'400}, Case{undefined, infinity, 1500, 300},
          Case{-infinity, undefined, 1500, 300}, Case{25.5, 61, 25.5, 61}}) {
        SessionMachine machine(settings(c.work, c.rest));
        EXPECT_EQ(machine.settings().workSeconds, c.expectedWork) << c.work;
        EXPECT_EQ(machine.settings().breakSeconds, c.expectedRest) << c.rest;
        // The constructor and updateSettings are separate ways in, and both have to clamp.
        machine.updateSettings(settings(c.work, c.rest));
        EXPECT_EQ(machine.settings().workSeconds, c.expectedWork) << c.work;
    }
}

TEST(SessionMachine, DepartureIsClampedAndFrozenDuringABreak) {
    SessionMachine machine(settings());
    // The range is 0.7 to 3 seconds, and an undefined length becomes 0.7.
    for (const auto& [given, expected] :
         {std::pair{0.1, 0.7}, {10.0, 3.0}, {undefined, 0.7}, {1.5, 1.5}}) {
        machine.setDepartureDuration(given);
        EXPECT_EQ(machine.departureSeconds(), expected) << given;
    }
    machine.callCat(t);
    machine.setDepartureDuration(2.5);
    EXPECT_EQ(machine.departureSeconds(), 1.5);
    machine.dismiss(t + 1);
    machine.setDepartureDuration(2.5);
    EXPECT_EQ(machine.departureSeconds(), 1.5);
    // Leaving began at t + 1 and lasts the frozen 1.5 seconds. Had the later 2.5 been taken, the
    // deadline would be t + 3.5.
    EXPECT_EQ(machine.deadline(), t + 2.5);
}

TEST(SessionMachine, StartPauseResumeKeepTheFrozenRemainder) {
    SessionMachine machine(settings());
    machine.start(t);
    EXPECT_EQ(machine.phase(), SessionPhase::working);
    EXPECT_EQ(machine.deadline(), t + 1500);
    EXPECT_EQ(machine.duration(), 1500);

    machine.start(t + 10); // a second start changes nothing
    EXPECT_EQ(machine.deadline(), t + 1500);

    machine.pause(t + 600);
    EXPECT_EQ(machine.phase(), SessionPhase::paused);
    EXPECT_FALSE(machine.deadline());
    EXPECT_EQ(machine.remaining(t + 600), 900);
    // While paused the remainder does not depend on the instant asked about: 1500 - 600 = 900.
    EXPECT_EQ(machine.remaining(t + 99'999), 900);

    machine.resume(t + 2000);
    EXPECT_EQ(machine.phase(), SessionPhase::working);
    // The deadline is rebuilt from the remainder, 2000 + 900, while the duration stays that of the
    // whole period rather than the rest of it.
    EXPECT_EQ(machine.deadline(), t + 2900);
    EXPECT_EQ(machine.duration(), 1500);
}

TEST(SessionMachine, PauseAtTheDeadlineBeginsTheBreak) {
    SessionMachine machine(settings());
    machine.start(t);
    // At the deadline nothing is left to freeze, so pause begins the break instead, ending at 1500
    // + 300.
    machine.pause(t + 1500);
    EXPECT_EQ(machine.phase(), SessionPhase::resting);
    EXPECT_EQ(machine.deadline(), t + 1800);
}

TEST(SessionMachine, TickMakesOneTransitionCountedFromTheTick) {
    SessionMachine machine(settings());
    machine.start(t);
    machine.tick(t + 1499);
    EXPECT_EQ(machine.phase(), SessionPhase::working);

    // Three hours late (a sleeping computer): only the break begins, in full, from the tick.
    const Instant late = t + 1500 + 3 * 3600;
    machine.tick(late);
    EXPECT_EQ(machine.phase(), SessionPhase::resting);
    EXPECT_EQ(machine.deadline(), late + 300);
    EXPECT_EQ(machine.duration(), 300);
    EXPECT_TRUE(machine.catVisible());

    // The deadline itself counts as reached. Leaving then lasts 0.7 seconds, the departure length
    // the machine has when none was set.
    machine.tick(late + 300);
    EXPECT_EQ(machine.phase(), SessionPhase::leaving);
    EXPECT_EQ(machine.deadline(), late + 300.7);
    EXPECT_EQ(machine.duration(), 300); // leaving keeps the break's length

    machine.tick(late + 301);
    EXPECT_EQ(machine.phase(), SessionPhase::idle);
    EXPECT_EQ(machine.duration(), 0);
}

TEST(SessionMachine, AutomaticRestartStartsTheNextFocusPeriod) {
    SessionMachine machine(settings(1500, 300, true));
    machine.callCat(t);
    machine.dismiss(t + 5);
    // Leaving ended at t + 5.7, but the new focus period is counted from the tick at t + 6.
    machine.tick(t + 6);
    EXPECT_EQ(machine.phase(), SessionPhase::working);
    EXPECT_EQ(machine.deadline(), t + 6 + 1500);
}

TEST(SessionMachine, CallCatBeginsABreakOnlyBeforeOne) {
    SessionMachine machine(settings());
    machine.start(t);
    machine.pause(t + 100);
    machine.callCat(t + 200);
    EXPECT_EQ(machine.phase(), SessionPhase::resting);
    EXPECT_EQ(machine.remaining(t + 200), 300); // the frozen remainder is gone
    // A second call during the break does not extend it: the deadline remains 200 + 300. During
    // leaving, below, a call does not bring the cat back either.
    machine.callCat(t + 250);
    EXPECT_EQ(machine.deadline(), t + 500);
    machine.dismiss(t + 260);
    machine.callCat(t + 260.1);
    EXPECT_EQ(machine.phase(), SessionPhase::leaving);
}

TEST(SessionMachine, CompleteBreakRefusesDismissalButStopEndsIt) {
    SessionMachine machine(settings(1500, 300, false, true));
    machine.callCat(t);
    EXPECT_TRUE(machine.activeCompleteBreak());
    EXPECT_FALSE(machine.canDismiss());
    machine.dismiss(t + 1);
    EXPECT_EQ(machine.phase(), SessionPhase::resting);
    // stop takes no instant and goes straight to idle, without a leaving phase, even when
    // dismissal is refused.
    machine.stop();
    EXPECT_EQ(machine.phase(), SessionPhase::idle);
    EXPECT_FALSE(machine.activeCompleteBreak());
    EXPECT_FALSE(machine.deadline());
}

TEST(SessionMachine, NewSettingsApplyFromTheNextPeriod) {
    SessionMachine machine(settings());
    machine.start(t);
    machine.updateSettings(settings(60, 120, false, true));
    EXPECT_EQ(machine.deadline(), t + 1500);
    EXPECT_EQ(machine.duration(), 1500);
    // The break starts here and takes up the new settings, so it ends at 1500 + 120 = 1620 and
    // cannot be dismissed.
    machine.tick(t + 1500);
    EXPECT_EQ(machine.deadline(), t + 1620);
    EXPECT_TRUE(machine.activeCompleteBreak());

    // A changed complete-break setting waits for the next break.
    machine.updateSettings(settings(60, 120, false, false));
    // Still refused, because the break under way keeps the setting it began with.
    EXPECT_FALSE(machine.canDismiss());
    machine.stop();
    EXPECT_EQ(machine.duration(), 0);
}

TEST(SessionSettings, JsonWritesEveryMemberInOrderAndReadsStrictly) {
    const SessionSettings record{1500, 300.5, false, true, true};
    // The text is compared byte for byte, so the order of the members and the number format are
    // fixed: 1500 without decimals, 300.5 as it is.
    EXPECT_EQ(record.toJson(), QByteArray(R"({"workSeconds":1500,"breakSeconds":300.5,)"
                                          R"("autoRestart":false,"completeBreak":true,)"
                                          R"("soundEnabled":true})"));
    EXPECT_EQ(SessionSettings::fromJson(record.toJson()), record);

    // An unknown member such as "x" is ignored.
    const auto withExtra = SessionSettings::fromJson(
        R"({"x":1,"workSeconds":0,"breakSeconds":-3,"autoRestart":true,"completeBreak":false,"soundEnabled":false})");
    ASSERT_TRUE(withExtra);
    EXPECT_EQ(withExtra->breakSeconds, -3); // taken as it stands, clamped by the machine

    // A missing member rejects the whole record, and types are not converted: neither "true" nor 1
    // passes for a boolean, nor "1500" for a number. The right values in an array are refused as
    // well.
    for (
        const char* bad :
        {R"({"workSeconds":1500,"breakSeconds":300,"autoRestart":false,"completeBreak":false})",
         R"({"workSeconds":1500,"breakSeconds":300,"autoRestart":"true","completeBreak":false,"soundEnabled":true})",
         R"({"workSeconds":1500,"breakSeconds":300,"autoRestart":1,"completeBreak":false,"soundEnabled":true})",
         R"({"workSeconds":"1500","breakSeconds":300,"autoRestart":false,"completeBreak":false,"soundEnabled":true})",
         R"([1500,300,false,false,true])", "not json", ""}) {
        EXPECT_FALSE(SessionSettings::fromJson(bad)) << bad;
    }
}

TEST(SessionPhase, RawNamesRoundTrip) {
    for (SessionPhase phase : {SessionPhase::idle, SessionPhase::working, SessionPhase::paused,
                               SessionPhase::resting, SessionPhase::leaving})
        EXPECT_EQ(sessionPhaseFromRaw(toRaw(phase)), phase);
    // Names are case-sensitive, so a capital letter gives no phase.
    EXPECT_FALSE(sessionPhaseFromRaw(QStringLiteral("Idle")));
}
