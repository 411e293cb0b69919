#pragma once

// The break overlay's two layouts.
enum class DesktopOverlayStyle {
    screen,  // animal, countdown and dismissal plate over a display's whole visible frame
    compact, // the fixed 640 by 420 card, for the acceptance run and the runtime checks
};
