// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace drovane::ui {

// The windows the main window's menus open. Each is created once, hidden, at start-up, in this order
// after the main window, and kept until the program ends.
enum class ToolWindow { Tools, Graph, LinearSystem, Equation, Base, Script };

void CreateToolWindows();
void ShowToolWindow(ToolWindow window);
void DestroyToolWindows();

// Esc and Ctrl+W close the window (Ctrl+W during long work once the work has stopped).
void AddCloseKeys(QWidget* window);

// What a window opening beside the main window keeps off, in global coordinates: above all the input line
// with its preview, where the user types and reads; then the history.
struct MainWork {
    QRect line, history;
};

// Moves a window not yet shown beside anchor, fully on anchor's screen, where it covers the least of keep
// (empty: anchor's frame counts as the line); anchor null: the middle of the primary screen.
void PlaceNear(QWidget* window, const QWidget* anchor, const MainWork& keep = {});

// Before a window's first showing: PlaceNear the active window, keeping off the main window's work.
void PlaceAtFirstShowing(QWidget* window);

// Where a window whose frame has the size outer goes: right of, left of, below or above anchor (a frame),
// moved into avail, the one that covers the least of keep's line, among those the least of its history, then
// the least of anchor; ties go in that order, the right side first.
QPoint PlaceBeside(const QRect& avail, const QRect& anchor, const MainWork& keep, const QSize& outer);

} // namespace drovane::ui
