/*
 * Drives an AcceptanceRun through start(), appeared() and observe() and checks which observations
 * it records, when it counts as complete, and how it is written to and read from JSON. The calls
 * build on each other: observations count only once the run has started and the cat has appeared,
 * and the purr checks also wait for a petting result. The JSON tests cover both sides, a record
 * that reads back equal and altered records that are refused with an error.
 */
#include "core/acceptance/AcceptanceRun.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using enum AcceptanceCheck;

// 2024-05-17T10:00:00Z.
constexpr Instant startInstant = 1715940000;

// start() has to come first, because appeared() on a run that has not started is ignored.
AcceptanceRun shownRun() {
    AcceptanceRun run;
    run.start(startInstant);
    run.appeared();
    return run;
}

} // namespace

TEST(AcceptanceRun, FreshRecordHasEveryCheckPending) {
    const AcceptanceRun run;
    ASSERT_EQ(run.results().size(), allAcceptanceChecks.size());
    // Other tests index results() by this order, for example 1 for catClick and 3 for petting.
    const char* const order[] = {"typingFocus", "catClick",     "clickThrough", "petting",
                                 "audiblePurr", "mutedPetting", "silentPurr",   "dismissal"};
    for (std::size_t i = 0; i < run.results().size(); ++i) {
        const auto& result = run.results()[i];
        EXPECT_EQ(toRaw(result.check), order[i]);
        EXPECT_EQ(result.status, AcceptanceStatus::pending);
        EXPECT_EQ(result.evidence, "not-tested");
    }
    EXPECT_FALSE(run.complete());
    EXPECT_FALSE(run.canMute());
    EXPECT_FALSE(run.startedAt().has_value());
    // A run has an id from construction, before start() gives it another.
    EXPECT_FALSE(run.id().isNull());
    ASSERT_EQ(AcceptanceRun::limitations().size(), 4);
    // What the run leaves untested is said in this desktop's terms.
    EXPECT_EQ(AcceptanceRun::limitations().back(),
              "Desktop-entry launch, fullscreen, multiple displays and the Orca screen reader are "
              "not tested.");
}

TEST(AcceptanceRun, ObservationsWaitForTheStartTheCatAndTheirPreconditions) {
    AcceptanceRun notStarted;
    notStarted.appeared();
    notStarted.observe(catClick, true, "clicked");
    EXPECT_FALSE(notStarted.catAppeared());
    EXPECT_EQ(notStarted.status(catClick), AcceptanceStatus::pending);

    AcceptanceRun notShown;
    notShown.start(startInstant);
    notShown.observe(catClick, true, "clicked");
    EXPECT_EQ(notShown.status(catClick), AcceptanceStatus::pending);

    // Each listening check depends on its own petting check: audiblePurr on petting, silentPurr on
    // mutedPetting. Observed too early, even a positive result is dropped and the check stays
    // pending.
    AcceptanceRun run = shownRun();
    run.observe(audiblePurr, true, "heard");
    run.observe(silentPurr, true, "silent");
    EXPECT_EQ(run.status(audiblePurr), AcceptanceStatus::pending);
    EXPECT_EQ(run.status(silentPurr), AcceptanceStatus::pending);

    run.observe(petting, true, "purred");
    run.observe(audiblePurr, false, "user-reported listening failure");
    EXPECT_EQ(run.status(audiblePurr), AcceptanceStatus::failed);
    // A failed audiblePurr does not close the way to the muted half of the run.
    EXPECT_TRUE(run.canMute());

    run.observe(mutedPetting, true, "purr text");
    run.observe(silentPurr, true, "silent");
    EXPECT_EQ(run.status(silentPurr), AcceptanceStatus::passed);
}

// A failure is final and keeps its first evidence, so a later success cannot hide it. A pass is
// provisional: a later failure replaces both its status and its evidence.
TEST(AcceptanceRun, FailuresStayAndPassesCanTurnFailed) {
    AcceptanceRun run = shownRun();
    run.observe(petting, false, "no purr");
    run.observe(petting, true, "purred");
    EXPECT_EQ(run.status(petting), AcceptanceStatus::failed);
    EXPECT_EQ(run.results()[3].evidence, "no purr");

    run.observe(catClick, true, "first");
    run.observe(catClick, false, "second");
    EXPECT_EQ(run.status(catClick), AcceptanceStatus::failed);
    EXPECT_EQ(run.results()[1].evidence, "second");
}

TEST(AcceptanceRun, InterruptedTypingBlocksTheFocusCheck) {
    AcceptanceRun beforeCat;
    beforeCat.start(startInstant);
    beforeCat.interruptTyping();
    EXPECT_FALSE(beforeCat.typingInterrupted());

    AcceptanceRun run = shownRun();
    run.interruptTyping();
    EXPECT_TRUE(run.typingInterrupted());
    run.observe(typingFocus, true, "typed");
    EXPECT_EQ(run.status(typingFocus), AcceptanceStatus::pending);

    // Once typingFocus has a result, an interruption can no longer affect it and the flag stays
    // false.
    AcceptanceRun recorded = shownRun();
    recorded.observe(typingFocus, true, "typed");
    recorded.interruptTyping();
    EXPECT_FALSE(recorded.typingInterrupted());
}

