// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <streambuf>

namespace drovane::cli {

// How drovane-calc meets signals. SIGTERM and SIGHUP, and SIGINT without a terminal (or with one while
// nothing runs and no prompt waits), end the run: the computation under way stops, the session is saved,
// and main() ends by the same signal. With a terminal, Ctrl+C stops the computation under way, or drops
// the line at the prompt.
class SignalScope {
public:
    explicit SignalScope(bool terminal);
    ~SignalScope();
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;
};

// The signal that asked the run to end, or 0.
int EndSignal();
// The phases the handler tells apart.
void SetComputing(bool computing);
void SetAtPrompt(bool atPrompt);
// Ctrl+C came at the prompt since the last call.
bool TakeInterruptAtPrompt();

// Standard input that gives up (end of file) once an end signal came, even while a read waits.
class SignalAwareInput : public std::streambuf {
public:
    explicit SignalAwareInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    static constexpr std::size_t kBufferSize = 1 << 16;
    int fd_;
    // Made at the first read: a run on its arguments never reads, and 64 KiB on main's stack would put
    // every frame below it on pages of their own.
    std::unique_ptr<char[]> buffer_;
};

} // namespace drovane::cli
