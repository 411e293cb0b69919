// How long the on-device cutout takes on photos of the sizes users import.
#include "../tests/assets/SyntheticPhoto.h"
#include "assets/io/ImageCodec.h"
#include "assets/photo/BackgroundRemoval.h"

#include <benchmark/benchmark.h>

namespace {

AnimalPhoto photoOfSize(int width, int height) {
    return *AnimalPhoto::decode(
        *ImageCodec::encodePng(SyntheticPhoto::animalOnGrass(width, height)));
}

void cutout(benchmark::State& state) {
    const AnimalPhoto photo = photoOfSize(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto result = BackgroundRemoval::remove(photo);
        if (!result) {
            state.SkipWithError("the cutout failed");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}

} // namespace

BENCHMARK(cutout)->Args({512, 512})->Args({1024, 768})->Unit(benchmark::kMillisecond);
