// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/state.h"
#include "engine/store/memory.h"

// The variable store as it grows: loading a mem.txt of n records, merging a save over one, and looking a
// name up among n.
namespace {

using namespace drovane;

std::string Name(int64_t i) {
    return "v" + std::to_string(i);
}

void BM_LoadMemoryFile(benchmark::State& state) {
    const int64_t n = state.range(0);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "drovane_bench_mem.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (int64_t i = 0; i < n; ++i) out << Name(i) << "= " << i << ".50000000000000E+0000\r\n";
    }
    for (auto _ : state) {
        VariableStore memory;
        memory.LoadFromFile(file.string());
        benchmark::DoNotOptimize(memory.count());
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadMemoryFile)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

// A save's merge: the text of a mem.txt of n records with this run's few changes applied.
void BM_MergeOverMemoryFile(benchmark::State& state) {
    const int64_t n = state.range(0);
    std::string text;
    for (int64_t i = 0; i < n; ++i) text += Name(i) + "=" + std::to_string(i) + ".50000000000000E+0000\r\n";
    VariableStore memory;
    memory.Set("ans", "2.00000000000000E+0000");
    memory.Set(Name(n / 2), "7");
    for (auto _ : state) benchmark::DoNotOptimize(memory.MergedOver(text));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MergeOverMemoryFile)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

void BM_LookUpInAStore(benchmark::State& state) {
    const int64_t n = state.range(0);
    VariableStore memory;
    for (int64_t i = 0; i < n; ++i) memory.Set(Name(i), "1");
    const std::string last = Name(n - 1), absent = "absent";
    std::string value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(memory.Get(last, value));
        benchmark::DoNotOptimize(memory.Get(absent, value));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LookUpInAStore)->Arg(1000)->Arg(100000);

} // namespace
