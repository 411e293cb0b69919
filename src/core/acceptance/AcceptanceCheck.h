#pragma once

#include <QString>

#include <array>
#include <optional>

// What a guided desktop acceptance run establishes, one check each.
enum class AcceptanceCheck {
    typingFocus,  // typing in the probe field goes on undisturbed when the cat comes on screen
    catClick,     // a real click on the cat reaches the cat
    clickThrough, // a click on the overlay's transparent area reaches the window below
    petting,      // stroking the cat triggers the purr, with sound on
    audiblePurr,  // the person confirms having heard the purr
    mutedPetting, // with sound off, stroking still triggers the purr text
    silentPurr,   // the person confirms that the muted purr was silent
    dismissal,    // the cat leaves and its panel is removed when the break ends
};

// Every check, in report order.
inline constexpr std::array<AcceptanceCheck, 8> allAcceptanceChecks{
    AcceptanceCheck::typingFocus, AcceptanceCheck::catClick,    AcceptanceCheck::clickThrough,
    AcceptanceCheck::petting,     AcceptanceCheck::audiblePurr, AcceptanceCheck::mutedPetting,
    AcceptanceCheck::silentPurr,  AcceptanceCheck::dismissal};

QString toRaw(AcceptanceCheck check);
std::optional<AcceptanceCheck> acceptanceCheckFromRaw(const QString& raw);
