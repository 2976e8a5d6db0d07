// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "engine/calculus/derivative.h"
#include "engine/calculus/equation.h"
#include "engine/calculus/integral.h"
#include "engine/core/evaluator.h"
#include "engine/core/state.h"

namespace drovane {
namespace {

// Target: under 5 ms.
void BM_FindRootsCubic(benchmark::State& state) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(FindRoots("x^3-3*x", true, true, -10, 10, false, true, 100));
}
BENCHMARK(BM_FindRootsCubic)->Unit(benchmark::kMillisecond);

// Target: under 5 ms.
void BM_EqnFixedPointOfCos(benchmark::State& state) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(EvalToText("Eqn(x=Cos(x))", false));
}
BENCHMARK(BM_EqnFixedPointOfCos)->Unit(benchmark::kMillisecond);

// The tools window's default formula. Target: under 200 µs.
void BM_DifferentiateToolsDefault(benchmark::State& state) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(Differentiate("Cos(x+Ln(x)*Sin(x))"));
}
BENCHMARK(BM_DifferentiateToolsDefault)->Unit(benchmark::kMicrosecond);

// Target: under 50 ms.
void BM_IntegrateSquare99999(benchmark::State& state) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(Integrate("x^2", 99999, 1, 2));
}
BENCHMARK(BM_IntegrateSquare99999)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace drovane
