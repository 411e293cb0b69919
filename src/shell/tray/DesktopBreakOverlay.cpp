#include "shell/tray/DesktopBreakOverlay.h"

#include "overlay/desktop/DesktopOverlayController.h"

namespace DesktopBreakOverlay {
namespace {

// The overlay controller in the screen layout, on the running desktop's screens, pointer and
// window system.
class ControllerOverlay final : public BreakOverlay {
public:
    explicit ControllerOverlay(DozelModel& model)
        : controller(model, DesktopOverlayStyle::screen) {}

    void present() override { controller.present(); }
    void hide() override { controller.hide(); }
    void reposition(bool selectPointerScreen) override {
        controller.reposition(selectPointerScreen);
    }

private:
    DesktopOverlayController controller;
};

} // namespace

BreakOverlayFactory factory() {
    return [](DozelModel& model) { return std::make_unique<ControllerOverlay>(model); };
}

} // namespace DesktopBreakOverlay
