#include "core/cat/PettingTracker.h"

#include <benchmark/benchmark.h>
#include <cmath>

// A pointer stroking back and forth at 30 samples a second, as the overlay feeds it.
static void BM_PettingTrackerSample(benchmark::State& state) {
    PettingTracker tracker;
    double at = 0;
    for (auto _ : state) {
        at += 1.0 / 30;
        const double x = 300 + 20 * std::sin(at * 6);
        benchmark::DoNotOptimize(tracker.sample(x, 160, true, at));
    }
}
BENCHMARK(BM_PettingTrackerSample);
