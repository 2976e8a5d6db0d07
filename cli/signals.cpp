// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "engine/core/stop.h"

namespace drovane::cli {
namespace {

// Keeps signals as flags that the handler sets and ordinary code reads, and ends an input wait
// once the run must end. SignalScope installs OnSignal for its lifetime, while SetComputing and
// SetAtPrompt tell the handler which phase a Ctrl+C falls in. An end signal also writes to the
// g_wake pipe, which SignalAwareInput polls beside its own descriptor.
volatile std::sig_atomic_t g_endSignal = 0;
volatile std::sig_atomic_t g_computing = 0;
volatile std::sig_atomic_t g_atPrompt = 0;
volatile std::sig_atomic_t g_interruptedAtPrompt = 0;
volatile std::sig_atomic_t g_terminal = 0;
int g_wake[2] = {-1, -1}; // readable once an end signal came: a read waiting on input wakes up

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction g_old[3];

extern "C" void OnSignal(int sig) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    if (sig == SIGINT && g_terminal && (g_computing || g_atPrompt)) {
        if (g_computing)
            RequestStop();
        else
            g_interruptedAtPrompt = 1;
    } else {
        g_endSignal = sig;
        RequestStop();
        // The write end is non-blocking, so a full pipe cannot stall the handler.
        if (g_wake[1] >= 0) [[maybe_unused]]
            ssize_t n = ::write(g_wake[1], "", 1);
    }
    errno = saved;
}

} // namespace

SignalScope::SignalScope(bool terminal) {
    g_endSignal = 0;
    g_terminal = terminal;
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a read at the prompt or of a missing variable's answer returns, and the run goes on
    // to its end.
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &sa, &g_old[i]);
}

SignalScope::~SignalScope() {
    // The old handlers go back before the drain, so that a late signal does not refill the pipe.
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &g_old[i], nullptr);
    char drain[16];
    // A byte left here would keep waking poll in the next scope; the non-blocking read ends the
    // loop once the pipe is empty.
    while (g_wake[0] >= 0 && ::read(g_wake[0], drain, sizeof drain) > 0) {
    }
}

int EndSignal() {
    return g_endSignal;
}
void SetComputing(bool computing) {
    g_computing = computing;
}
void SetAtPrompt(bool atPrompt) {
    g_atPrompt = atPrompt;
}
bool TakeInterruptAtPrompt() {
    const bool was = g_interruptedAtPrompt;
    g_interruptedAtPrompt = 0;
    return was;
}

SignalAwareInput::int_type SignalAwareInput::underflow() {
    for (;;) {
        if (g_endSignal) return traits_type::eof();
        // The pipe covers a signal that lands between the flag test and poll: its byte is already
        // waiting, so poll returns at once.
        pollfd fds[2] = {{fd_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        if (g_endSignal) return traits_type::eof();
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
        const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return traits_type::eof();
        setg(buffer_.get(), buffer_.get(), buffer_.get() + n);
        return traits_type::to_int_type(buffer_[0]);
    }
}

} // namespace drovane::cli
