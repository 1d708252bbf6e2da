/*
 * Times single integer draws from Range(0, 100), starting from a fixed seed.
 */
#include <benchmark/benchmark.h>

#include "engine/random/Random.h"

static void BM_RandomIntRange(benchmark::State& state) {
    engine::Random::Seed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Random::Range(0, 100));
}
BENCHMARK(BM_RandomIntRange);
