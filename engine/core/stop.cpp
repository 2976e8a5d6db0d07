#include "engine/core/stop.h"

#include <cstdint>
#include <time.h>

#include "engine/core/errors.h"
#include "engine/core/messages.h"

namespace drovane {
namespace {
std::atomic<bool> g_stop{false};
std::function<void()> g_progress;
int64_t g_lastProgressMs = 0;
unsigned g_calls = 0;

// Milliseconds from the coarse monotonic clock: a few nanoseconds to read, at the kernel tick's grain.
int64_t CoarseMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

void RequestStop() noexcept {
    g_stop.store(true, std::memory_order_relaxed);
}
void ClearStop() noexcept {
    g_stop.store(false, std::memory_order_relaxed);
}
bool StopRequested() noexcept {
    return g_stop.load(std::memory_order_relaxed);
}

void SetProgressCallback(std::function<void()> callback) {
    g_progress = std::move(callback);
}
const std::function<void()>& ProgressCallback() {
    return g_progress;
}

void CheckStop() {
    // The clock every eighth call: cheap loop bodies stay cheap, and a slow one (a root search whose
    // every point evaluates a long text) still hands the window its events within the interval.
    if (g_progress && (++g_calls & 7u) == 0) {
        const int64_t now = CoarseMilliseconds();
        if (now - g_lastProgressMs >= 30) {
            g_lastProgressMs = now;
            g_progress();
        }
    }
    if (g_stop.load(std::memory_order_relaxed)) {
        g_stop.store(false, std::memory_order_relaxed);
        Raise(kind::Abort, msg::Stopped);
    }
}

} // namespace drovane
