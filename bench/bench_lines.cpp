// SPDX-License-Identifier: GPL-3.0-or-later
// Many short expressions one after another, as a script or a pipe feeds drovane-calc: the text path of
// every line (normalising, tokens, postfix, evaluation, display form) and the front end around it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/cli.h"
#include "engine/commands/calculate.h"
#include "engine/core/evaluator.h"
#include "engine/session/engine_state.h"

namespace {

using namespace drovane;

// The lines of bench/peers.sh's "many" row: arithmetic, a power, a square root.
std::vector<std::string> MixedLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    char buffer[96];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(buffer, sizeof buffer, "(%d+%d)*%d/%d-%d^2+Sqrt(%d)", i, i % 97, i % 13 + 1, i % 7 + 1, i % 11,
                      i);
        lines.emplace_back(buffer);
    }
    return lines;
}

// A thousand of those lines, one per iteration and round again, through `eval`.
template <class Eval> void EachLine(benchmark::State& state, Eval eval) {
    ResetEngineState();
    const std::vector<std::string> lines = MixedLines(1000);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eval(lines[i]));
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EvalToTextLines(benchmark::State& state) {
    EachLine(state, [](const std::string& line) { return EvalToText(line, false); });
}
BENCHMARK(BM_EvalToTextLines);

// What the window's Enter and the terminal do per line: evaluation, display form, `ans`.
void BM_CalculateLines(benchmark::State& state) {
    EachLine(state, [](const std::string& line) { return Calculate(line, false); });
}
BENCHMARK(BM_CalculateLines);

// The whole front end over 10,000 lines on standard input, without the process start and the files.
void BM_TerminalLines(benchmark::State& state) {
    // A private data folder: the user's own mem.txt is not read.
    char folder[] = "/tmp/drovane-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_STATE_HOME", folder, 1);
    std::string input;
    for (const std::string& line : MixedLines(10000)) input += line + '\n';
    for (auto _ : state) {
        ResetEngineState();
        std::istringstream in(input);
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        benchmark::DoNotOptimize(cli::Run({"--no-save", "--no-ask"}, io));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    rmdir(folder);
}
BENCHMARK(BM_TerminalLines)->Unit(benchmark::kMillisecond);

} // namespace
