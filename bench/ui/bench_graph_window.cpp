// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window's redraw: the whole of "Vẽ" (limits read, picture made, three curves sampled and drawn),
// at the size the window opens with and while its size changes as under a dragging mouse.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdlib>

#include "engine/core/state.h"
#include "ui/common/tool_windows.h"
#include "ui/graph/graph_window.h"

namespace {

drovane::ui::GraphWindow* Window(int areaWidth, int areaHeight) {
    static drovane::ui::GraphWindow* w = [] {
        drovane::ui::CreateToolWindows();
        drovane::ui::ShowToolWindow(drovane::ui::ToolWindow::Graph);
        return drovane::ui::TheGraphWindow();
    }();
    w->resize(w->width() + areaWidth - w->area_->width(), w->height() + areaHeight - w->area_->height());
    QApplication::processEvents();
    return w;
}

void BM_GraphRedraw(benchmark::State& state) {
    auto* w = Window(700, 560);
    w->formulaEdit_->setText("Sin(x); Cos(x); x");
    for (auto _ : state) {
        w->Draw();
        benchmark::DoNotOptimize(w->picture().constBits());
    }
    state.SetLabel(std::to_string(w->picture().width()) + "x" + std::to_string(w->picture().height()));
}
BENCHMARK(BM_GraphRedraw)->Unit(benchmark::kMillisecond);

void BM_GraphResizeRedraw(benchmark::State& state) {
    auto* w = Window(700, 560);
    w->formulaEdit_->setText("Sin(x); Cos(x); x");
    w->Draw();
    int step = 0;
    for (auto _ : state) {
        // One mouse move of a resize drag: the area grows or shrinks by a few pixels and is redrawn.
        const int d = (step++ % 20) * 4;
        w->resize(w->width() + 700 + d - w->area_->width(), w->height() + 560 + d - w->area_->height());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GraphResizeRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    drovane::ui::DestroyToolWindows();
    return 0;
}
