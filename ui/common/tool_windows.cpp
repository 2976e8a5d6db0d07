#include "ui/common/tool_windows.h"

#include <QWidget>

#include "ui/congcu/congcu.h"
#include "ui/dothi/dothi.h"
#include "ui/fmBaseConvert/fmBaseConvert.h"
#include "ui/fmSriptss/fmSriptss.h"
#include "ui/hetuyentinh/hetuyentinh.h"
#include "ui/phuongtrinh/phuongtrinh.h"

namespace drovane::ui {

namespace {

struct ToolWindows {
    TfmTOOLS* tools = nullptr;
    TfmGraph* graph = nullptr;
    TfmSystemEquation* system = nullptr;
    TfmEQN* equation = nullptr;
    TFmBase* base = nullptr;
    TfmScripts* scripts = nullptr;
};

ToolWindows g_windows;

QWidget* WindowOf(ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        return g_windows.tools;
    case ToolWindow::Graph:
        return g_windows.graph;
    case ToolWindow::SystemEquation:
        return g_windows.system;
    case ToolWindow::Equation:
        return g_windows.equation;
    case ToolWindow::Base:
        return g_windows.base;
    case ToolWindow::Scripts:
        return g_windows.scripts;
    }
    return nullptr;
}

} // namespace

void CreateToolWindows() {
    if (g_windows.tools) return;
    g_windows.tools = new TfmTOOLS;
    g_windows.graph = new TfmGraph;
    g_windows.system = new TfmSystemEquation;
    g_windows.equation = new TfmEQN;
    g_windows.base = new TFmBase;
    g_windows.scripts = new TfmScripts;
}

void ShowToolWindow(ToolWindow window) {
    QWidget* widget = WindowOf(window);
    if (!widget) return;
    if (widget->isMinimized()) widget->showNormal();
    widget->show();
    widget->raise();
    widget->activateWindow();
}

void DestroyToolWindows() {
    delete g_windows.tools;
    delete g_windows.equation;
    delete g_windows.system;
    delete g_windows.base;
    delete g_windows.graph;
    delete g_windows.scripts;
    g_windows = {};
}

TfmGraph* GraphWindow() {
    return g_windows.graph;
}

} // namespace drovane::ui
