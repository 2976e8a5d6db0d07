/*
 * Long work polls CheckStop, which ends it by raising an error once RequestStop has set the shared
 * flag.
 */
#include "stop.h"

#include <chrono>

#include "errors.h"
#include "messages.h"

namespace drovane {
namespace {
std::atomic<bool> g_stop{false};
std::function<void()> g_progress;
std::chrono::steady_clock::time_point g_lastProgress;
unsigned g_calls = 0;
} // namespace

void RequestStop() noexcept { g_stop.store(true, std::memory_order_relaxed); }
void ClearStop() noexcept { g_stop.store(false, std::memory_order_relaxed); }
bool StopRequested() noexcept { return g_stop.load(std::memory_order_relaxed); }

void SetProgressCallback(std::function<void()> callback) { g_progress = std::move(callback); }
const std::function<void()>& ProgressCallback() { return g_progress; }

void CheckStop() {
    // Reading the clock on every call would cost more than most loop bodies.
    if (g_progress && (++g_calls & 255u) == 0) {
        auto now = std::chrono::steady_clock::now();
        // At most one call in 256 gets here, and the callback then waits until 30 ms have passed
        // since its last run.
        if (now - g_lastProgress > std::chrono::milliseconds(30)) {
            g_lastProgress = now;
            g_progress();
        }
    }
    // Tested after the callback, so a RequestStop made inside it takes effect in this same call.
    if (g_stop.load(std::memory_order_relaxed)) {
        // Lowered before raising, so one request ends one run and not the next.
        g_stop.store(false, std::memory_order_relaxed);
        Raise(kind::Abort, msg::Stopped);
    }
}

} // namespace drovane
