// The screen overlay's clicks, help text and repaint regions.

#include "overlay/ScreenOverlayView.h"

#include "OverlayTestSupport.h"
#include "overlay/ArtSpace.h"

#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

using namespace ModelTest;
using OverlayTest::click;

const ScreenOverlayLayout display(QRectF(0, 0, 1920, 1080));

void startBreak(Harness& h, bool completeBreak = false) {
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    SessionSettings settings = h.model->settings();
    settings.completeBreak = completeBreak;
    h.model->setSettings(settings);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    h.clock->advance(3);
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
}

// Timer firings a thirtieth of a second apart until the view draws the cat anew, as a breath
// that moves it by a whole pixel does a few times a second.
void fireUntilRedrawn(Harness& h, ScreenOverlayView& view) {
    const AnimalFrame shown = view.frame().animal;
    for (int firing = 0; firing < 30; ++firing) {
        h.clock->advance(1.0 / 30);
        h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
        if (!view.frame().animal.sameAs(shown))
            return;
    }
    ADD_FAILURE() << "the cat was not drawn anew within a second";
}

TEST(ScreenOverlayView, AClickOnTheAnimalWigglesAndOneOnThePlateEndsTheBreak) {
    Harness h;
    startBreak(h);
    ScreenOverlayView view(h.model.get(), display);
    click(view, view.frame().animalCanvas().center());
    EXPECT_TRUE(h.model->wiggleStarted());

    click(view, QPointF(5, 1075)); // outside every layer
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::resting);

    click(view, display.dismiss.center());
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::leaving);
}

TEST(ScreenOverlayView, InACompleteBreakThePlateIsNoButton) {
    Harness h;
    startBreak(h, true);
    ScreenOverlayView view(h.model.get(), display);
    click(view, display.dismiss.center());
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::resting);
    EXPECT_EQ(view.dismissalLabel(), "On a break");
    EXPECT_EQ(view.dismissalHelp(), "Full break; stop or quit from the tray icon");
}

TEST(ScreenOverlayView, FollowsTheSnapshotAndRepaintsOnlyWhatMoved) {
    Harness h;
    startBreak(h);
    h.clock->advance(10);
    h.model->tick();
    ScreenOverlayView view(h.model.get(), display);
    const Instant at = h.clock->now();
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{at, false});
    const ScreenOverlayFrame before = view.frame();
    EXPECT_EQ(before.instant, at);

    fireUntilRedrawn(h, view);
    const ScreenOverlayFrame after = view.frame();
    EXPECT_EQ(after.instant, h.clock->now());

    const QRegion breathing = view.changedRegion(before, after);
    qint64 area = 0;
    for (const QRect& rect : breathing)
        area += qint64(rect.width()) * rect.height();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 1920 * 1080 / 10) << "a breath is a thin band, not the panel";
    EXPECT_FALSE(breathing.intersects(display.countdown.toAlignedRect()));
    EXPECT_FALSE(breathing.intersects(display.dismiss.toAlignedRect()));

    // A second later the countdown's text changes: its card is repainted too.
    h.clock->advance(1);
    h.model->tick();
    EXPECT_TRUE(
        view.changedRegion(after, view.frame()).intersects(display.countdown.toAlignedRect()));
}

// As the backing store repaints a translucent window: the region cleared, then drawn.
void repaint(ScreenOverlayView& view, QImage& image, const QRegion& region) {
    QPainter clear(&image);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        clear.fillRect(rect, Qt::transparent);
    clear.end();
    view.render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
}

QImage whole(ScreenOverlayView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    repaint(view, image, QRegion(view.rect()));
    return image;
}

