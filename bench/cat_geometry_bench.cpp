/*
 * Times a point test and a silhouette build, each against one pose sampled before its loop, so the
 * cost of sampling stays out of both figures.
 */
#include "core/cat/CatGeometry.h"

#include <array>
#include <benchmark/benchmark.h>

// The point test runs once per pointer sample while a break is shown, with a fresh pose.
static void BM_CatGeometryContains(benchmark::State& state) {
    const CatPose pose =
        CatPose::sample(12.5, std::nullopt, 0.7, std::nullopt, std::nullopt, false);
    const std::array<QPointF, 4> points{QPointF(490, 190), QPointF(175, 214), QPointF(5, 5),
                                        QPointF(216, 268)};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CatGeometry::contains(points[next], pose));
        // Wraps from 3 back to 0, so the reported time is an average over the four points, not the
        // cost of one.
        next = (next + 1) % points.size();
    }
}
BENCHMARK(BM_CatGeometryContains);

static void BM_CatGeometrySilhouette(benchmark::State& state) {
    const CatPose pose =
        CatPose::sample(12.5, std::nullopt, std::nullopt, 0.4, std::nullopt, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(CatGeometry::silhouette(pose));
}
BENCHMARK(BM_CatGeometrySilhouette);
