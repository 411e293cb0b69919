#include "core/session/SessionMachine.h"

#include <benchmark/benchmark.h>

// The model ticks the machine every 0.2 s and reads the remaining time for every countdown it
// draws; both must stay trivially cheap.
static void sessionTick(benchmark::State& state) {
    SessionMachine machine({1500, 300, true, false, true});
    machine.start(0);
    Instant now = 0;
    for (auto _ : state) {
        now += 0.2;
        machine.tick(now);
        benchmark::DoNotOptimize(machine);
    }
}
BENCHMARK(sessionTick);

static void sessionRemaining(benchmark::State& state) {
    SessionMachine machine({1500, 300, false, false, true});
    machine.start(0);
    Instant now = 0;
    for (auto _ : state) {
        now += 0.01;
        benchmark::DoNotOptimize(machine.remaining(now));
    }
}
BENCHMARK(sessionRemaining);