// A sleeping cat's damage follows the edges its breathing body's picture crosses, less what the
// head and the front paw cover: every pixel that differs between two frames lies inside it, round
// the breath and the letters' bob, for the firing that draws it anew and for a jump over several
// missed ones.
TEST(ScreenOverlayView, ABreathRepaintsEveryPixelItChanges) {
    Harness h;
    startBreak(h);
    h.clock->advance(10);
    h.model->tick();
    ScreenOverlayView view(h.model.get(), display);
    const auto show = [&] {
        h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
    };
    for (int i = 0; i < 8; ++i) {
        h.clock->advance(0.53);
        show();
        const ScreenOverlayFrame before = view.frame();
        const QImage from = whole(view);
        if (i % 4 == 3) {
            h.clock->advance(0.25);
            show();
        } else {
            fireUntilRedrawn(h, view);
        }
        const QRegion region = view.changedRegion(before, view.frame());
        const QImage to = whole(view);
        int changed = 0;
        int outside = 0;
        for (int y = 0; y < to.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(from.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(to.constScanLine(y));
            for (int x = 0; x < to.width(); ++x) {
                if (a[x] == b[x])
                    continue;
                ++changed;
                if (!region.contains(QPoint(x, y)))
                    ++outside;
            }
        }
        EXPECT_GT(changed, 0) << "at " << h.clock->now();
        EXPECT_EQ(outside, 0) << "at " << h.clock->now();
    }
}

// Only the changed region is repainted, part by part: the panel then shows exactly what a
// whole repaint of the new frame shows (a second view paints that), through a breath, a stretch
// and the purr, whether the region was rendered ahead for the panel's cut or not. The region is
// everything the view asked to repaint since the last step (a click repaints at once).
TEST(ScreenOverlayView, ARepaintedRegionLooksLikeTheWholeNewFrame) {
    Harness h;
    startBreak(h);
    ScreenOverlayView view(h.model.get(), display);
    ScreenOverlayView reference(h.model.get(), display);
    view.setCutToDrawn(true);
    view.setGathersRepainted(true);
    reference.setCutToDrawn(true);
    QImage shown = whole(view);
    bool ahead = false;
    const auto step = [&](Seconds seconds) {
        h.clock->advance(seconds);
        h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
        const QRegion region = view.takeRepainted();
        EXPECT_GT(region.rectCount(), 1) << "a region of many parts";
        ahead = !ahead;
        if (ahead) {
            EXPECT_TRUE(view.drawnAhead(region).intersects(region));
        }
        repaint(view, shown, region);
        EXPECT_TRUE(shown == whole(reference))
            << "at " << h.clock->now() << (ahead ? ", ahead" : "");
    };
    step(0.3);
    step(0.5);
    h.model->wiggle();
    step(0.2);
    step(0.2);
    h.model->samplePointer(300, 200, true);
    for (int i = 0; i < 6; ++i) {
        h.clock->advance(0.05);
        h.model->samplePointer(300 + (i % 2) * 80, 200, true);
    }
    step(0.033);
}

// A cut panel measures and paints the card, the plate and the animal each in a picture of its
// own: the card and the plate, in opposite corners, never make one picture spanning the screen,
// which the break would hold at its peak. Measured whole, then painted whole at the next frame,
// as the panel's first show does.
TEST(ScreenOverlayView, ACutPanelsPicturesNeverSpanTheScreen) {
    Harness h;
    startBreak(h);
    ScreenOverlayView view(h.model.get(), display);
    view.setCutToDrawn(true);
    const QRegion measured = view.drawnAhead(QRegion(view.rect()));
    EXPECT_TRUE(measured.intersects(display.countdown.toAlignedRect()));
    EXPECT_TRUE(measured.intersects(display.dismiss.toAlignedRect()));
    fireUntilRedrawn(h, view);
    const QImage shown = whole(view);
    EXPECT_EQ(qAlpha(shown.pixel(display.countdown.center().toPoint())), 255);
    const QRect canvas = view.frame().animalCanvas().toAlignedRect();
    EXPECT_LE(view.heldPictureBytes(), 2 * 4 * qint64(canvas.width()) * canvas.height())
        << "two pictures at most the animal's size";
}

// A breathing photo is drawn again only once an edge of it would move by a whole pixel: between
// two such frames nothing is repainted, and what shows is never a pixel away from the photo at
// the instant the pointer is tested.
TEST(ScreenOverlayView, ABreathingPhotoIsRedrawnOnlyOnceItMovesByAPixel) {
    Harness h;
    h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape()));
    ASSERT_TRUE(h.model->displayedPhoto());
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    h.clock->advance(3);
    ScreenOverlayView view(h.model.get(), display);
    const auto devicePhoto = [](const ScreenOverlayFrame& frame) {
        return ArtSpace::into(frame.animalCanvas())
            .mapRect(std::get<AnimalFrame::PhotoImage>(frame.animal.content).rect);
    };
    int held = 0;
    int redrawn = 0;
    for (int i = 0; i < 120; ++i) {
        h.clock->advance(0.033);
        const ScreenOverlayFrame before = view.frame();
        h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
        const ScreenOverlayFrame exact =
            ScreenOverlayFrame::make(*h.model, display, {true, std::nullopt, false, false, true});
        const QRectF shown = devicePhoto(view.frame());
        const QRectF wanted = devicePhoto(exact);
        ASSERT_NE(devicePhoto(before), wanted) << "the photo breathes at every frame";
        for (const auto& [a, b] :
             {std::pair(shown.top(), wanted.top()), std::pair(shown.bottom(), wanted.bottom()),
              std::pair(shown.left(), wanted.left()), std::pair(shown.right(), wanted.right())})
            EXPECT_LT(std::abs(a - b), 1) << "at frame " << i;
        if (view.changedRegion(before, view.frame()).isEmpty())
            ++held;
        else
            ++redrawn;
    }
    EXPECT_GT(held, redrawn) << "most frames move the photo by less than a pixel";
    EXPECT_GT(redrawn, 0);
}

