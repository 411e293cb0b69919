/*
 * Maps each status to its raw text and back through one table, scanned from the top in both
 * directions.
 */
#include "core/AcceptanceStatus.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<AcceptanceStatus, const char*>, 3> statusNames{{
    {AcceptanceStatus::pending, "pending"},
    {AcceptanceStatus::passed, "passed"},
    {AcceptanceStatus::failed, "failed"},
}};

} // namespace

QString toRaw(AcceptanceStatus status) {
    for (const auto& [value, name] : statusNames) {
        if (value == status)
            return QString::fromLatin1(name);
    }
    // Reached only for a value the table does not list; the result is then a null string.
    return {};
}

std::optional<AcceptanceStatus> acceptanceStatusFromRaw(const QString& raw) {
    for (const auto& [value, name] : statusNames) {
        if (raw == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}
