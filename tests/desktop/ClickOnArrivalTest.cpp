// A click that comes with the pointer, before the panel's pointer timer has seen where it went:
// the X server routes it by the panel's input region at that moment, so the panel takes it where
// it draws something that takes clicks and lets it through everywhere else, in both styles, with
// and without a compositor. Each move and its click go out in one xdotool command.
#include "desktop/AnimalMiddle.h"
#include "desktop/DesktopTest.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/OverlayView.h"
#include "overlay/ScreenOverlayView.h"
#include "overlay/desktop/DesktopOverlayController.h"
#include "platform/WindowFacts.h"

#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

struct Setting {
    DesktopOverlayStyle style;
    bool compositor;
};

class ClickOnArrival : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session->startWindowManager());
        if (GetParam().compositor) {
            ASSERT_TRUE(session->startCompositor());
        }
        model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        model.selectBuiltinCat(BuiltinCat::drawn);
        below.setGeometry(QRect(QPoint(0, 0), screenSize));
        below.show();
        ASSERT_TRUE(waitFor([&] { return below.windowHandle()->isExposed(); }));
        // The pointer starts on the window below, off everything the panel draws.
        ASSERT_TRUE(session->xdotool(
            {QStringLiteral("mousemove"), QStringLiteral("4"), QStringLiteral("400")}));

        controller = std::make_unique<DesktopOverlayController>(model, GetParam().style);
        model.callCat();
        controller->present();
        ASSERT_NE(controller->panel(), nullptr);
        ASSERT_TRUE(waitFor([&] { return controller->panel()->windowHandle()->isExposed(); }));
    }

    void TearDown() override {
        if (controller)
            controller->hide();
        session->stopCompositor();
    }

    QPoint global(QPointF panelPoint) const {
        return controller->panel()->geometry().topLeft() + panelPoint.toPoint();
    }

    // The middle of the drawn cat's body, found by the model's own hit test.
    QPoint onAnimal() const {
        const QPointF art = animalMiddle(model, SystemClock().now());
        if (const auto& layout = controller->layout())
            return global((OverlayLayout::artworkFrame.topLeft() + art) * layout->scale);
        const ScreenOverlayLayout& layout = *controller->screenLayout();
        const ScreenPhotoPlacement placement(layout, PhotoEffect::breathe, 0, true);
        return global(placement.canvas.topLeft() + art * placement.scale);
    }

    // The card's send-back tab, or the screen's dismissal plate.
    QPoint onSendBack() const {
        if (const auto& layout = controller->layout()) {
            const auto* card = qobject_cast<OverlayView*>(controller->content());
            return global(card->sendBackRect().center() * layout->scale);
        }
        return global(controller->screenLayout()->dismiss.center());
    }

    double opacity() const {
        if (const auto* card = qobject_cast<OverlayView*>(controller->content()))
            return card->frame().presentation.opacity;
        return qobject_cast<ScreenOverlayView*>(controller->content())
            ->frame()
            .presentation.opacity;
    }

    bool moveAndClick(QPoint point) {
        return session->xdotool({QStringLiteral("mousemove"), QString::number(point.x()),
                                 QString::number(point.y()), QStringLiteral("click"),
                                 QStringLiteral("1")});
    }

    QTemporaryDir folder;
    DozelModel model{nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    CountingWindow below;
    // Reduced motion: the cat holds still and takes clicks at once (the gate is the unit tests').
    MotionEnvironment::Scope reducedMotion{true};
    std::unique_ptr<DesktopOverlayController> controller;
};

} // namespace

TEST_P(ClickOnArrival, LandsOnWhatThePanelDrawsThereAtThatMoment) {
    // Left or right of the card, or between the countdown and the plate above the screen's cat.
    const QRect panel = controller->panel()->geometry();
    const QPoint nothingDrawn = GetParam().style == DesktopOverlayStyle::compact
                                    ? QPoint(panel.left() + 3, panel.top() + panel.height() / 3)
                                    : QPoint(panel.center().x(), panel.top() + 150);

    // Before the pointer goes anywhere near them, the panel takes clicks on the cat (once it has
    // faded in) and on the send-back control.
    const QPoint origin = controller->panel()->geometry().topLeft();
    ASSERT_TRUE(waitFor([&] {
        return controller->inputRegion().contains(onAnimal() - origin) &&
               controller->inputRegion().contains(onSendBack() - origin);
    }));
    // For review: what a monitor shows at that moment.
    if (const QByteArray keep = qgetenv("DOZEL_REVIEW_RENDERS"); !keep.isEmpty()) {
        waitFor([&] { return opacity() == 1; });
        settle();
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        session->framebuffer().save(
            QStringLiteral("%1/arrival-%2.png")
                .arg(QString::fromLocal8Bit(keep),
                     QString::fromStdString(name.substr(name.rfind('/') + 1))));
    }
    // And the server holds that region, given piece by piece as it changed.
    ASSERT_TRUE(waitFor([&] {
        const auto facts = WindowInspector::facts(quint32(controller->panel()->winId()));
        if (!facts)
            return false;
        QRegion held;
        for (const QRect& rect : facts->inputRegion)
            held += rect;
        return held == controller->inputRegion();
    }));

    ASSERT_TRUE(moveAndClick(onAnimal()));
    ASSERT_TRUE(waitFor([&] { return model.wiggleStarted().has_value(); }))
        << "a click right after moving onto the cat";
    EXPECT_EQ(below.clicks, 0);

    ASSERT_TRUE(moveAndClick(nothingDrawn));
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }))
        << "a click right after moving off the cat";

    ASSERT_TRUE(moveAndClick(onSendBack()));
    ASSERT_TRUE(waitFor([&] { return model.machine().phase() == SessionPhase::leaving; }))
        << "a click right after moving onto the send-back control";
    EXPECT_EQ(below.clicks, 1);

    ASSERT_TRUE(moveAndClick(nothingDrawn));
    ASSERT_TRUE(waitFor([&] { return below.clicks == 2; }))
        << "a click right after moving off the send-back control";
}

INSTANTIATE_TEST_SUITE_P(StylesAndCompositors, ClickOnArrival,
                         ::testing::Values(Setting{DesktopOverlayStyle::compact, false},
                                           Setting{DesktopOverlayStyle::compact, true},
                                           Setting{DesktopOverlayStyle::screen, false},
                                           Setting{DesktopOverlayStyle::screen, true}),
                         [](const ::testing::TestParamInfo<Setting>& param) {
                             return std::string(param.param.style == DesktopOverlayStyle::compact
                                                    ? "card"
                                                    : "screen") +
                                    (param.param.compositor ? "_xcompmgr" : "_none");
                         });
