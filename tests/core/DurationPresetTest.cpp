/*
 * Checks the two conversions between minutes or seconds and text: reading a number of minutes from
 * free input, and formatting a remaining time. Both limit their result to a fixed range, but
 * reading can also return nothing, while formatting gives a text for each input tried, even a
 * negative or undefined one.
 */
#include "core/session/DurationPreset.h"

#include "NonFinite.h"
#include "core/session/TimeDisplay.h"

#include <gtest/gtest.h>

TEST(DurationPreset, ReadsTheFirstRunOfDigitsAndClamps) {
    using DurationPreset::focusRange;
    using DurationPreset::restRange;
    struct Case {
        const char* text;
        DurationPreset::MinuteRange range;
        std::optional<std::int64_t> expected;
    };
    // A sign or decimal point is no digit, so -5 reads as 5 and 1.5 as 1. Twenty nines exceed 64
    // bits and are refused instead of being clamped to 180, yet leading zeros do not count towards
    // that limit.
    for (const Case& c : {
             Case{"25", focusRange, 25},
             Case{"  25 分钟", focusRange, 25},
             Case{"２５", focusRange, 25},
             Case{"abc12def34", focusRange, 12},
             Case{"1.5", focusRange, 1},
             Case{"-5", focusRange, 5},
             Case{"007", focusRange, 7},
             Case{"0", focusRange, 1},
             Case{"999", focusRange, 180},
             Case{"999", restRange, 60},
             Case{"٣", focusRange, std::nullopt}, // other scripts' digits do not count
             Case{"", focusRange, std::nullopt},
             Case{"abc", focusRange, std::nullopt},
             Case{"分钟", focusRange, std::nullopt},
             Case{"99999999999999999999", focusRange, std::nullopt},
             Case{"0000000000000000000000007", focusRange, 7},
         }) {
        EXPECT_EQ(DurationPreset::minutes(QString::fromUtf8(c.text), c.range), c.expected)
            << c.text;
    }
}

TEST(TimeDisplay, FormatsRoundedUpMinutesAndSeconds) {
    // Seconds are rounded up before splitting, so 59.2 becomes 60 and shows 01:00. Minutes do not
    // turn into hours, and the total stops at 86400 s, or 1440:00.
    for (const auto& [seconds, text] : {std::pair{0.0, "00:00"},
                                        {59.2, "01:00"},
                                        {61.0, "01:01"},
                                        {1500.0, "25:00"},
                                        {3600.0, "60:00"},
                                        {-3.0, "00:00"},
                                        {undefined, "00:00"},
                                        {1e7, "1440:00"},
                                        {86'399.5, "1440:00"},
                                        {0.001, "00:01"}}) {
        EXPECT_EQ(TimeDisplay::string(seconds), QLatin1String(text)) << seconds;
    }
}
