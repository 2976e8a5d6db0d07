// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace drovane::ui {

// How the program ends (saves, then quits), installed by the application shell, so that the windows need
// not know it. Without one, QuitProgram leaves the event loop.
void SetQuitHandler(std::function<void()> handler);
// What the exit items of every window call.
void QuitProgram();

} // namespace drovane::ui