TEST(AcceptanceRun, CompleteOnlyWhenEveryCheckPassedAndStartBeginsAfresh) {
    AcceptanceRun run = shownRun();
    // The list has petting before audiblePurr and mutedPetting before silentPurr, so walking it in
    // order meets each precondition. complete() is asked before each observation, so it must still
    // be false with seven of the eight checks passed.
    for (const auto check : allAcceptanceChecks) {
        EXPECT_FALSE(run.complete());
        run.observe(check, true, "ok");
    }
    EXPECT_TRUE(run.complete());

    const QUuid firstId = run.id();
    run.interruptTyping();
    run.start(startInstant + 60);
    EXPECT_NE(run.id(), firstId);
    EXPECT_EQ(run.startedAt(), startInstant + 60);
    EXPECT_FALSE(run.catAppeared());
    EXPECT_FALSE(run.typingInterrupted());
    // Only the results are compared with a new run, since the restarted one has its own id and
    // start time.
    EXPECT_EQ(run.results(), AcceptanceRun().results());
}

TEST(AcceptanceRun, JsonRoundTrip) {
    // The record mixes passed, failed and pending checks. typingFocus is still pending, so
    // interruptTyping() takes effect and the round trip carries a true flag.
    AcceptanceRun run = shownRun();
    run.observe(petting, true, "purred");
    run.observe(catClick, false, "missed");
    run.interruptTyping();

    const QJsonObject json = run.toJson();
    EXPECT_EQ(json.value("startedAt").toString(), "2024-05-17T10:00:00Z");
    const QString id = json.value("id").toString();
    // 36 characters are 32 hex digits and four hyphens, which leaves no room for the braces QUuid
    // writes by default.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    const QJsonObject firstResult = json.value("results").toArray().at(0).toObject();
    EXPECT_EQ(
        firstResult,
        (QJsonObject{{"check", "typingFocus"}, {"status", "pending"}, {"evidence", "not-tested"}}));

    const auto read = AcceptanceRun::fromJson(json);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, run);

    const AcceptanceRun fresh;
    const QJsonObject freshJson = fresh.toJson();
    EXPECT_FALSE(freshJson.contains("startedAt"));
    EXPECT_EQ(AcceptanceRun::fromJson(freshJson), fresh);

    // A null startedAt reads the same as a missing one, and an unknown key is ignored.
    QJsonObject nullStart = freshJson;
    nullStart.insert("startedAt", QJsonValue::Null);
    nullStart.insert("notes", "ignored");
    EXPECT_EQ(AcceptanceRun::fromJson(nullStart), fresh);
}

TEST(AcceptanceRun, JsonRefusals) {
    // Each case below alters one part of this valid record, so the refusal comes from that part.
    const QJsonObject valid = shownRun().toJson();
    auto withResult = [&](const QJsonObject& result) {
        QJsonObject json = valid;
        // toArray() returns a separate value, so the edited array must be inserted again to change
        // the record.
        QJsonArray results = json.value("results").toArray();
        results.replace(0, result);
        json.insert("results", results);
        return json;
    };
    auto without = [&](const char* key) {
        QJsonObject json = valid;
        json.remove(key);
        return json;
    };
    auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject json = valid;
        json.insert(key, value);
        return json;
    };
    // Reading is strict about form: "Passed" differs from "passed" by case alone, 1 does not stand
    // for true, and the run's own id is refused once it is in braces. The number 1715940000 is the
    // very instant of the valid record, yet startedAt must be a string.
    const std::pair<const char*, QJsonObject> refusals[] = {
        {"unknown check",
         withResult({{"check", "purring"}, {"status", "passed"}, {"evidence", "x"}})},
        {"unknown status",
         withResult({{"check", "petting"}, {"status", "Passed"}, {"evidence", "x"}})},
        {"result without evidence", withResult({{"check", "petting"}, {"status", "passed"}})},
        {"no id", without("id")},
        {"no catAppeared", without("catAppeared")},
        {"no typingInterrupted", without("typingInterrupted")},
        {"no results", without("results")},
        {"id not a UUID", with("id", "run-1")},
        {"id in braces", with("id", "{" + valid.value("id").toString() + "}")},
        {"flag as a number", with("catAppeared", 1)},
        {"startedAt not a date", with("startedAt", "yesterday")},
        {"startedAt a number", with("startedAt", 1715940000)},
    };
    for (const auto& [name, json] : refusals) {
        const auto read = AcceptanceRun::fromJson(json);
        // error() may be read only when there is no value, so an accepted record has to end the
        // test here.
        ASSERT_FALSE(read.has_value()) << name;
        EXPECT_EQ(read.error().domain, "Dozel.AcceptanceRun") << name;
    }
}
