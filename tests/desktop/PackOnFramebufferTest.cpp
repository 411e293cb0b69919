// The default pack's break without a compositor, judged frame by frame on the framebuffer (what
// a monitor shows): the panel is cut to its drawn pixels and changes its cut at every change of
// frame, as the animal hops in and sleeps. Each frame must show every pixel the panel draws and
// the window below everywhere else (nothing black, nothing left over from an earlier frame), and
// the panel must take clicks exactly on the animal's drawn pixels and its controls. The pack's
// clock is stepped by hand, so each frame stands still until it has been judged.
#include "desktop/DesktopTest.h"
#include "model/Clock.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/ScreenOverlayView.h"
#include "overlay/desktop/DesktopOverlayController.h"
#include "platform/WindowFacts.h"

#include <QDir>

#include <cstdlib>
#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

const QColor desktopColour(236, 232, 220);
// The framebuffer holds the pointer's picture too, kept in this corner.
const QRect pointerCorner(0, 0, 40, 40);

// What the screen must show: the panel's pixels as it draws them now, inside its cut when it is
// cut, over the window below.
QImage expectedScreen(const DesktopOverlayController& controller) {
    QWidget& content = *controller.content();
    QImage drawn(content.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    content.render(&drawn, QPoint(), QRegion(content.rect()), QWidget::DrawChildren);
    QImage screen(screenSize, QImage::Format_RGB32);
    screen.fill(desktopColour);
    QPainter painter(&screen);
    painter.translate(controller.panel()->geometry().topLeft());
    if (controller.shaping())
        painter.setClipRegion(controller.shape());
    painter.drawImage(0, 0, drawn);
    return screen;
}

// The pixels that show something else than they should. A repaint of part of a frame rounds
// its smooth scaling a little differently from a paint of the whole, which moves a colour by a
// few steps and, now and then, an edge pixel across the half-opaque line; a pixel left over from
// another frame, or black, differs by far more, and in runs.
int wrongPixels(const QImage& shown, const QImage& expected) {
    constexpr int tolerance = 48;
    int wrong = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            wrong +=
                !pointerCorner.contains(x, y) && (std::abs(qRed(a) - qRed(b)) > tolerance ||
                                                  std::abs(qGreen(a) - qGreen(b)) > tolerance ||
                                                  std::abs(qBlue(a) - qBlue(b)) > tolerance);
        }
    return wrong;
}

// Waits until the screen shows what the panel draws, but for the few edge pixels a partial
// repaint rounds otherwise; keeps both pictures in `saved` when it does not.
bool showsExpected(const QImage& expected, const QString& saved, const QString& name, int* wrong) {
    constexpr int edgePixels = 24;
    const bool shown = waitFor(
        [&] { return (*wrong = wrongPixels(session->framebuffer(), expected)) <= edgePixels; },
        10000);
    if (!shown) {
        QDir().mkpath(saved);
        session->framebuffer().save(saved + QStringLiteral("/%1-shown.png").arg(name));
        expected.save(saved + QStringLiteral("/%1-expected.png").arg(name));
    }
    return shown;
}

QRegion serverInputRegion(QWidget& panel) {
    QRegion region;
    if (const auto facts = WindowInspector::facts(quint32(panel.winId())))
        for (const QRect& rect : facts->inputRegion)
            region += rect;
    return region;
}

