/*
 * Reads minutes out of free text by scanning it one code point at a time, building the value digit
 * by digit and clamping it only at the end.
 */
#include "core/session/DurationPreset.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace DurationPreset {

namespace {

// The value of an ASCII digit or a full-width digit (U+FF10..U+FF19); -1 for anything else.
int digitValue(uint scalar) {
    if (scalar >= u'0' && scalar <= u'9')
        return int(scalar - u'0');
    if (scalar >= 0xFF10 && scalar <= 0xFF19)
        return int(scalar - 0xFF10);
    return -1;
}

} // namespace

std::optional<std::int64_t> minutes(const QString& text, MinuteRange range) {
    std::int64_t value = 0;
    bool sawDigit = false;
    for (const uint scalar : text.toUcs4()) {
        const int digit = digitValue(scalar);
        if (digit < 0) {
            if (sawDigit)
                break;
            continue;
        }
        sawDigit = true;
        constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
        // Tested before the multiplication, because signed overflow is undefined behaviour.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (!sawDigit)
        return std::nullopt;
    // With a range of 1 to 180, "0" gives 1 and "999" gives 180; "-5" gives 5, since the sign was
    // skipped.
    return std::min(std::max(value, range.lower), range.upper);
}

} // namespace DurationPreset
