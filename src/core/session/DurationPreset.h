#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The preset focus and break lengths that the settings window offers, their allowed ranges, and
// the reading of minutes the user types.
namespace DurationPreset {

struct MinuteRange {
    std::int64_t lower;
    std::int64_t upper;
};

inline constexpr std::array<int, 6> focusMinutes{15, 25, 30, 45, 50, 60};
inline constexpr std::array<int, 5> restMinutes{5, 10, 15, 20, 30};
inline constexpr MinuteRange focusRange{1, 180};
inline constexpr MinuteRange restRange{1, 60};

// The first run of ASCII or full-width digits in the text, clamped into the range; none when
// the text holds no digit or the number does not fit 64 bits. Everything before the first digit
// is skipped and everything after the run is ignored ("  25 分钟" reads as 25).
std::optional<std::int64_t> minutes(const QString& text, MinuteRange range);

} // namespace DurationPreset
