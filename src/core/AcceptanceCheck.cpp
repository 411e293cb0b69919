/*
 * Translates checks to and from their raw text. Both directions scan the same table, so a text
 * written by one is read back by the other.
 */
#include "core/AcceptanceCheck.h"

#include <utility>

namespace {

constexpr std::array<std::pair<AcceptanceCheck, const char*>, 8> checkNames{{
    {AcceptanceCheck::typingFocus, "typingFocus"},
    {AcceptanceCheck::catClick, "catClick"},
    {AcceptanceCheck::clickThrough, "clickThrough"},
    {AcceptanceCheck::petting, "petting"},
    {AcceptanceCheck::audiblePurr, "audiblePurr"},
    {AcceptanceCheck::mutedPetting, "mutedPetting"},
    {AcceptanceCheck::silentPurr, "silentPurr"},
    {AcceptanceCheck::dismissal, "dismissal"},
}};

} // namespace

QString toRaw(AcceptanceCheck check) {
    for (const auto& [value, name] : checkNames) {
        if (value == check)
            return QString::fromLatin1(name);
    }
    // A value outside the table gives an empty string, which acceptanceCheckFromRaw does not
    // accept.
    return {};
}

std::optional<AcceptanceCheck> acceptanceCheckFromRaw(const QString& raw) {
    for (const auto& [value, name] : checkNames) {
        if (raw == QLatin1String(name))
            return value;
    }
    // The comparison is exact: "petting" is found, "Petting" is not.
    return std::nullopt;
}
