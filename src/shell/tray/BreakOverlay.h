#pragma once

#include <functional>
#include <memory>

class DozelModel;

// What the tray application asks of the desktop panel of a break: shown when a break begins,
// hidden when the cycle leaves it, moved when the screens change. Behind this small interface so
// the delegate's wiring can be tested with a recording overlay.
class BreakOverlay {
public:
    virtual ~BreakOverlay() = default;

    // Shows the panel for the model's animal, without activating the application.
    virtual void present() = 0;
    // Hides the panel and resets petting; safe to call when nothing is shown.
    virtual void hide() = 0;
    // Follows a change of the screen configuration (with false the panel keeps its display
    // while that display exists).
    virtual void reposition(bool selectPointerScreen) = 0;
};

// Makes the overlay for a model on its first use.
using BreakOverlayFactory = std::function<std::unique_ptr<BreakOverlay>(DozelModel& model)>;
