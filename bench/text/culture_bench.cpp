#include <benchmark/benchmark.h>

#include "engine/text/culture.h"

namespace rodovia {
namespace {

// The money label formats a few amounts every frame.
void BM_CurrencyFormat(benchmark::State& state) {
    const Culture culture = Culture::named("pt_BR");
    for (auto _ : state) benchmark::DoNotOptimize(culture.currency(1234567.0));
}
BENCHMARK(BM_CurrencyFormat);

// The speedometer label, every frame.
void BM_NumberFormat(benchmark::State& state) {
    const Culture culture = Culture::named("pt_BR");
    for (auto _ : state) benchmark::DoNotOptimize(culture.number(80.5f));
}
BENCHMARK(BM_NumberFormat);

// A screen that looks its culture up each frame instead of keeping it.
void BM_NamedLookup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Culture::named("pt_BR"));
}
BENCHMARK(BM_NamedLookup);

}  // namespace
}  // namespace rodovia