// A sleeping cat is drawn again only once its breath or its letters' bob would move something
// by a whole pixel: between two such frames nothing is repainted, and what shows is never a pixel
// away from the cat the pointer is tested against at that instant.
TEST(ScreenOverlayView, ASleepingCatIsRedrawnOnlyOnceItMovesByAPixel) {
    Harness h;
    startBreak(h);
    ScreenOverlayView view(h.model.get(), display);
    const double pixelsPerPoint = display.scale;
    // The letters' offset at a time: 4 points of bob at 1.3 radians a second.
    const auto bob = [](double time) { return 4 * std::sin(1.3 * time); };
    int held = 0;
    int redrawn = 0;
    for (int i = 0; i < 150; ++i) {
        h.clock->advance(1.0 / 30);
        const ScreenOverlayFrame before = view.frame();
        h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
        const ScreenOverlayFrame exact =
            ScreenOverlayFrame::make(*h.model, display, {true, std::nullopt, false, false, true});
        const auto& shown = std::get<CatArtwork::Frame>(view.frame().animal.content);
        const auto& wanted = std::get<CatArtwork::Frame>(exact.animal.content);
        ASSERT_EQ(wanted.pose.state, CatMotionState::sleeping);
        EXPECT_LT(std::abs(shown.pose.breath - wanted.pose.breath) * pixelsPerPoint, 1)
            << "the body's top at frame " << i;
        EXPECT_LT(std::abs(bob(shown.time) - bob(wanted.time)) * pixelsPerPoint, 1)
            << "the letters at frame " << i;
        if (view.changedRegion(before, view.frame()).isEmpty())
            ++held;
        else
            ++redrawn;
    }
    EXPECT_GT(held, 2 * redrawn) << "most frames move the cat by less than a pixel";
    EXPECT_GT(redrawn, 0);
}

TEST(ScreenOverlayView, EnteringFadesTheWholeAnimalAndNothingElse) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.clock->now());
    ScreenOverlayView view(h.model.get(), display);
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now() + 0.1, false});
    const ScreenOverlayFrame before = view.frame();
    h.model->setScreenPresentationSnapshot(
        ScreenPresentationSnapshot{h.clock->now() + 0.133, false});
    const QRegion region = view.changedRegion(before, view.frame());
    const QRectF cat =
        ArtSpace::into(view.frame().animalCanvas()).mapRect(view.frame().animal.bounds());
    EXPECT_TRUE(region.contains(cat.center().toPoint()));
    EXPECT_FALSE(region.intersects(display.dismiss.toAlignedRect()));
}

} // namespace

