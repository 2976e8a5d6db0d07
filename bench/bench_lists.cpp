// SPDX-License-Identifier: GPL-3.0-or-later
// Long lists, made by Range and typed as one line: what a list of N numbers costs from its text to its
// sum or its shown form. bench/lists.sh measures the same with the peak memory of drovane-calc.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/commands/calculate.h"
#include "engine/core/evaluator.h"
#include "engine/session/engine_state.h"

namespace {

using namespace drovane;

std::string TypedList(int64_t n) {
    std::string text;
    for (int64_t k = 1; k <= n; ++k) (text += std::to_string(k)) += ',';
    text.pop_back();
    return text;
}

// Sum(Range(1,N)): the list is made and summed, never shown.
void BM_SumOfRange(benchmark::State& state) {
    ResetEngineState();
    const std::string line = "Sum(Range(1," + std::to_string(state.range(0)) + "))";
    for (auto _ : state) benchmark::DoNotOptimize(EvalToText(line, false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SumOfRange)->RangeMultiplier(10)->Range(10'000, 10'000'000)->Unit(benchmark::kMillisecond);

// A typed line of N numbers committed with "Tính": evaluated, shown and kept in ans.
void BM_TypedList(benchmark::State& state) {
    ResetEngineState();
    const std::string line = TypedList(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Calculate(line, false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_TypedList)->RangeMultiplier(10)->Range(10'000, 10'000'000)->Unit(benchmark::kMillisecond);

// The same line summed: the typed list read as numbers without being shown.
void BM_SumOfTypedList(benchmark::State& state) {
    ResetEngineState();
    const std::string line = "Sum(" + TypedList(state.range(0)) + ")";
    for (auto _ : state) benchmark::DoNotOptimize(EvalToText(line, false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SumOfTypedList)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
