// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/tool_windows.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <tuple>

#include "ui/base/base_window.h"
#include "ui/common/formula_field.h"
#include "ui/common/long_work.h"
#include "ui/common/window_look.h"
#include "ui/equation/equation_window.h"
#include "ui/graph/graph_window.h"
#include "ui/linear_system/linear_system_window.h"
#include "ui/main/main_window.h"
#include "ui/script/script_window.h"
#include "ui/tools/tools_window.h"

namespace drovane::ui {

namespace {

struct ToolWindows {
    ToolsWindow* tools = nullptr;
    GraphWindow* graph = nullptr;
    LinearSystemWindow* system = nullptr;
    EquationWindow* equation = nullptr;
    BaseWindow* base = nullptr;
    ScriptWindow* scripts = nullptr;
};

ToolWindows g_windows;

QWidget* WindowOf(ToolWindow window) {
    switch (window) {
    case ToolWindow::Tools:
        return g_windows.tools;
    case ToolWindow::Graph:
        return g_windows.graph;
    case ToolWindow::LinearSystem:
        return g_windows.system;
    case ToolWindow::Equation:
        return g_windows.equation;
    case ToolWindow::Base:
        return g_windows.base;
    case ToolWindow::Script:
        return g_windows.scripts;
    }
    return nullptr;
}

bool EditableField(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    return false;
}

// Where typing begins: the first formula field in the window's Tab order, or its first field at all.
void FocusFirstField(QWidget* window) {
    for (bool formulaOnly : {true, false}) {
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled()) continue;
            if (formulaOnly ? IsFormulaField(w) && qobject_cast<QLineEdit*>(w) : EditableField(w)) {
                w->setFocus(Qt::OtherFocusReason);
                if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
                return;
            }
        }
    }
}

} // namespace

// Esc and Ctrl+W close every tool window and the help window; Ctrl+W during long work closes it once the work has
// stopped.
void AddCloseKeys(QWidget* window) {
    auto* esc = new QAction(window);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    auto* ctrlW = new QAction(window);
    ctrlW->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    MarkClosesWindow(ctrlW);
    for (QAction* a : {esc, ctrlW}) {
        a->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(a, &QAction::triggered, window, &QWidget::close);
        window->addAction(a);
    }
}

void CreateToolWindows() {
    if (g_windows.tools) return;
    g_windows.tools = new ToolsWindow;
    g_windows.graph = new GraphWindow;
    g_windows.system = new LinearSystemWindow;
    g_windows.equation = new EquationWindow;
    g_windows.base = new BaseWindow;
    g_windows.scripts = new ScriptWindow;
    for (ToolWindow w : {ToolWindow::Tools, ToolWindow::Graph, ToolWindow::LinearSystem, ToolWindow::Equation,
                         ToolWindow::Base, ToolWindow::Script}) {
        TabMovesFocus(WindowOf(w));
        AddCloseKeys(WindowOf(w));
    }
}

QPoint PlaceBeside(const QRect& avail, const QRect& anchor, const MainWork& keep, const QSize& outer) {
    const auto inside = [&](QPoint at) {
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height())));
        return at;
    };
    const QPoint candidates[] = {{anchor.right() + 1, anchor.top()},
                                 {anchor.left() - outer.width(), anchor.top()},
                                 {anchor.left(), anchor.bottom() + 1},
                                 {anchor.left(), anchor.top() - outer.height()}};
    const auto area = [](const QRect& r) { return r.isEmpty() ? qint64(0) : qint64(r.width()) * r.height(); };
    QPoint best;
    std::tuple<qint64, qint64, qint64> bestCover{-1, -1, -1};
    for (const QPoint& candidate : candidates) {
        const QPoint at = inside(candidate);
        const QRect window(at, outer);
        // Any part of the line weighs more than the whole history, and that more than the rest of the window.
        const std::tuple cover{area(window.intersected(keep.line)), area(window.intersected(keep.history)),
                               area(window.intersected(anchor))};
        if (std::get<0>(bestCover) < 0 || cover < bestCover) {
            best = at;
            bestCover = cover;
        }
    }
    return best;
}

void PlaceNear(QWidget* window, const QWidget* anchor, const MainWork& keep) {
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    // The layout grows the window to what it needs as it first shows; growing after the move makes the
    // window system take the frame's place for the window's own and push the title bar off the screen.
    if (QLayout* layout = window->layout()) layout->activate();
    // Before the first showing the frame is unknown: room for a title bar and borders.
    const QSize outer = window->size().expandedTo(window->minimumSizeHint()) + QSize(8, 34);
    if (!anchor) {
        const QPoint middle = avail.center() - QPoint(outer.width() / 2, outer.height() / 2);
        window->move(std::max(avail.left(), middle.x()), std::max(avail.top(), middle.y()));
        return;
    }
    const QRect frame = anchor->frameGeometry();
    const bool none = keep.line.isEmpty() && keep.history.isEmpty();
    window->move(PlaceBeside(avail, frame, none ? MainWork{frame, {}} : keep, outer));
}

void PlaceAtFirstShowing(QWidget* window) {
    if (window->property("drovanePlaced").toBool()) return;
    // Beside the window it was opened from (or the main window), on its screen, fully visible.
    QWidget* from = QApplication::activeWindow();
    if (!from || from == window) from = MainWindow::First();
    // The main window it was opened from (one of "Thêm cửa sổ nữa" too), else the first one, stays readable.
    MainWindow* main = qobject_cast<MainWindow*>(from);
    if (!main) main = MainWindow::First();
    PlaceNear(window, from, main && main->isVisible() ? main->WorkArea() : MainWork{});
    window->setProperty("drovanePlaced", true);
}

void ShowToolWindow(ToolWindow window) {
    QWidget* widget = WindowOf(window);
    if (!widget) return;
    PlaceAtFirstShowing(widget);
    if (widget->isMinimized()) widget->showNormal();
    const bool opening = !widget->isVisible();
    widget->show();
    widget->raise();
    widget->activateWindow();
    if (opening) FocusFirstField(widget);
}

void DestroyToolWindows() {
    delete g_windows.tools;
    delete g_windows.equation;
    delete g_windows.system;
    delete g_windows.base;
    delete g_windows.graph;
    delete g_windows.scripts;
    // Nulls the deleted pointers, so that GraphWindow returns no dangling one and
    // CreateToolWindows can build the set again.
    g_windows = {};
}

GraphWindow* TheGraphWindow() {
    return g_windows.graph;
}

} // namespace drovane::ui
