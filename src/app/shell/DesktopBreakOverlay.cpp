#include "app/shell/DesktopBreakOverlay.h"

namespace DesktopBreakOverlay {
namespace {

// The desktop overlay controller comes with the overlay library; until it is in this build a
// break shows nothing on the desktop (the tray and the settings window still follow it).
class AbsentOverlay final : public BreakOverlay {
public:
    void present() override {}
    void hide() override {}
    void reposition(bool) override {}
};

} // namespace

BreakOverlayFactory factory() {
    return [](DozelModel&) { return std::make_unique<AbsentOverlay>(); };
}

} // namespace DesktopBreakOverlay
