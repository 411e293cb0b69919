/*
 * Times one call for the purr's WAV data per iteration.
 */
#include "core/cat/PurrAudio.h"

#include <benchmark/benchmark.h>

static void BM_PurrAudioWavData(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PurrAudio::wavData());
}
BENCHMARK(BM_PurrAudioWavData);
