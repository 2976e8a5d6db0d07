// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/stop.h"

#include <cstdint>
#include <time.h>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"

namespace drovane {
namespace {
// Milliseconds from the coarse monotonic clock: a few nanoseconds to read, at the kernel tick's grain.
int64_t CoarseMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

void RequestStop() noexcept {
    State().stopRequested.store(true, std::memory_order_relaxed);
}
void ClearStop() noexcept {
    State().stopRequested.store(false, std::memory_order_relaxed);
}
bool StopRequested() noexcept {
    return State().stopRequested.load(std::memory_order_relaxed);
}

void SetProgressCallback(std::function<void()> callback) {
    State().progress = std::move(callback);
}
const std::function<void()>& ProgressCallback() {
    return State().progress;
}

void CheckStop() {
    // The clock every eighth call: cheap loop bodies stay cheap, and a slow one (a root search whose
    // every point evaluates a long text) still hands the window its events within the interval.
    EngineState& s = State();
    if (s.progress && (++s.progressCalls & 7u) == 0) {
        const int64_t now = CoarseMilliseconds();
        if (now - s.lastProgressMs >= 30) {
            s.lastProgressMs = now;
            s.progress();
        }
    }
    if (s.stopRequested.load(std::memory_order_relaxed)) {
        s.stopRequested.store(false, std::memory_order_relaxed);
        Raise(kind::Abort, msg::Stopped);
    }
}

} // namespace drovane
