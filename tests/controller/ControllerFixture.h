#pragma once

// A controller on fakes: two displays side by side (y-up), a pointer, the model's manual clock,
// motion allowed in the views' environment and a panel platform that records what it is asked.

#include "core/photo/ScreenPhotoPlacement.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/desktop/DesktopOverlayController.h"
#include "support/platform/FakeScreens.h"
#include "support/platform/RecordingPanelPlatform.h"

#include <gtest/gtest.h>

class ControllerFixture : public ::testing::Test {
protected:
    static inline const QRectF leftFrame{0, 0, 1280, 800};
    static inline const QRectF rightFrame{1280, 0, 1024, 768};

    ControllerFixture() {
        screens.add(FakeScreens::display(leftFrame, QStringLiteral("DP-1")));
        screens.add(FakeScreens::display(rightFrame, QStringLiteral("HDMI-1")));
        screens.movePointer({10, 10});
        model().selectBuiltinCat(BuiltinCat::drawn);
    }

    DozelModel& model() { return *harness.model; }

    std::unique_ptr<DesktopOverlayController> make(DesktopOverlayStyle style) {
        DesktopOverlayPlatform platform;
        platform.pointer = screens.pointer();
        platform.panel = recorder;
        platform.clock = harness.clock;
        platform.space = [] { return ScreenSpace(800); };
        return std::make_unique<DesktopOverlayController>(model(), style, screens.provider(),
                                                          platform);
    }

    // The y-up screen point over an art-space point of the screen layout.
    static QPointF screenPointOf(const DesktopOverlayController& controller, QPointF art,
                                 const ScreenPhotoPlacement& placement) {
        const ScreenOverlayLayout& layout = *controller.screenLayout();
        const QPointF local = placement.canvas.topLeft() + art * placement.scale;
        return {layout.frame.x() + local.x(), layout.frame.y() + layout.frame.height() - local.y()};
    }

    // An art-space point on the drawn cat at the clock's instant.
    QPointF pointOnAnimal() {
        for (int y = 100; y < 330; y += 5) {
            for (int x = 100; x < 500; x += 5) {
                if (model().animalContains(QPointF(x, y), harness.clock->now(), true) &&
                    model().animalContains(QPointF(x, y), harness.clock->now() + 5, false))
                    return QPointF(x, y);
            }
        }
        ADD_FAILURE() << "no point on the cat";
        return {};
    }

    ModelTest::Harness harness;
    FakeScreens screens;
    std::shared_ptr<RecordingPanelPlatform> recorder = std::make_shared<RecordingPanelPlatform>();
    MotionEnvironment::Scope motion{false};
};
