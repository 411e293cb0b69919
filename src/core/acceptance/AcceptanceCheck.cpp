/*
 * Converts checks to and from raw text by handing both directions to one RawNames table built at
 * compile time.
 */
#include "core/acceptance/AcceptanceCheck.h"

#include "core/RawNames.h"

namespace {

// The outer braces construct RawNames, the next its std::array, and the innermost the rows within
// it.
constexpr RawNames<AcceptanceCheck, 8> checkNames{{{
    {AcceptanceCheck::typingFocus, "typingFocus"},
    {AcceptanceCheck::catClick, "catClick"},
    {AcceptanceCheck::clickThrough, "clickThrough"},
    {AcceptanceCheck::petting, "petting"},
    {AcceptanceCheck::audiblePurr, "audiblePurr"},
    {AcceptanceCheck::mutedPetting, "mutedPetting"},
    {AcceptanceCheck::silentPurr, "silentPurr"},
    {AcceptanceCheck::dismissal, "dismissal"},
}}};

} // namespace

QString toRaw(AcceptanceCheck check) {
    return checkNames.toRaw(check);
}

std::optional<AcceptanceCheck> acceptanceCheckFromRaw(const QString& raw) {
    return checkNames.fromRaw(raw);
}