struct PackScene {
    PackScene() {
        model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        below.setGeometry(QRect(QPoint(0, 0), screenSize));
        below.show();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(20000);
    QTemporaryDir folder;
    DozelModel model{nullptr, false, clock, std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    CountingWindow below{desktopColour};
};

} // namespace

TEST(PackOnFramebuffer, EachFrameShowsWhatThePanelDrawsAndTakesClicksOnlyThere) {
    ASSERT_FALSE(session->framebuffer().isNull()) << "the server keeps no framebuffer file";
    PackScene scene;
    ASSERT_TRUE(waitFor([&] { return scene.below.windowHandle()->isExposed(); }));
    ASSERT_TRUE(
        session->xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")}));
    const MotionEnvironment::Scope motion(false);
    DesktopOverlayController controller(scene.model, DesktopOverlayStyle::screen, {},
                                        DesktopOverlayPlatform{.clock = scene.clock});
    scene.model.callCat();
    controller.present();
    ASSERT_TRUE(controller.shaping());
    QWidget* panel = controller.panel();
    ASSERT_TRUE(waitFor([&] { return panel->windowHandle()->isExposed(); }));
    EXPECT_FALSE(panel->testAttribute(Qt::WA_TranslucentBackground));
    auto* view = static_cast<ScreenOverlayView*>(controller.content());
    const QRegion controls =
        QRegion(controller.screenLayout()->dismiss.toAlignedRect().adjusted(-1, -1, 1, 1));

    const QString saved = QStringLiteral(DOZEL_BINARY_DIR "/pack-frames");
    // Through the hop in and a few of the sleeping frames, each shown for 1/12 s.
    QRegion lastShape;
    int shapeChanges = 0;
    for (int step = 0; step < 40; ++step) {
        scene.clock->advance(1.0 / 12);
        // The panel's timer takes the new instant at its next firing.
        ASSERT_TRUE(waitFor(
            [&] { return scene.model.screenPresentationSnapshot()->date == scene.clock->now(); }));
        settle(60);
        int wrong = 0;
        EXPECT_TRUE(showsExpected(expectedScreen(controller), saved,
                                  QStringLiteral("frame-%1").arg(step), &wrong))
            << "frame " << step << ": " << wrong << " pixels wrong";

        shapeChanges += controller.shape() != lastShape;
        lastShape = controller.shape();
        // Once the animal answers the pointer, the server routes clicks to exactly its drawn
        // pixels and the controls; everywhere else they fall through.
        const bool answers = controller.entryGate()->allowsInteraction(scene.clock->now());
        const QRegion animal =
            (controller.shape() & view->frame().animalCanvas().toAlignedRect()) - controls;
        const QRegion input = serverInputRegion(*panel);
        if (answers) {
            EXPECT_TRUE(((input - controls) ^ animal).isEmpty()) << "frame " << step;
        } else {
            EXPECT_TRUE((input - controls).isEmpty()) << "frame " << step;
        }
    }
    EXPECT_GE(shapeChanges, 10) << "the cut follows the frames";
    controller.hide();
}

// A compositor that starts during the break gets a translucent panel in place of the cut one,
// and one that stops a cut panel again; the screen shows the desktop away from the animal
// throughout.
TEST(PackOnFramebuffer, ACompositorStartingOrStoppingGetsAPanelOfItsOwnDepth) {
    ASSERT_FALSE(session->framebuffer().isNull()) << "the server keeps no framebuffer file";
    PackScene scene;
    ASSERT_TRUE(waitFor([&] { return scene.below.windowHandle()->isExposed(); }));
    ASSERT_TRUE(
        session->xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")}));
    const MotionEnvironment::Scope reducedMotion(true);
    DesktopOverlayController controller(scene.model, DesktopOverlayStyle::screen, {},
                                        DesktopOverlayPlatform{.clock = scene.clock});
    scene.model.callCat();
    controller.present();
    ASSERT_TRUE(waitFor([&] { return controller.panel()->windowHandle()->isExposed(); }));
    // Past the fade in, which reduced motion keeps.
    scene.clock->advance(3);
    ASSERT_TRUE(waitFor(
        [&] { return scene.model.screenPresentationSnapshot()->date == scene.clock->now(); }));
    const auto depth = [&] {
        const auto facts = WindowInspector::facts(quint32(controller.panel()->winId()));
        return facts ? facts->depth : 0;
    };
    const QString saved = QStringLiteral(DOZEL_BINARY_DIR "/pack-compositor");
    const auto judge = [&](const char* name) {
        int wrong = 0;
        EXPECT_TRUE(showsExpected(expectedScreen(controller), saved, QLatin1String(name), &wrong))
            << name << ": " << wrong << " pixels wrong";
    };
    EXPECT_EQ(depth(), 24);
    judge("cut");

    ASSERT_TRUE(session->startCompositor());
    ASSERT_TRUE(waitFor([&] { return !controller.shaping() && depth() == 32; }, 10000));
    EXPECT_TRUE(controller.panel()->testAttribute(Qt::WA_TranslucentBackground));
    judge("composited");

    session->stopCompositor();
    ASSERT_TRUE(waitFor([&] { return controller.shaping() && depth() == 24; }, 10000));
    judge("cut-again");
    controller.hide();
}
