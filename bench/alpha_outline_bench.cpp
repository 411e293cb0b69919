#include "core/photo/AlphaOutline.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// A 1024 by 1024 photo with a soft-edged disc in the middle, like a cut-out animal.
std::vector<std::uint8_t> discMask() {
    constexpr int side = 1024;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double distance = std::hypot(x - 512.0, y - 512.0);
            const double coverage = std::clamp(400.0 - distance, 0.0, 1.0);
            alpha[static_cast<std::size_t>(y) * side + x] =
                static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    return alpha;
}

// The cost per pixel must not depend on the radius: compare the two runs.
void outlineOfLargestPhoto(benchmark::State& state) {
    const auto alpha = discMask();
    const int radius = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto outline = AlphaOutline::make(alpha, 1024, 1024, radius);
        benchmark::DoNotOptimize(outline);
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}

} // namespace

BENCHMARK(outlineOfLargestPhoto)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);
