// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/session/engine_state.h"

namespace {

using namespace drovane;

void BM_NumberTextRoundTrip(benchmark::State& state) {
    Extended x = 1.0L / 3;
    for (auto _ : state) {
        const std::string text = FormatNumber(false, x);
        x = ParseNumber(text) + 0.001L;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_NumberTextRoundTrip);

// Values of every size a loop meets: a fixed pseudo-random set, so runs compare.
// lowest..highest: the decimal exponents drawn.
std::vector<Extended> MixedValues(int lowest, int highest) {
    std::vector<Extended> values(4096);
    uint64_t seed = 12345;
    for (Extended& v : values) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int exponent = static_cast<int>((seed >> 33) % static_cast<uint64_t>(highest - lowest + 1)) + lowest;
        v = static_cast<Extended>(seed >> 11) / 9007199254740992.0L * std::pow(10.0L, exponent);
        if (seed & 1) v = -v;
    }
    return values;
}

// The 15-digit rounding every loop step pays, alone; the text round trip it stands for beside it.
void BM_RoundToInternalForm(benchmark::State& state) {
    const std::vector<Extended> values =
        MixedValues(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundToInternalForm(values[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
// What loops mostly meet (1e-6 .. 1e12), and values of every size up to 1e±40.
BENCHMARK(BM_RoundToInternalForm)->Args({-6, 12})->Args({-40, 40});

// The same values just computed, as in a compiled run: the rounding reads a value the FPU has only stored.
void BM_RoundToInternalFormOfAResult(benchmark::State& state) {
    const std::vector<Extended> values = MixedValues(-6, 12);
    std::size_t i = 0;
    Extended scale = 1.0000001L;
    benchmark::DoNotOptimize(scale);
    for (auto _ : state) {
        const Extended x = values[i] * scale;
        benchmark::DoNotOptimize(RoundToInternalForm(x));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundToInternalFormOfAResult);

void BM_RoundThroughText(benchmark::State& state) {
    const std::vector<Extended> values = MixedValues(-6, 12);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseNumber(FormatNumber(false, values[i])));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundThroughText);

void BM_EvalToText(benchmark::State& state, const char* text) {
    ResetEngineState();
    for (auto _ : state) benchmark::DoNotOptimize(EvalToText(text, false));
}
BENCHMARK_CAPTURE(BM_EvalToText, short, "1+2*3");
// 60 characters
BENCHMARK_CAPTURE(BM_EvalToText, sixty, "(1.25+3.5*2^3)/(4-1.5)+7.125*(2.5-0.75)^2-18/(3+1.5)+0.5*9%");

// x from -3 to 3 in steps of 0.001 and round again, one sample per iteration, as a plot or a tool's loop.
template <class Sample> void SweepX(benchmark::State& state, Sample sample) {
    Extended x = -3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample(x));
        x += 0.001L;
        if (x > 3) x = -3;
    }
}

void BM_EvalCompiled(benchmark::State& state, const char* text) {
    ResetEngineState();
    const CompiledExpression c = CompileExpression(text, false, "x");
    SweepX(state, [&](Extended x) { return EvalCompiled(c, "x", x); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_EvalCompiled, cubic, "x^3-3*x+2");
BENCHMARK_CAPTURE(BM_EvalCompiled, rational, "(x+1)*(x-2)/(x^2+1)");

// The same samples through a sampler, as the loops of the calculus tools and the plot take them.
void BM_CompiledSampler(benchmark::State& state, const char* text) {
    ResetEngineState();
    const CompiledExpression c = CompileExpression(text, false, "x");
    CompiledSampler sampler(c, "x");
    SweepX(state, [&](Extended x) { return sampler.At(x); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_CompiledSampler, square, "x^2");
BENCHMARK_CAPTURE(BM_CompiledSampler, cubic, "x^3-3*x+2");
BENCHMARK_CAPTURE(BM_CompiledSampler, quintic, "x^5-5*x^3+4*x");

// The same samples a block at a time, as the integral and the root finder's grid take them: each step
// of the program over the whole block.
void BM_CompiledSamplerBlock(benchmark::State& state, const char* text) {
    ResetEngineState();
    const CompiledExpression c = CompileExpression(text, false, "x");
    CompiledSampler sampler(c, "x");
    std::vector<Extended> xs(static_cast<std::size_t>(sampler.Ahead())), values(xs.size());
    for (std::size_t j = 0; j < xs.size(); ++j) xs[j] = -3 + 0.001L * static_cast<Extended>(j);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler.TryAtEach(xs.data(), static_cast<int>(xs.size()), values.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK_CAPTURE(BM_CompiledSamplerBlock, square, "x^2");
BENCHMARK_CAPTURE(BM_CompiledSamplerBlock, cubic, "x^3-3*x+2");
BENCHMARK_CAPTURE(BM_CompiledSamplerBlock, quintic, "x^5-5*x^3+4*x");

// The text evaluator on the same program, for comparison with the compiled path.
void BM_EvalCompiledText(benchmark::State& state, const char* text) {
    ResetEngineState();
    const CompiledExpression c = CompileExpression(text, false, "x");
    SweepX(state, [&](Extended x) { return EvalCompiledText(c, "x", x); });
}
BENCHMARK_CAPTURE(BM_EvalCompiledText, cubic, "x^3-3*x+2");

} // namespace

namespace {
// Results below 1e-13 or above 1e+41 leave the exact fast conversion; this shows what that costs.
void BM_EvalCompiledTinyValues(benchmark::State& state) {
    drovane::ResetEngineState();
    const drovane::CompiledExpression c = drovane::CompileExpression("x*1E-20+x", false, "x");
    drovane::Extended x = 1e-10L;
    for (auto _ : state) benchmark::DoNotOptimize(drovane::EvalCompiled(c, "x", x));
}
BENCHMARK(BM_EvalCompiledTinyValues);
} // namespace
