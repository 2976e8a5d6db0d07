// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/time_limit.h"

#include "engine/core/errors.h"
#include "engine/core/stop.h"

namespace drovane {

// Turns a deadline into a stop request: the progress callback that CheckStop runs watches the
// clock, and the Abort that follows becomes false.
bool RunWithTimeLimit(std::chrono::milliseconds limit, const std::function<void()>& work) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool expired = false;
    std::function<void()> previous = ProgressCallback();
    // The callback refers to locals of this call, so every way out below puts the previous one
    // back.
    SetProgressCallback([&] {
        if (std::chrono::steady_clock::now() >= deadline) {
            expired = true;
            RequestStop();
        } else if (previous) {
            previous();
        }
    });
    StopScope scope;
    try {
        work();
    } catch (const EngineError& e) {
        SetProgressCallback(previous);
        // An Abort before the deadline, such as a user's stop, is passed on.
        if (expired && e.kind() == kind::Abort) return false;
        throw;
    } catch (...) {
        SetProgressCallback(previous);
        throw;
    }
    SetProgressCallback(previous);
    return true;
}

} // namespace drovane
