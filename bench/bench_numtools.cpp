// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <numbers>
#include <random>

#include "engine/calculus/linear_system.h"
#include "engine/numtools/factorial.h"
#include "engine/numtools/fraction.h"

namespace {

using namespace drovane;

// Times exact factorials, the search for a fraction and the solving of a linear system, calling
// each directly instead of through an expression's text. The inputs are constants or come from a
// generator with a fixed seed, so repeated runs of one build work on the same numbers.
void BM_ExactFactorial(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ExactFactorial(n));
}
BENCHMARK(BM_ExactFactorial)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

// π has no fitting denominator: the whole search runs before the decimal form is written.
void BM_ToFractionPi(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ToFraction(std::numbers::pi_v<long double>));
}
BENCHMARK(BM_ToFractionPi)->Unit(benchmark::kMillisecond);

void BM_SolveLinearSystem(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(60);
    std::uniform_real_distribution<double> value(-100, 100);
    // Rows and columns are filled from index 1; n = 60 gives 60 rows of 61 values, 3,660 in all.
    Matrix original = NewMatrix(n, n + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n + 1; ++j) original[i][j] = value(random);
    for (auto _ : state) {
        // Matrix, sizes and flag are set anew for each solve, so nothing the solver changes in
        // them reaches the next iteration. The copy is part of the measured time.
        Matrix a = original;
        int m = n, k = 0;
        bool consistent = true;
        Matrix x;
        SolveLinearSystem(a, m, n, k, consistent, x);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_SolveLinearSystem)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
