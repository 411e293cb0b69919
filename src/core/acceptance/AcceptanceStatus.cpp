/*
 * Converts acceptance check states to text and back; both directions read one table, so a text
 * written out is the same text looked up.
 */
#include "core/acceptance/AcceptanceStatus.h"

#include "core/RawNames.h"

namespace {

constexpr RawNames<AcceptanceStatus, 3> statusNames{{{
    {AcceptanceStatus::pending, "pending"},
    {AcceptanceStatus::passed, "passed"},
    {AcceptanceStatus::failed, "failed"},
}}};

} // namespace

QString toRaw(AcceptanceStatus status) {
    return statusNames.toRaw(status);
}

std::optional<AcceptanceStatus> acceptanceStatusFromRaw(const QString& raw) {
    return statusNames.fromRaw(raw);
}
