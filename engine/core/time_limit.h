// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace drovane {

// Runs work under the stop mechanism with a time limit: past the limit the engine's loops stop it.
// Returns false when the limit stopped it; every other error propagates. Used by the main window's live
// evaluation, so typing never waits for a long computation.
bool RunWithTimeLimit(std::chrono::milliseconds limit, const std::function<void()>& work);

} // namespace drovane
