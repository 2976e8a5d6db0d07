// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/plot/picture.h"
#include "engine/plot/plot.h"
#include "engine/plot/raster.h"
#include "engine/script/script.h"
#include "engine/session/engine_state.h"

namespace {

using namespace drovane;

// Times drawing curves into a raster in memory, running a script loop, and turning a drawn picture
// into a file format, with and without writing it to disk. The plot benchmarks redraw one surface
// in every iteration; the encoding and saving ones draw once before their loop, so their figures
// hold no plotting. Script output goes to this class, which drops it, so showing or storing lines
// adds no cost.
class NoOutput : public ScriptOutput {
public:
    void AddLine(const std::string&) override {}
    void Clear() override {}
};

// Shared with the encoding and saving benchmarks, so they work on the same curves that the first
// plot benchmark draws.
PlotRequest ThreeCurves() {
    PlotRequest r;
    r.formulas = "Sin(x); Cos(x); x";
    return r;
}

void BM_PlotThreeCurves(benchmark::State& state) {
    ResetEngineState();
    RasterSurface surface(700, 560);
    const PlotRequest r = ThreeCurves();
    for (auto _ : state) {
        PlotGraph(surface, r);
        // Reading the middle pixel of the 700 by 560 surface gives the drawing a visible use.
        benchmark::DoNotOptimize(surface.Pixel(350, 280));
    }
}
BENCHMARK(BM_PlotThreeCurves)->Unit(benchmark::kMillisecond);

// Poles, a domain edge and a steep line: the steps between samples refined up to the edges.
void BM_PlotBreakingCurves(benchmark::State& state) {
    ResetEngineState();
    RasterSurface surface(700, 560);
    PlotRequest r;
    r.formulas = "Tan(x); 1/x; Ln(x); 25*x";
    for (auto _ : state) {
        PlotGraph(surface, r);
        benchmark::DoNotOptimize(surface.Pixel(350, 280));
    }
}
BENCHMARK(BM_PlotBreakingCurves)->Unit(benchmark::kMillisecond);

// The script sets s to 0 itself, so each run adds up to 50,005,000 afresh although the engine is
// reset only once.
void BM_ScriptLoop10000(benchmark::State& state) {
    ResetEngineState();
    AskForMissingVariables() = false;
    NoOutput out;
    for (auto _ : state) {
        RunScriptText("s=0\nFOR:k:1:10000\ns=s+k\nENDFOR", out);
    }
}
BENCHMARK(BM_ScriptLoop10000)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state, PictureFormat format) {
    ResetEngineState();
    RasterSurface surface(700, 560);
    PlotGraph(surface, ThreeCurves());
    for (auto _ : state) benchmark::DoNotOptimize(EncodePicture(surface.View(), format));
}
BENCHMARK_CAPTURE(BM_Encode, Jpeg, PictureFormat::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, Png, PictureFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, Bmp, PictureFormat::Bmp)->Unit(benchmark::kMillisecond);

// Encoding plus the atomic write (temporary file, sync, rename) that the window's save does.
void BM_Save(benchmark::State& state, PictureFormat format, const char* name) {
    ResetEngineState();
    RasterSurface surface(700, 560);
    PlotGraph(surface, ThreeCurves());
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // Every iteration saves to the same path, so from the second one on a successful save replaces
    // an existing file.
    for (auto _ : state) benchmark::DoNotOptimize(SavePicture(surface.View(), path, format));
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_Save, Jpeg, PictureFormat::Jpeg, "drovane-bench.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, Png, PictureFormat::Png, "drovane-bench.png")->Unit(benchmark::kMillisecond);

} // namespace
