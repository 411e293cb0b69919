#include "assets/pack/BuiltinCats.h"
#include "model/Clock.h"
#include "model/DozelModel.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>

// The model ticks five times a second, and while a break is on screen the overlay asks it where
// the animal is 30 times a second: both must leave the GUI thread nearly idle.

namespace {

struct BreakOnScreen {
    explicit BreakOnScreen(BuiltinCat cat)
        : clock(std::make_shared<ManualClock>(1'000'000'000))
        , model(nullptr, false, clock, std::nullopt,
                std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))) {
        model.selectBuiltinCat(cat);
        model.callCat();
        model.setOverlayPresentedAt(clock->now());
    }

    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock;
    DozelModel model;
};

} // namespace

static void modelTick(benchmark::State& state) {
    BreakOnScreen screen(BuiltinCat::drawn);
    for (auto _ : state) {
        screen.clock->advance(0.2);
        screen.model.tick();
        benchmark::DoNotOptimize(screen.model.now());
    }
}
BENCHMARK(modelTick);

// One frame of the overlay: the pose and frame it draws, and the hit test of the pointer.
static void overlayQueryRound(benchmark::State& state, BuiltinCat cat) {
    if (cat != BuiltinCat::drawn && !BuiltinCats::pack(cat)) {
        state.SkipWithError("the built-in pack is not in this tree");
        return;
    }
    BreakOnScreen screen(cat);
    Instant at = screen.clock->now();
    for (auto _ : state) {
        at += 1.0 / 30;
        benchmark::DoNotOptimize(screen.model.catPose(at, false));
        benchmark::DoNotOptimize(screen.model.animationSample(at, false));
        benchmark::DoNotOptimize(screen.model.animalContains({300, 200}, at, false));
    }
}
BENCHMARK_CAPTURE(overlayQueryRound, drawnCat, BuiltinCat::drawn);
BENCHMARK_CAPTURE(overlayQueryRound, gingerPack, BuiltinCat::gingerPajama);

// What making the animal again costs after the model let go of it between breaks: the work done
// three seconds before a break, or at its start when the cat is called at once. The photo is one
// of full size (1024 pixels on its long side) with a cutout's soft edge, shown as imported.
static void animalMadeAgain(benchmark::State& state, bool photo) {
    if (!photo && !BuiltinCats::pack(BuiltinCat::gingerPajama)) {
        state.SkipWithError("the built-in pack is not in this tree");
        return;
    }
    QTemporaryDir folder;
    DozelModel model(nullptr, false, std::make_shared<ManualClock>(1'000'000'000), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats"))));
    if (photo) {
        QImage image(1024, 768, QImage::Format_RGBA8888);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double dx = (x - 512) / 420.0, dy = (y - 384) / 320.0;
                const int alpha = std::clamp(int((1.2 - dx * dx - dy * dy) * 600), 0, 255);
                image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, 120, alpha));
            }
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        model.importAnimalData(png);
        if (!model.displayedPhoto()) {
            state.SkipWithError("the photo did not import");
            return;
        }
    }
    for (auto _ : state) {
        model.releaseAnimal();
        model.holdAnimal();
    }
}
BENCHMARK_CAPTURE(animalMadeAgain, gingerPack, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(animalMadeAgain, photo, true)->Unit(benchmark::kMillisecond);
