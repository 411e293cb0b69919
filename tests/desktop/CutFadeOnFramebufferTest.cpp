// The drawn cat's entry and departure without a compositor, judged on the framebuffer (what a
// monitor shows) every 33 ms: the panel is cut to what it draws, so a fade dissolves through the
// cut, and no frame may show the cat darker than it rests or a black pixel inside its outline.
#include "core/photo/ScreenPhotoPlacement.h"
#include "desktop/DesktopTest.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/desktop/DesktopOverlayController.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

// A light window below, lighter than any part of the cat, so a frame that dissolves between
// cat and desktop is never darker than the cat at rest.
const QColor desktopColour(236, 232, 220);

struct Frames {
    std::vector<QImage> images;
    // Reads the framebuffer every 33 ms for `milliseconds`, letting the panel's timer run.
    void capture(const QRect& area, int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        qint64 next = 0;
        while (clock.elapsed() < milliseconds) {
            QApplication::processEvents(QEventLoop::AllEvents, 3);
            if (clock.elapsed() >= next) {
                images.push_back(session->framebuffer().copy(area));
                next += 33;
            }
        }
    }
};

double grey(QRgb pixel) {
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / (3.0 * 255);
}

} // namespace

TEST(CutFadeOnFramebuffer, EntryAndDepartureShowNoDarkenedOrBlackPixelInsideTheCat) {
    ASSERT_TRUE(session->startWindowManager());
    ASSERT_FALSE(session->framebuffer().isNull()) << "the server keeps no framebuffer file";
    QTemporaryDir folder;
    DozelModel model{nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
    model.selectBuiltinCat(BuiltinCat::drawn);
    CountingWindow below(desktopColour);
    below.setGeometry(QRect(QPoint(0, 0), screenSize));
    below.show();
    ASSERT_TRUE(waitFor([&] { return below.windowHandle()->isExposed(); }));
    settle();

    // The framebuffer holds the pointer's picture too: keep it off the cat.
    ASSERT_TRUE(
        session->xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")}));
    // Reduced motion keeps the fade and holds the cat still, so every frame is comparable with
    // the resting one pixel by pixel.
    const MotionEnvironment::Scope reducedMotion(true);
    DesktopOverlayController controller(model, DesktopOverlayStyle::screen);
    model.callCat();
    controller.present();
    ASSERT_TRUE(controller.shaping());
    const ScreenPhotoPlacement placement(*controller.screenLayout(), PhotoEffect::breathe, 0, true);
    const QRect canvas = placement.canvas.toAlignedRect()
                             .translated(controller.panel()->geometry().topLeft())
                             .adjusted(-4, -4, 4, 4) &
                         QRect(QPoint(0, 0), screenSize);

    Frames entry;
    entry.capture(canvas, 900);
    settle(300);
    const QImage rest = session->framebuffer().copy(canvas);
    model.dismiss();
    ASSERT_EQ(model.machine().phase(), SessionPhase::leaving);
    Frames departure;
    departure.capture(canvas, 900);
    controller.hide();

    const QString saved = QStringLiteral(DOZEL_BINARY_DIR "/cut-fade");
    QDir().mkpath(saved);
    rest.save(saved + QStringLiteral("/rest.png"));

    // The cat's outline: what differs from the desktop at rest.
    std::vector<QPoint> outline;
    double restGrey = 0;
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x)
            if (rest.pixel(x, y) != desktopColour.rgb()) {
                outline.emplace_back(x, y);
                restGrey += grey(rest.pixel(x, y));
            }
    ASSERT_GT(outline.size(), 5000u) << "the cat is on the screen at rest";
    restGrey /= double(outline.size());

    bool partlyShown = false;
    const auto judge = [&](const std::vector<QImage>& frames, const char* name) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const QImage& frame = frames[i];
            frame.save(QStringLiteral("%1/%2-%3.png")
                           .arg(saved, QLatin1String(name))
                           .arg(i, 2, 10, QChar('0')));
            int black = 0, catPixels = 0, other = 0;
            double sum = 0;
            for (const QPoint& at : outline) {
                const QRgb pixel = frame.pixel(at);
                sum += grey(pixel);
                black += (pixel & 0xFFFFFFu) == 0;
                if (pixel == rest.pixel(at))
                    ++catPixels;
                else if (pixel != desktopColour.rgb())
                    ++other;
            }
            const double share = double(catPixels) / double(outline.size());
            partlyShown = partlyShown || (share > 0.1 && share < 0.9);
            EXPECT_EQ(black, 0) << name << " frame " << i;
            EXPECT_GE(sum / double(outline.size()), restGrey - 0.002) << name << " frame " << i;
            // Each pixel is the cat's own or the desktop's, none a mix darkened by the cut.
            EXPECT_LE(other, int(outline.size() / 100)) << name << " frame " << i;
        }
    };
    judge(entry.images, "entry");
    judge(departure.images, "leave");
    EXPECT_TRUE(partlyShown) << "the cat dissolves in and out rather than appearing at once";
    // It has gone at the end of the departure.
    const QImage& last = departure.images.back();
    int left = 0;
    for (const QPoint& at : outline)
        left += last.pixel(at) != desktopColour.rgb();
    EXPECT_LT(left, int(outline.size() / 50));
}
