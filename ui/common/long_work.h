// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAction;
class QStatusBar;
class QWidget;

namespace drovane::ui {

// The text the status bar shows while long work runs.
extern const char* const kBusyText;

// Runs long engine work without freezing the program: the status bar (if any) shows kBusyText, the
// cursor turns busy, window events keep flowing through the engine's progress callback, Esc requests a
// stop (the work then ends with EAbort "Đã dừng tính toán"), and other input to the windows is held back
// so that nothing re-enters the engine. Dialogs the work opens itself get their input. Errors propagate.
// A close request meanwhile (the close box, Alt+F4, the shortcut of an item marked with MarkClosesWindow)
// stops the work, and the close follows once the work has ended.
void RunLongWork(QStatusBar* bar, const std::function<void()>& work);

// Input to this widget (and its children) still passes while long work runs: a stop button.
void AllowDuringLongWork(QWidget* widget);

// Whether long work is running now.
bool LongWorkRunning();

// Between the end of work that a close request stopped and that close: the stop is not worth a word.
bool ClosingAfterLongWork();

// The item closes its window or ends the program: its shortcut during long work counts as a close.
void MarkClosesWindow(QAction* action);

} // namespace drovane::ui
