// SPDX-License-Identifier: GPL-3.0-or-later
// How long hostile input takes to end in its result or error, and the slowest of the window texts cut
// short or missing a character (what a user meets while typing): over all of them, and over those the
// live preview evaluates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"
#include "engine/store/memory.h"
#include "engine/store/user_functions.h"

namespace {

using namespace drovane;

// Times deep nesting, a very long line, definitions that lead back to themselves, and damaged
// texts, each until a value or an engine error comes back. The fixed inputs are built before the
// timed loop and share one state reset; the damaged texts get a reset each and are also timed one
// by one, since the library's own figure covers a whole pass over them.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Both endings hand the optimiser a value to keep, so neither path can be dropped. Only
// EngineError counts as an ending; an exception of another type would leave the benchmark.
void Outcome(const std::string& text) {
    try {
        benchmark::DoNotOptimize(EvalToText(text, true));
    } catch (const EngineError& e) {
        benchmark::DoNotOptimize(e.kind());
    }
}

void RunText(benchmark::State& state, const std::string& text) {
    ResetEngineState();
    for (auto _ : state) Outcome(text);
}

void BM_Brackets100000Closed(benchmark::State& s) {
    RunText(s, Repeat("(", 100000) + "7" + Repeat(")", 100000));
}
void BM_Brackets100000Unclosed(benchmark::State& s) {
    RunText(s, Repeat("(", 100000) + "7");
}
void BM_Sqrt10000Deep(benchmark::State& s) {
    RunText(s, Repeat("Sqrt(", 10000) + "1" + Repeat(")", 10000));
}
void BM_Sqrt10000DeepUnclosed(benchmark::State& s) {
    RunText(s, Repeat("Sqrt(", 10000) + "1");
}
void BM_OneMegabyteSum(benchmark::State& s) {
    // 1 + 2*524,287 = 1,048,575 characters, one short of a mebibyte; the terms add up to 524,288.
    RunText(s, "1" + Repeat("+1", (1 << 19) - 1));
}

// F(1) asks for F(1) again with the same argument, so no base case is ever reached.
void BM_UserFunctionRecursion(benchmark::State& state) {
    ResetEngineState();
    UserFunctions().Define("F(x)=F(x)");
    for (auto _ : state) Outcome("F(1)");
}

// The cycle takes two steps: G(1) needs H(1), which needs G(1). Neither definition names itself,
// so looking at one alone does not show it.
void BM_MutualRecursion(benchmark::State& state) {
    ResetEngineState();
    UserFunctions().Define("G(x)=H(x)+1");
    UserFunctions().Define("H(x)=G(x)-1");
    for (auto _ : state) Outcome("G(1)");
}

// The same kind of cycle through stored variables: a*2 needs b+1, which needs a+1.
void BM_SelfReferencingMemory(benchmark::State& state) {
    ResetEngineState();
    Memory().Set("a", "b+1");
    Memory().Set("b", "a+1");
    for (auto _ : state) Outcome("a*2");
}

// A line of n characters gives n+1 beginnings, from empty to whole, and n texts with one character
// left out. "a+π" gives "", "a", "a+", "a+π", then "+π", "aπ", "a+"; duplicates stay in.
std::vector<std::string> Variants() {
    std::ifstream in(DROVANE_HARDENING_TEXTS);
    std::vector<std::string> variants;
    for (std::string text; std::getline(in, text);) {
        if (text.starts_with("#")) continue;
        std::vector<std::size_t> starts;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so cuts fall only between
        // characters: "a+π" has four bytes but starts at 0, 1 and 2.
        for (std::size_t i = 0; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
        // The end counts as a boundary too: it yields the uncut text and closes the last character
        // for the loop that leaves one out.
        starts.push_back(text.size());
        for (std::size_t k = 0; k < starts.size(); ++k) variants.push_back(text.substr(0, starts[k]));
        for (std::size_t k = 0; k + 1 < starts.size(); ++k)
            variants.push_back(text.substr(0, starts[k]) + text.substr(starts[k + 1]));
    }
    return variants;
}

// One iteration evaluates every variant; the counters give the slowest one and the mean.
void BM_WindowTextVariants(benchmark::State& state) {
    const std::vector<std::string> variants = Variants();
    double slowest = 0, total = 0, slowestPlain = 0;
    std::size_t slowestIndex = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            // The reset and the two variables come before the clock is read, so they count in the
            // library's time per iteration but not in the counters.
            ResetEngineState();
            AskForMissingVariables() = false;
            Memory().Set("a", "1,3,4");
            Memory().Set("b", "2");
            const auto start = std::chrono::steady_clock::now();
            Outcome(variants[i]);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += seconds;
            // The live preview evaluates only texts without an aggregate form.
            if (IsPlainExpression(variants[i])) slowestPlain = std::max(slowestPlain, seconds);
            if (seconds > slowest) {
                slowest = seconds;
                slowestIndex = i;
            }
        }
    }
    state.counters["variants"] = static_cast<double>(variants.size());
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["preview_slowest_ms"] = slowestPlain * 1000;
    state.counters["mean_us"] = total / static_cast<double>(variants.size() * state.iterations()) * 1e6;
    state.SetLabel("slowest: " + variants[slowestIndex]);
}

BENCHMARK(BM_Brackets100000Closed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brackets100000Unclosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqrt10000Deep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqrt10000DeepUnclosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMegabyteSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserFunctionRecursion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MutualRecursion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfReferencingMemory)->Unit(benchmark::kMillisecond);
// With the count fixed, the library does not choose one itself; the slowest figures are the
// maximum over three passes.
BENCHMARK(BM_WindowTextVariants)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
