// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "engine/calculus/derivative.h"
#include "engine/calculus/equation.h"
#include "engine/calculus/integral.h"
#include "engine/core/evaluator.h"
#include "engine/session/engine_state.h"

namespace drovane {
namespace {

// Target: under 5 ms.
void BM_FindRootsCubic(benchmark::State& state) {
    ResetEngineState();
    // The cubic has three roots, 0 and about ±1.732, all between -10 and 10.
    for (auto _ : state) benchmark::DoNotOptimize(FindRoots("x^3-3*x", true, true, -10, 10, false, true, 100));
}
BENCHMARK(BM_FindRootsCubic)->Unit(benchmark::kMillisecond);

// The grid of `roots x^5-5*x^3+4*x --from -3 --to 3 --n N` over four decades: linear in N (the fitted
// complexity), and within 3x of bench/native/native_roots at N = 10^5 and 10^7 as whole processes.
void BM_FindRootsOnTheGrid(benchmark::State& state) {
    ResetEngineState();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FindRoots("x^5-5*x^3+4*x", true, true, -3, 3, false, true, n));
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FindRootsOnTheGrid)
    ->RangeMultiplier(10)
    ->Range(10000, 10000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Target: under 5 ms.
void BM_EqnFixedPointOfCos(benchmark::State& state) {
    ResetEngineState();
    // In radians the only real x equal to its cosine is about 0.739.
    for (auto _ : state) benchmark::DoNotOptimize(EvalToText("Eqn(x=Cos(x))", false));
}
BENCHMARK(BM_EqnFixedPointOfCos)->Unit(benchmark::kMillisecond);

// The tools window's default formula. Target: under 200 µs.
void BM_DifferentiateToolsDefault(benchmark::State& state) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(Differentiate("Cos(x+Ln(x)*Sin(x))"));
}
BENCHMARK(BM_DifferentiateToolsDefault)->Unit(benchmark::kMicrosecond);

// A flat sum of 10,000 unlike terms, x^k/k (once quadratic: 700 terms took 25 ms, 1,000 hit the nesting limit).
// Target: under 100 ms, linear in the terms.
void BM_DifferentiateFlatSum(benchmark::State& state) {
    ResetEngineState();
    std::string sum = "x";
    for (int k = 2; k <= state.range(0); ++k) sum += "+x^" + std::to_string(k) + "/" + std::to_string(k);
    for (auto _ : state) benchmark::DoNotOptimize(Differentiate(sum));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DifferentiateFlatSum)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

// A product of 1,000 unlike factors (1+x/k): the product rule half by half. Target: under 100 ms.
void BM_DifferentiateProduct(benchmark::State& state) {
    ResetEngineState();
    std::string product = "(1+x)";
    for (int k = 2; k <= 1000; ++k) product += "*(1+x/" + std::to_string(k) + ")";
    for (auto _ : state) benchmark::DoNotOptimize(Differentiate(product));
}
BENCHMARK(BM_DifferentiateProduct)->Unit(benchmark::kMillisecond);

// Target: under 50 ms.
void BM_IntegrateSquare99999(benchmark::State& state) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(Integrate("x^2", 99999, 1, 2));
}
BENCHMARK(BM_IntegrateSquare99999)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace drovane
