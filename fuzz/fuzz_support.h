// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/stop.h"
#include "engine/session/engine_state.h"

namespace drovane::fuzz {

using namespace std::chrono_literals;

// What can end a long computation at the place a target drives the engine.
enum class Stopper {
    User, // a window's Esc or the terminal's Ctrl+C: once the budget is spent, a stop is requested as they would
    None, // nothing: the program's own limits must end the computation within the budget
};

namespace detail {

// CPU time of the fuzzing thread, so that a loaded machine does not turn slow inputs into findings.
inline clockid_t& MainClock() {
    static clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    return clock;
}
inline int64_t CpuNanoseconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The watchdog and the fuzzing thread take turns under `lock`, so that a stop meant for one input never
// reaches the next.
struct Budget {
    std::mutex lock;
    std::atomic<bool> active{false};
    std::atomic<int64_t> start{0}, limit{0};
    std::atomic<Stopper> stopper{Stopper::User};
    pthread_t main{};
};
inline Budget& TheBudget() {
    static Budget budget;
    return budget;
}

// After the budget a stop is requested (Stopper::User); past the grace on top of it the input counts as a
// loop the program could not have ended, and the fuzzing thread aborts there, so that libFuzzer keeps the
// input and prints the stack of the loop.
inline constexpr int64_t kGraceNs = 500'000'000;

[[noreturn]] inline void Watch() {
    Budget& b = TheBudget();
    for (;;) {
        std::this_thread::sleep_for(5ms);
        const std::lock_guard<std::mutex> hold(b.lock);
        if (!b.active.load()) continue;
        const int64_t used = CpuNanoseconds(MainClock()) - b.start.load();
        if (used <= b.limit.load()) continue;
        const bool byUser = b.stopper.load() == Stopper::User;
        if (byUser) RequestStop();
        if (used > b.limit.load() + kGraceNs && b.active.exchange(false)) {
            std::fprintf(stderr,
                         byUser ? "==drovane-fuzz: still running %lld ms of CPU after the stop request: a loop "
                                  "that Esc and Ctrl+C cannot end\n"
                                : "==drovane-fuzz: still running after %lld ms of CPU where nothing can stop it: "
                                  "a loop that never ends by itself\n",
                         static_cast<long long>((used - (byUser ? b.limit.load() : 0)) / 1'000'000));
            pthread_kill(b.main, SIGABRT);
        }
    }
}

inline void StartWatching() {
    static const bool started = [] {
        TheBudget().main = pthread_self();
        pthread_getcpuclockid(pthread_self(), &MainClock());
        std::thread(Watch).detach();
        return true;
    }();
    (void)started;
}

inline std::size_t& Longest() {
    static std::size_t longest = 0;
    return longest;
}

} // namespace detail

// Whether the input has spent its budget: a stop request ends one computation, not the ones after it.
inline bool BudgetSpent() {
    const detail::Budget& b = detail::TheBudget();
    return detail::CpuNanoseconds(detail::MainClock()) - b.start.load() > b.limit.load();
}

// A fresh engine for each input, so that an input's result does not depend on the ones before it.
// Answers every question with its default, as the live preview does.
inline void FreshEngine() {
    static SilentHost host;
    ResetEngineState();
    State().host = &host;
    ClearStop();
}

// One input's run: a fresh engine, the stop budget, and the longest input tried, reported as it grows
// (fuzz/run.sh reads the last report into its table).
class Input {
public:
    explicit Input(std::size_t size, Stopper stopper = Stopper::User, std::chrono::milliseconds budget = 100ms) {
        detail::StartWatching();
        if (size > detail::Longest()) {
            detail::Longest() = size;
            std::fprintf(stderr, "==drovane-fuzz: longest input tried: %zu bytes\n", size);
        }
        detail::Budget& b = detail::TheBudget();
        const std::lock_guard<std::mutex> hold(b.lock);
        FreshEngine();
        b.stopper = stopper;
        b.limit = std::chrono::duration_cast<std::chrono::nanoseconds>(budget).count();
        b.start = detail::CpuNanoseconds(detail::MainClock());
        b.active = true;
    }
    ~Input() {
        const std::lock_guard<std::mutex> hold(detail::TheBudget().lock);
        detail::TheBudget().active = false;
        ClearStop();
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A window's fields, one line each: exactly `count`, the last taking the rest of the text, missing ones empty.
inline std::vector<std::string> Fields(std::string_view text, std::size_t count) {
    std::vector<std::string> fields;
    while (fields.size() + 1 < count) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break;
        fields.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    fields.emplace_back(text);
    fields.resize(count);
    return fields;
}

// One scratch file per fuzzing process, in memory and without a name in any folder, so that nothing is
// left behind however the process ends. Opened by its /proc path like any file.
inline const std::string& ScratchFile() {
    static const std::string path = [] {
        const int fd = memfd_create("drovane-fuzz", 0);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

inline const std::string& WriteScratch(std::string_view bytes) {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return ScratchFile();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace drovane::fuzz
