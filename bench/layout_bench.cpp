/*
 * Times the layout, placement, photo and animation calculations one by one, without a window or
 * any painting. Benchmarks of a constructor build the object inside the loop, while those of a
 * point test build it once beforehand. The ones that depend on time advance their own clock by a
 * thirtieth of a second per iteration, so successive iterations compute successive frames.
 */
#include "core/animation/AnimationTimeline.h"
#include "core/overlay/OverlayLayout.h"
#include "core/overlay/OverlayPresentation.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "core/photo/PhotoGeometry.h"
#include "core/photo/ScreenPhotoPlacement.h"

#include <benchmark/benchmark.h>

// The overlay computes these for every frame it draws and every pointer sample (30 a second);
// they must stay far below a frame's budget.

namespace {

const QRectF display(0, 0, 1440, 875);

void compactLayout(benchmark::State& state) {
    for (auto _ : state) {
        // Built anew in each iteration, so the figure covers construction plus one point
        // conversion.
        const OverlayLayout layout(display);
        benchmark::DoNotOptimize(layout.artworkPoint({720, 400}));
    }
}

void compactInteractivePoint(benchmark::State& state) {
    // Kept outside the loop so that only the point test is timed.
    const OverlayLayout layout(display);
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.containsInteractivePoint({776, 336}));
}

void screenLayout(benchmark::State& state) {
    for (auto _ : state) {
        const ScreenOverlayLayout layout(display);
        benchmark::DoNotOptimize(layout.artworkPoint({720, 400}));
    }
}

void screenDismissTest(benchmark::State& state) {
    const ScreenOverlayLayout layout(display);
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.containsDismiss({1360, 40}));
}

void roamingPlacement(benchmark::State& state) {
    const ScreenOverlayLayout layout(display);
    double elapsed = 0;
    for (auto _ : state) {
        const ScreenPhotoPlacement placement(layout, PhotoEffect::roam, elapsed, false);
        benchmark::DoNotOptimize(placement.canvas);
        // The clock is never reset: 300 iterations cover about 10 seconds, a million more than
        // nine hours, so long runs are dominated by large elapsed times.
        elapsed += 1.0 / 30;
    }
}

void photoFrame(benchmark::State& state) {
    double time = 0;
    for (auto _ : state) {
        const PhotoGeometry geometry({1024, 768}, 1, time, 0.2, false, PhotoEffect::floating);
        benchmark::DoNotOptimize(geometry.pixel({300, 200}, 1024, 768));
        time += 1.0 / 30;
    }
}

void presentation(benchmark::State& state) {
    double age = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OverlayPresentation(age, 0.1, false));
        // Starts at 0 and passes one second after about 30 iterations, so the earliest ages weigh
        // little in the average.
        age += 1.0 / 30;
    }
}

void timelineSample(benchmark::State& state) {
    // Filled once before the loop, which leaves building the counts out of the measured time.
    const AnimationFrameCounts counts{{AnimationClip::entry, 6},
                                      {AnimationClip::sleep, 4},
                                      {AnimationClip::pet, 5},
                                      {AnimationClip::click, 3},
                                      {AnimationClip::leave, 6}};
    double restAge = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AnimationTimeline::sample(counts, 12, restAge, 0.2, std::nullopt, std::nullopt, false));
        restAge += 1.0 / 30;
    }
}

} // namespace

BENCHMARK(compactLayout);
BENCHMARK(compactInteractivePoint);
BENCHMARK(screenLayout);
BENCHMARK(screenDismissTest);
BENCHMARK(roamingPlacement);
BENCHMARK(photoFrame);
BENCHMARK(presentation);
BENCHMARK(timelineSample);
