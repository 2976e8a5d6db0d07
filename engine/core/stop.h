// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>

namespace drovane {

// One stop mechanism for every long loop of the engine. A window or the terminal requests a stop
// (from a key handler or a signal handler); the loops call CheckStop(), which raises EAbort
// "Đã dừng tính toán" once a stop was requested, and gives the progress callback a chance to run
// so that a window can keep its events flowing.
void RequestStop() noexcept;
void ClearStop() noexcept;
bool StopRequested() noexcept;
void CheckStop();

// Called from CheckStop() at most every few milliseconds; may call RequestStop().
void SetProgressCallback(std::function<void()> callback);
// The callback in place, so that a nested user can put it back.
const std::function<void()>& ProgressCallback();

// Clears the stop request on construction and on destruction: one guarded computation.
class StopScope {
public:
    StopScope() { ClearStop(); }
    ~StopScope() { ClearStop(); }
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;
};

} // namespace drovane
