#include "core/session/TimeDisplay.h"

#include <algorithm>
#include <cmath>

namespace TimeDisplay {

QString string(double seconds) {
    if (!std::isfinite(seconds))
        seconds = 0;
    seconds = std::min(std::max(seconds, 0.0), 86'400.0);
    const auto whole = static_cast<long long>(std::ceil(seconds));
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace TimeDisplay
