#pragma once

#include "shell/tray/BreakOverlay.h"

// The break panel on the desktop: the overlay controller in the screen layout over the system's
// current screens.
namespace DesktopBreakOverlay {

BreakOverlayFactory factory();

} // namespace DesktopBreakOverlay
