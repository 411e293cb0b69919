#pragma once

#include "core/DozelError.h"

#include <QString>

#include <expected>

// Unattended checks of the real break panels on the desktop this process runs on: a compact
// panel driven through a whole break on a hand-advanced clock, the model's own integration, the
// screen overlay over the first display, one automatic cycle on the real timer, and the rows a
// person must still check by hand. The evidence goes to "runtime.json" in the folder, with the
// two captures "native-overlay.png" and "screen-overlay.png" when they show something.
//
// Every window property a row rests on is read back from the window system, not from our own
// flags. Runs on the GUI thread inside one call and pumps events itself, never entering the
// application's event loop.
namespace RuntimeChecks {

inline constexpr char errorDomain[] = "Dozel.RuntimeChecks";
inline constexpr int failedCode = 2;    // a row failed (runtime.json says which)
inline constexpr int noDisplayCode = 3; // a row was blocked: no display to run on

// Succeeds only when no row failed or was blocked. File-system and encoding failures end the
// run at once and are passed on unchanged.
std::expected<void, DozelError> run(const QString& folder);

} // namespace RuntimeChecks
