/*
 * Rounds up before splitting, so 59.2 becomes 60 and shows 01:00; two digits are a minimum, not a
 * limit.
 */
#include "core/session/TimeDisplay.h"

#include "core/FiniteClamp.h"

#include <cmath>

namespace TimeDisplay {

QString string(double seconds) {
    const auto whole = static_cast<long long>(std::ceil(finiteClamp(seconds, 0, 86'400, 0)));
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace TimeDisplay
