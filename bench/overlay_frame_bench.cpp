#include "assets/io/ImageCodec.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "overlay/ScreenOverlayView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// One frame of the screen overlay on a 1920 by 1080 display, painted whole and painted as the
// region that changes between two pointer-timer firings 33 ms apart. A break lasts minutes on
// a full-screen panel, so the second figure is what the overlay costs while it is up; it should
// be a small fraction of the first.

namespace {

enum class Animal { drawnCat, pack, photo };

QByteArray photoBytes() {
    QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(150, 100, 60));
    painter.drawEllipse(QRectF(40, 30, 380, 260));
    painter.end();
    return ImageCodec::encodePng(image).value_or(QByteArray());
}

struct Scene {
    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1'000'000'000);
    std::unique_ptr<DozelModel> model;
    std::unique_ptr<ScreenOverlayView> view;
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};

    explicit Scene(Animal animal) {
        model = std::make_unique<DozelModel>(
            nullptr, false, clock, std::nullopt,
            std::make_shared<CatCatalogStore>(folder.filePath("cats")));
        if (animal == Animal::drawnCat)
            model->selectBuiltinCat(BuiltinCat::drawn);
        if (animal == Animal::photo)
            model->importAnimalData(photoBytes());
        model->callCat();
        model->setOverlayPresentedAt(clock->now());
        view = std::make_unique<ScreenOverlayView>(model.get(),
                                                   ScreenOverlayLayout(QRectF(0, 0, 1920, 1080)));
        // Well into the break: the entry is over and the animal only breathes.
        show(clock->now() + 12.5);
    }

    void show(Instant at) {
        clock->set(at);
        model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{at, false});
    }

    // What the backing store does for a translucent window: clear the region, then paint it
    // (nothing at all when nothing changed).
    void paint(const QRegion& region) {
        if (region.isEmpty())
            return;
        QPainter clear(&image);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : region)
            clear.fillRect(rect, Qt::transparent);
        clear.end();
        // The region's bounding rectangle lands at the offset given.
        view->render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    }
};

void wholeFrame(benchmark::State& state) {
    Scene scene(static_cast<Animal>(state.range(0)));
    const QRegion whole(scene.view->rect());
    for (auto _ : state)
        scene.paint(whole);
}

void reportRegion(benchmark::State& state, const QRegion& region);

void changedRegion(benchmark::State& state) {
    Scene scene(static_cast<Animal>(state.range(0)));
    // Two firings of the pointer timer. A pack shows a new frame only every few firings; take a
    // pair that crosses a frame change, the dearer case.
    Instant start = scene.clock->now();
    for (int firing = 0; firing < 10; ++firing, start += 0.033) {
        scene.show(start);
        const ScreenOverlayFrame first = scene.view->frame();
        scene.show(start + 0.033);
        if (!first.animal.sameAs(scene.view->frame().animal))
            break;
    }
    scene.show(start);
    const ScreenOverlayFrame before = scene.view->frame();
    scene.paint(QRegion(scene.view->rect()));
    scene.show(start + 0.033);
    const ScreenOverlayFrame after = scene.view->frame();
    const QRegion region = scene.view->changedRegion(before, after);
    for (auto _ : state) {
        // The damage is worked out anew each time, as the view does on every firing.
        benchmark::DoNotOptimize(scene.view->changedRegion(before, after));
        scene.paint(region);
    }
    reportRegion(state, region);
}

// One firing of the pointer timer on a panel cut to what it draws (no compositor), frame after
// frame 33 ms apart: the view derives the frame and its damage, renders the damage ahead and
// measures where it is opaque for the cut, and the backing store clears the damage and paints it
// (from the pixels rendered ahead).
void cutPanelFiring(benchmark::State& state) {
    Scene scene(static_cast<Animal>(state.range(0)));
    scene.view->setCutToDrawn(true);
    scene.view->setGathersRepainted(true);
    scene.paint(QRegion(scene.view->rect()));
    Instant at = scene.clock->now();
    qint64 area = 0;
    qint64 rects = 0;
    for (auto _ : state) {
        at += 0.033;
        scene.show(at);
        const QRegion region = scene.view->takeRepainted();
        benchmark::DoNotOptimize(scene.view->drawnAhead(region));
        scene.paint(region);
        for (const QRect& rect : region)
            area += qint64(rect.width()) * rect.height();
        rects += region.rectCount();
    }
    const double firings = double(std::max<qint64>(state.iterations(), 1));
    state.counters["changedShare"] = double(area) / firings / (1920.0 * 1080.0);
    state.counters["rects"] = double(rects) / firings;
}

// The damage alone: what the view works out at every firing before anything is painted.
void damageOnly(benchmark::State& state) {
    Scene scene(static_cast<Animal>(state.range(0)));
    const Instant start = scene.clock->now();
    scene.show(start);
    const ScreenOverlayFrame before = scene.view->frame();
    scene.show(start + 0.033);
    const ScreenOverlayFrame after = scene.view->frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view->changedRegion(before, after));
}

void reportRegion(benchmark::State& state, const QRegion& region) {
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    state.counters["changedShare"] = double(area) / (1920.0 * 1080.0);
    state.counters["rects"] = double(region.rectCount());
}

} // namespace

// Qt fills and scales large images on its own worker threads, so wall time is the measure.
BENCHMARK(wholeFrame)
    ->ArgName("animal")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(cutPanelFiring)
    ->ArgName("animal")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(damageOnly)->ArgName("animal")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(changedRegion)
    ->ArgName("animal")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The views need the application object, made before any benchmark runs and gone only after
// the last scene is.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
