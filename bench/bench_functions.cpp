// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "engine/core/evaluator.h"
#include "engine/session/engine_state.h"

namespace {

using namespace drovane;

// Times fixed expressions on their whole way from text to text. Every benchmark hands its
// expression to this one function, which resets the engine once, before the loop, so later
// iterations run on whatever state the earlier ones left. Only the Fibonacci cache can be emptied
// per iteration, and that clearing counts in the time.
void Evaluate(benchmark::State& st, const char* expression, bool clearFibonacci) {
    ResetEngineState();
    for (auto _ : st) {
        if (clearFibonacci) State().fibonacciCache.clear();
        benchmark::DoNotOptimize(EvalToText(expression, false));
    }
}

void BM_SumFactorialSeries(benchmark::State& st) {
    Evaluate(st, "Sum(1/x!,[x,0,20])", false);
}
BENCHMARK(BM_SumFactorialSeries)->Unit(benchmark::kMicrosecond);

// Target: under 80 ms.
void BM_SumSine100000(benchmark::State& st) {
    Evaluate(st, "Sum(Sin(x),[x,1,100000])", false);
}
BENCHMARK(BM_SumSine100000)->Unit(benchmark::kMillisecond);

// Each run starts from an empty cache, so the thousand values are computed every time.
void BM_FibonacciRange1000(benchmark::State& st) {
    Evaluate(st, "Fib(Range(1,1000))", true);
}
BENCHMARK(BM_FibonacciRange1000)->Unit(benchmark::kMicrosecond);

// The inner sum is 55*x, so the total is 55*5050 = 277,750, from 100*10 = 1,000 products.
void BM_NestedSum(benchmark::State& st) {
    Evaluate(st, "Sum(Sum(x*y,[y,1,10]),[x,1,100])", false);
}
BENCHMARK(BM_NestedSum)->Unit(benchmark::kMillisecond);

} // namespace
