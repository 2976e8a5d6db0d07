// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace drovane::ui {

// The windows the main window's menus open. Each is created once, hidden, at start-up, in this order
// after the main window, and kept until the program ends.
enum class ToolWindow { Tools, Graph, LinearSystem, Equation, Base, Script };

void CreateToolWindows();
void ShowToolWindow(ToolWindow window);
void DestroyToolWindows();

// Moves a window not yet shown beside anchor (right, else left, else as far right as fits), fully on anchor's
// screen; anchor null: the primary screen.
void PlaceNear(QWidget* window, const QWidget* anchor);

} // namespace drovane::ui
