/*
 * Calls the functions of SettingsTexts with plain values and compares the wording and button
 * states they return, with no window or model involved. Each result follows from the arguments
 * alone, so the tests need no order among themselves. Tables of rows cover the durations and the
 * main button, while the notes, hints and call button are checked call by call. Where the exact
 * wording is not the point, a test looks for one telling word.
 */
#include "windows/settings/SettingsTexts.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Operation = SettingsTexts::PrimaryAction::Operation;

// The unit changes at exactly 60 seconds, and in both units the rest is dropped and not rounded.
TEST(SettingsTexts, DurationsReadInWholeSecondsUnderAMinuteElseInWholeMinutes) {
    // Rows on both sides of each edge: 59.9 stays in seconds and loses its fraction, 60 is the
    // first value in minutes, and 150, two and a half minutes, reads 2 and not 3.
    const std::vector<std::pair<double, QString>> rows{
        {10, QStringLiteral("10 sec")},
        {59.9, QStringLiteral("59 sec")},
        {60, QStringLiteral("1 min")},
        {90, QStringLiteral("1 min")},
        {150, QStringLiteral("2 min")},
        {1500, QStringLiteral("25 min")},
        {10800, QStringLiteral("180 min")},
        {0, QStringLiteral("0 sec")},
        // Nothing the settings hold can make the conversion undefined.
        {std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0 min")},
    };
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ(SettingsTexts::durationValue(seconds), text) << seconds;
    // Infinity has no sensible length, so its wording is left open: the call must merely return
    // some text.
    EXPECT_FALSE(SettingsTexts::durationValue(std::numeric_limits<double>::infinity()).isEmpty());
}

TEST(SettingsTexts, ThePrimaryButtonFollowsThePhase) {
    // The phase and canDismiss go in; the other fields are what must come out. Enabled, onEnter
    // and onDismissShortcut are separate, since a button can be enabled without answering Enter,
    // as in the break that can be dismissed.
    struct Row {
        SessionPhase phase;
        bool canDismiss;
        QString title;
        Operation operation;
        bool enabled;
        bool onEnter;
        bool onDismissShortcut;
    };
    // canDismiss makes a difference between the two resting rows: title, operation and shortcut
    // stay the same and enabled alone turns false. The shortcut thus stays tied to the button,
    // whose disabled state makes it idle.
    const std::vector<Row> rows{
        {SessionPhase::idle, false, QStringLiteral("Start Focus"), Operation::start, true, true,
         false},
        {SessionPhase::working, false, QStringLiteral("Pause timer"), Operation::pause, true, true,
         false},
        {SessionPhase::paused, false, QStringLiteral("Resume"), Operation::resume, true, true,
         false},
        {SessionPhase::resting, true, QStringLiteral("Send the cat back"), Operation::dismiss, true,
         false, true},
        // A complete break keeps the title but the button and its shortcut do nothing.
        {SessionPhase::resting, false, QStringLiteral("Send the cat back"), Operation::dismiss,
         false, false, true},
        {SessionPhase::leaving, false, QStringLiteral("The cat is leaving…"), Operation::none,
         false, false, false},
    };
    for (const Row& row : rows) {
        // Names the phase in a failure; the two resting rows share that name and differ in the
        // enabled value.
        SCOPED_TRACE(toRaw(row.phase).toStdString());
        const auto action = SettingsTexts::primaryAction(row.phase, row.canDismiss);
        EXPECT_EQ(action.title, row.title);
        EXPECT_EQ(action.operation, row.operation);
        EXPECT_EQ(action.enabled, row.enabled);
        EXPECT_EQ(action.onEnter, row.onEnter);
        EXPECT_EQ(action.onDismissShortcut, row.onDismissShortcut);
    }
}

TEST(SettingsTexts, NotesFollowThePhaseTheBreakAndTheAnimal) {
    // The second argument tells whether the break is a complete one. During focus the general note
    // shows even when it is true.
    EXPECT_EQ(SettingsTexts::changeNote(SessionPhase::working, true),
              QStringLiteral("Duration and full-break changes apply to the next phase."));
    EXPECT_EQ(SettingsTexts::changeNote(SessionPhase::resting, false),
              QStringLiteral("This round can end early; other changes apply to the next phase."));
    // A complete break can't be ended early, so its note has to point to Stop, the way out that
    // remains.
    EXPECT_TRUE(SettingsTexts::changeNote(SessionPhase::resting, true).contains("Stop"));

    // The first row that applies: demo, pack, photo, the drawn cat.
    EXPECT_EQ(SettingsTexts::interactionHint(true, true, true),
              QStringLiteral("Demo: 10 s focus, 20 s break."));
    // The arguments are demo, pack and photo. Turning them off one at a time shows the order: with
    // pack and photo both true, the pack's hint wins over the photo's.
    EXPECT_TRUE(SettingsTexts::interactionHint(false, true, true).contains("interaction"));
    EXPECT_TRUE(SettingsTexts::interactionHint(false, false, true).contains("photo"));
    EXPECT_TRUE(SettingsTexts::interactionHint(false, false, false).contains("stretch"));

    EXPECT_EQ(SettingsTexts::callButton(false).title, QStringLiteral("Call the cat now"));
    EXPECT_TRUE(SettingsTexts::callButton(false).enabled);
    // With the cat already on screen there is nothing to call, so the button is disabled.
    EXPECT_FALSE(SettingsTexts::callButton(true).enabled);
}

} // namespace
