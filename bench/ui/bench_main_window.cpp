// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two speed promises: a keystroke's live evaluation with its widget update, and
// start-up to a shown window. Run with QT_QPA_PLATFORM=offscreen (set here unless already chosen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <cstdlib>
#include <filesystem>

#include "app/lifecycle.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"
#include "ui/common/tool_windows.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"

namespace {

using drovane::ui::MainWindow;

// One keystroke and its undoing: two live evaluations, each with the preview and status bar update.
void BM_LiveKeystroke(benchmark::State& state) {
    const QString example = MainWindow::Examples()[static_cast<int>(state.range(0))];
    state.SetLabel(example.left(40).toStdString());
    drovane::ResetEngineState();
    drovane::Memory().Reset();
    MainWindow window(false);
    window.show();
    window.inputList_->setEditText(example);
    window.Compute(); // assignments in the example exist from here on, as they would for a user
    window.inputList_->setEditText(example);
    window.inputList_->lineEdit()->end(false);
    auto key = [&](int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(window.inputList_, &press);
        QApplication::sendEvent(window.inputList_, &release);
    };
    for (auto _ : state) {
        key(Qt::Key_Space, QStringLiteral(" "));
        key(Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(2 * state.iterations());
    // Seconds per keystroke: the figure the two-millisecond budget is about.
    state.counters["per_key"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LiveExamples(benchmark::internal::Benchmark* b) {
    const QStringList& examples = MainWindow::Examples();
    for (int i = 0; i < examples.size(); ++i)
        if (drovane::IsPlainExpression(examples[i].toStdString())) b->Arg(i);
}
BENCHMARK(BM_LiveKeystroke)->Apply(LiveExamples)->Unit(benchmark::kMicrosecond);

// Engine start-up from the files of a working folder, every window made, the main window shown.
void BM_StartUpToShownWindow(benchmark::State& state) {
    for (auto _ : state) {
        drovane::ResetEngineState();
        drovane::app::EngineStartUp();
        MainWindow* window = MainWindow::CreateFirst();
        drovane::ui::CreateToolWindows();
        drovane::ui::CreateHelpWindow();
        window->show();
        while (!window->windowHandle() || !window->windowHandle()->isExposed()) QApplication::processEvents();
        state.PauseTiming();
        drovane::ui::DestroyToolWindows();
        drovane::ui::DestroyHelpWindow();
        MainWindow::DestroyAll();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // the platform's chatter
    // A working folder of its own, with a memory file of a user who has used the program a while.
    const auto dir = std::filesystem::temp_directory_path() / "drovane-bench-window";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    drovane::Memory().Reset();
    for (int i = 0; i < 30; ++i) drovane::Memory().Set("v" + std::to_string(i), std::to_string(i * 1.5));
    if (!drovane::Memory().SaveToFile("mem.txt").ok()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
    return 0;
}