// Halfway through its fade the animal is its resting picture at half opacity, pixel for pixel:
// one layer, so the body's outline never shows through the head. Cut for a panel without a
// compositor, every pixel is opaque or clear and the animal stays whole (the cut fades it).
TEST(ScreenOverlayView, FadesTheAnimalAsOneLayerAndCutsItOpaqueWithoutACompositor) {
    Harness h;
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();
    // Both pictures at one instant, so the cat's pose is the same: shown long before, or shown
    // so recently that the fade stands at one half (an ease-out reaches it at 1 - 0.5^(1/3)).
    const Instant at = h.clock->now() + 1;
    const Seconds half = OverlayPresentation::fadeDuration * (1 - std::cbrt(0.5));
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{at, true});
    const auto renderShownAt = [&](Instant presented, bool cut) {
        h.model->setOverlayPresentedAt(presented);
        ScreenOverlayView view(h.model.get(), display);
        view.setCutToDrawn(cut);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return std::pair(image, view.frame());
    };
    const auto [rest, restFrame] = renderShownAt(at - 3, false);
    const auto [faded, fadedFrame] = renderShownAt(at - half, false);
    const double opacity = fadedFrame.presentation.opacity;
    ASSERT_NEAR(opacity, 0.5, 0.01);
    const QRect canvas = restFrame.animalCanvas().toAlignedRect() & rest.rect();
    // The countdown card's shadow reaches into the animal's corner, and the card never fades.
    const QRect card = display.countdown
                           .adjusted(-ScreenOverlayPieces::margin, -ScreenOverlayPieces::margin,
                                     ScreenOverlayPieces::margin, ScreenOverlayPieces::margin)
                           .toAlignedRect();
    int mismatched = 0, drawn = 0;
    QRect missed;
    for (int y = canvas.top(); y <= canvas.bottom(); y += 2)
        for (int x = canvas.left(); x <= canvas.right(); x += 2) {
            if (card.contains(x, y))
                continue;
            const QRgb want = rest.pixel(x, y), got = faded.pixel(x, y);
            drawn += qAlpha(want) > 0;
            for (int shift : {0, 8, 16, 24})
                if (std::abs(int((got >> shift) & 0xFF) - int(((want >> shift) & 0xFF) * opacity)) >
                    2) {
                    ++mismatched;
                    missed = missed.united(QRect(x, y, 1, 1));
                    break;
                }
        }
    ASSERT_GT(drawn, 1000);
    EXPECT_EQ(mismatched, 0) << "around " << missed.x() << ", " << missed.y() << ", "
                             << missed.width() << " x " << missed.height();

    const auto [cutFaded, cutFrame] = renderShownAt(at - half, true);
    const auto [cutRest, cutRestFrame] = renderShownAt(at - 3, true);
    int translucent = 0, differs = 0, wrongColour = 0;
    for (int y = canvas.top(); y <= canvas.bottom(); y += 2)
        for (int x = canvas.left(); x <= canvas.right(); x += 2) {
            if (card.contains(x, y))
                continue;
            const int alpha = qAlpha(cutFaded.pixel(x, y));
            translucent += alpha != 0 && alpha != 255;
            differs += cutFaded.pixel(x, y) != cutRest.pixel(x, y);
            // Kept where it is drawn at least half opaque, in its own colour.
            wrongColour += qAlpha(rest.pixel(x, y)) >= 128 &&
                           cutRest.pixel(x, y) != (qUnpremultiply(rest.pixel(x, y)) | 0xFF000000u);
        }
    EXPECT_EQ(translucent, 0);
    EXPECT_EQ(wrongColour, 0);
    EXPECT_EQ(differs, 0);
}
