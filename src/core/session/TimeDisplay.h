#pragma once

#include <QString>

// The countdown text "MM:SS" shown by the status menu, the windows and the overlay.
namespace TimeDisplay {

// Rounds up to whole seconds, so the display reaches 00:00 only when no time is left.
// Non-finite and negative values show 00:00; values are capped at one day (1440:00).
QString string(double seconds);

} // namespace TimeDisplay
