// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/history.h"

// A start with a history file of n entries: only the kept newest are read, so the cost stops growing at
// the kept number.
namespace {

using namespace drovane;

void BM_LoadHistory(benchmark::State& state) {
    const int64_t n = state.range(0);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "drovane_bench_history";
    {
        std::ofstream out(file, std::ios::binary);
        for (int64_t i = 0; i < n; ++i)
            out << HistoryLine({"(" + std::to_string(i) + "+1)*3", std::to_string((i + 1) * 3), false}) << '\n';
    }
    for (auto _ : state) {
        CalcHistory history;
        history.Load(file.string());
        benchmark::DoNotOptimize(history.entries().size());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadHistory)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMicrosecond);

} // namespace
