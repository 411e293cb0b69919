// A break on a desktop of two displays side by side, the server's screen split into two RandR
// monitors that Qt reports as two screens, with and without a compositor: the panel opens on the
// display under the pointer and stays wholly on it, and when that display is unplugged it moves
// to the one left, drawn there, taking clicks there and leaving nothing behind on the screen.
#include "desktop/DesktopTest.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/desktop/DesktopOverlayController.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

using Monitor = DesktopSession::Monitor;

const QRect leftDisplay(0, 0, screenSize.width() / 2, screenSize.height());
const QRect rightDisplay(screenSize.width() / 2, 0, screenSize.width() / 2, screenSize.height());
const std::vector<Monitor> bothDisplays{{QStringLiteral("LEFT"), leftDisplay, true},
                                        {QStringLiteral("RIGHT"), rightDisplay}};
const std::vector<Monitor> leftOnly{{QStringLiteral("LEFT"), leftDisplay, true}};

const QScreen* screenAt(const QRect& geometry) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == geometry)
            return screen;
    return nullptr;
}

bool qtShows(const std::vector<Monitor>& monitors) {
    if (QGuiApplication::screens().size() != qsizetype(monitors.size()))
        return false;
    return std::all_of(monitors.begin(), monitors.end(),
                       [](const Monitor& monitor) { return screenAt(monitor.geometry); });
}

class DisplaysDuringABreak : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session->startWindowManager());
        if (GetParam()) {
            ASSERT_TRUE(session->startCompositor());
        }
        ASSERT_TRUE(session->setMonitors(bothDisplays));
        ASSERT_TRUE(waitFor([] { return qtShows(bothDisplays); }));
        ASSERT_FALSE(session->framebuffer().isNull()) << "the server keeps no framebuffer file";
        model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        model.selectBuiltinCat(BuiltinCat::drawn);
        below.setGeometry(QRect(QPoint(0, 0), screenSize));
        below.show();
        ASSERT_TRUE(waitFor([&] { return below.windowHandle()->isExposed(); }));
    }

    void TearDown() override {
        controller.hide();
        session->setMonitors({});
    }

    // Starts a break with the pointer there.
    void presentWithPointerAt(QPoint pointer) {
        ASSERT_TRUE(session->xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()),
                                      QString::number(pointer.y())}));
        ASSERT_TRUE(waitFor([&] { return QCursor::pos() == pointer; }));
        model.callCat();
        controller.present();
        ASSERT_NE(controller.panel(), nullptr);
        ASSERT_TRUE(waitFor([&] { return controller.panel()->windowHandle()->isExposed(); }));
    }

    // The end-break plate in Qt's global coordinates: the layout's rectangles are local to the
    // visible frame, which the panel covers.
    QRect plate() const {
        return controller.screenLayout()->dismiss.toAlignedRect().translated(
            controller.panel()->geometry().topLeft());
    }

    // Whether the screen shows the plate there and nothing of the panel on that display. The
    // framebuffer holds the pointer's picture too, which is let be.
    bool shows(const QRect& plateThere, const QRect& emptyDisplay) const {
        const QImage screen = session->framebuffer();
        if (screen.pixel(plateThere.center()) == below.colour.rgb())
            return false;
        const QRect pointer(session->pointer().position - QPoint(2, 2), QSize(32, 32));
        for (int y = emptyDisplay.top(); y <= emptyDisplay.bottom(); y += 4)
            for (int x = emptyDisplay.left(); x <= emptyDisplay.right(); x += 4)
                if (screen.pixel(x, y) != below.colour.rgb() && !pointer.contains(x, y))
                    return false;
        return true;
    }

    void clickAfterSample(QPoint point, bool panelTakesIt) {
        ASSERT_TRUE(DesktopTest::clickAfterSample(
            point, static_cast<xcb_window_t>(controller.panel()->winId()),
            [&] { return controller.clickThrough(); }, panelTakesIt))
            << point.x() << ", " << point.y();
    }

    QTemporaryDir folder;
    DozelModel model{nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    // Reduced motion: the cat holds still and answers the pointer at once.
    MotionEnvironment::Scope reducedMotion{true};
    CountingWindow below{QColor(236, 232, 220)};
    DesktopOverlayController controller{model, DesktopOverlayStyle::screen};
};

} // namespace

TEST_P(DisplaysDuringABreak, OpensWhollyOnTheDisplayUnderThePointer) {
    struct Case {
        int x; // the pointer's column, half-way down
        QRect display;
    };
    const int seam = rightDisplay.left();
    for (const Case c : {Case{seam / 2, leftDisplay}, Case{seam - 1, leftDisplay},
                         Case{seam, rightDisplay}, Case{seam + seam / 2, rightDisplay}}) {
        SCOPED_TRACE(c.x);
        ASSERT_NO_FATAL_FAILURE(presentWithPointerAt({c.x, screenSize.height() / 2}));
        const QScreen* screen = screenAt(c.display);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(controller.displayID(), std::optional<QString>(screen->name()));
        EXPECT_EQ(controller.panel()->geometry(), screen->availableGeometry());
        EXPECT_TRUE(c.display.contains(plate()));
        const QRect other = c.display == leftDisplay ? rightDisplay : leftDisplay;
        EXPECT_TRUE(waitFor([&] { return shows(plate(), other); }));
        controller.hide();
        model.stop();
    }
}

TEST_P(DisplaysDuringABreak, FollowsItsDisplayUnpluggedAndLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(
        presentWithPointerAt({rightDisplay.center().x(), rightDisplay.center().y()}));
    const QRect plateBefore = plate();
    ASSERT_TRUE(rightDisplay.contains(plateBefore));
    // The pointer waits on the left display's upper part, where the panel draws nothing.
    ASSERT_TRUE(
        session->xdotool({QStringLiteral("mousemove"), QString::number(leftDisplay.center().x()),
                          QString::number(leftDisplay.height() / 4)}));

    // Unplugged; the application repositions the panel at every change of the displays.
    ASSERT_TRUE(session->setMonitors(leftOnly));
    ASSERT_TRUE(waitFor([] { return qtShows(leftOnly); }));
    controller.reposition(false);
    EXPECT_EQ(controller.panel()->geometry(), screenAt(leftDisplay)->availableGeometry());
    ASSERT_TRUE(leftDisplay.contains(plate()));
    EXPECT_TRUE(waitFor([&] { return shows(plate(), rightDisplay); }))
        << "the plate on the left display, nothing left of the panel on the right one";
    // Where the plate was, clicks reach the window below.
    clickAfterSample(plateBefore.center(), false);
    ASSERT_TRUE(waitFor([&] { return below.clicks == 1; }));

    // Plugged back: the panel stays where it is.
    ASSERT_TRUE(session->setMonitors(bothDisplays));
    ASSERT_TRUE(waitFor([] { return qtShows(bothDisplays); }));
    controller.reposition(false);
    EXPECT_TRUE(leftDisplay.contains(plate()));
    // The plate takes its click where it is now.
    clickAfterSample(plate().center(), true);
    ASSERT_TRUE(waitFor([&] { return model.machine().phase() == SessionPhase::leaving; }));
    settle();
    EXPECT_EQ(below.clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Compositor, DisplaysDuringABreak, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "xcompmgr" : "none";
                         });
