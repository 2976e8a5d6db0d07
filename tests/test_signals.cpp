// SPDX-License-Identifier: GPL-3.0-or-later
// Every way drovane-calc can end short of SIGKILL saves the session: each signal at each moment of a run,
// with and without a terminal, run as the real program and checked in the bytes of mem.txt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

// A long computation that only a stop request ends.
constexpr const char* kLong = "Sum(Sin(x),[x,1,1000000000])";

// drovane-calc in a process of its own: on a terminal of its own (a pseudo-terminal), or without any
// terminal (a new session, pipes for its standard streams).
class Program {
public:
    explicit Program(bool terminal) : terminal_(terminal) {
        if (terminal) {
            pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
            if (pid_ == 0) Exec();
            input_ = output_ = master_;
        } else {
            int in[2], out[2];
            if (::pipe(in) != 0 || ::pipe(out) != 0) return;
            pid_ = ::fork();
            if (pid_ == 0) {
                ::setsid();
                ::dup2(in[0], 0);
                ::dup2(out[1], 1);
                ::dup2(out[1], 2);
                ::close(in[1]);
                ::close(out[0]);
                Exec();
            }
            ::close(in[0]);
            ::close(out[1]);
            input_ = in[1];
            output_ = out[0];
        }
    }
    ~Program() {
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (input_ >= 0) ::close(input_);
        if (output_ >= 0 && output_ != input_) ::close(output_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    void Type(const std::string& text) { [[maybe_unused]] ssize_t n = ::write(input_, text.data(), text.size()); }
    // Reads until `text` shows up in what the program wrote since the last call; false after 10 s.
    bool WaitFor(const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (seen_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) return seen_.find(text) != std::string::npos;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        seen_.erase(0, seen_.find(text) + text.size());
        return true;
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    // The wait status, or -1 when the program did not end within 10 s.
    int Wait() {
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                finished_ = true;
                Drain(); // its last words may still be in the terminal's buffer
                return status;
            }
            // A program on a terminal blocks once the terminal's buffer is full: keep reading it.
            pollfd p{output_, POLLIN, 0};
            char buffer[4096];
            if (::poll(&p, 1, 10) > 0) {
                const ssize_t n = ::read(output_, buffer, sizeof buffer);
                if (n > 0) {
                    seen_.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    bool terminal() const { return terminal_; }
    void Drain() {
        char buffer[4096];
        pollfd p{output_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) break;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // What the program wrote after the last text waited for.
    const std::string& rest() const { return seen_; }

private:
    [[noreturn]] void Exec() {
        ::setenv("TERM", "dumb", 1);
        ::execl(DROVANE_CALC_BINARY, "drovane-calc", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool terminal_;
    pid_t pid_ = -1;
    int master_ = -1, input_ = -1, output_ = -1;
    bool finished_ = false;
    std::string seen_;
};

// What the run does before the signal comes, once it has stored a=5.
struct Moment {
    const char* name;
    bool terminal;
    void (*reach)(Program& p); // brings the program to the moment
    const char* afterCtrlC;    // on a terminal: what Ctrl+C leads to before the next prompt
};

const char* kLineEnd[] = {"\n", "\r"}; // a pipe, a terminal

void StoreA(Program& p) {
    if (p.terminal()) {
        ASSERT_TRUE(p.WaitFor("> "));
    }
    p.Type(std::string("a=5") + kLineEnd[p.terminal()]);
    ASSERT_TRUE(p.WaitFor(p.terminal() ? "\r\n5\r\n" : "5\n"));
}

const Moment kMoments[] = {
    {"idle_without_terminal", false, [](Program& p) { StoreA(p); }, nullptr},
    {"computing_without_terminal", false,
     [](Program& p) {
         StoreA(p);
         p.Type(std::string(kLong) + "\n");
         std::this_thread::sleep_for(200ms);
     },
     nullptr},
    {"at_the_prompt", true,
     [](Program& p) {
         StoreA(p);
         ASSERT_TRUE(p.WaitFor("> "));
         std::this_thread::sleep_for(50ms);
     },
     "\n"},
    {"computing_on_a_terminal", true,
     [](Program& p) {
         StoreA(p);
         p.Type(std::string(kLong) + "\r");
         std::this_thread::sleep_for(200ms);
     },
     "EAbort : Đã dừng tính toán"},
    {"asking_for_a_variable", true,
     [](Program& p) {
         StoreA(p);
         p.Type("b+1\r");
         ASSERT_TRUE(p.WaitFor("chưa nhập giá trị"));
         std::this_thread::sleep_for(50ms);
     },
     "EAbort : Đã hủy tính toán"}, // the question cancelled: so is the calculation
};

struct Case {
    Moment moment;
    int signal;
};

class SignalsSave : public testing::TestWithParam<Case> {
protected:
    test::TempDir dir;
};

bool Saved(const std::string& mem) {
    return mem.starts_with("a=5\r\n") || mem.find("\r\na=5\r\n") != std::string::npos;
}

TEST_P(SignalsSave, NothingStoredIsLost) {
    const auto& [moment, sig] = GetParam();
    Program p(moment.terminal);
    ASSERT_TRUE(p.started());
    moment.reach(p);
    if (HasFatalFailure()) return;
    p.Signal(sig);
    if (sig == SIGINT && moment.terminal) {
        // Ctrl+C on a terminal stops the computation or drops the line, and the session goes on.
        ASSERT_TRUE(p.WaitFor(moment.afterCtrlC));
        ASSERT_TRUE(p.WaitFor("> "));
        std::this_thread::sleep_for(100ms); // the line editor flushes what was typed before it took the terminal
        p.Type("\x04");                     // Ctrl+D
        const int status = p.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
    } else {
        const int status = p.Wait();
        ASSERT_NE(status, -1) << "the program did not end";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "ended by the signal, as its sender expects";
    }
    EXPECT_TRUE(Saved(test::ReadAll(dir.dataHome("mem.txt")))) << test::ReadAll(dir.dataHome("mem.txt"));
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Moment& m : kMoments)
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) cases.push_back({m, sig});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cli, SignalsSave, testing::ValuesIn(Cases()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.moment.name) + "_" + sigabbrev_np(info.param.signal);
});

// Ctrl+D at the prompt ends the session on a line of its own, so that the shell's prompt starts in column 0.
TEST(Terminal, EndOfInputEndsTheLine) {
    test::TempDir dir;
    Program p(true);
    ASSERT_TRUE(p.WaitFor("> "));
    std::this_thread::sleep_for(100ms);
    p.Type("\x04");
    EXPECT_TRUE(WIFEXITED(p.Wait()));
    EXPECT_TRUE(p.rest().ends_with("\n")) << p.rest();
}

// The start reads mem.txt without computing, so a value that would compute for ever cannot hold it up.
TEST(Terminal, StartDoesNotComputeStoredValues) {
    test::TempDir dir;
    test::WriteAll("mem.txt", std::string("digit=") + kLong + "\r\nq=" + kLong + "\r\n");
    Program p(false);
    p.Type("1+1\n");
    EXPECT_TRUE(p.WaitFor("2\n"));
    p.Signal(SIGTERM);
    EXPECT_NE(p.Wait(), -1);
}

} // namespace
} // namespace drovane
