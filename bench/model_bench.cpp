#include "assets/pack/BuiltinCats.h"
#include "model/Clock.h"
#include "model/DozelModel.h"

#include <QTemporaryDir>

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
