// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/core/messages.h"
#include "tests/test_support.h"

// drovane-calc driven through pipes by another program: answers are held back while input waits, and
// must still come out before the program waits for more.
namespace drovane {
namespace {

using test::TempDir;

class Piped {
public:
    // Standard error joins standard output, so their order shows.
    explicit Piped(const TempDir& dir) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid(); // no terminal to ask on
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(in[1]);
            ::close(out[0]);
            if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
            ::execl(DROVANE_CALC_BINARY, DROVANE_CALC_BINARY, "--no-save", "--no-ask", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Piped() {
        if (to_ >= 0) ::close(to_);
        if (from_ >= 0) ::close(from_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Piped(const Piped&) = delete;
    Piped& operator=(const Piped&) = delete;

    bool started() const { return pid_ > 0 && to_ >= 0; }
    void Send(const std::string& text) {
        ASSERT_EQ(::write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Everything read until `text` has arrived, for at most 20 seconds; the input stays open meanwhile.
    std::string ReadUntil(const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (got_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{from_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(from_, buffer, sizeof buffer);
            if (n <= 0) break;
            got_.append(buffer, static_cast<std::size_t>(n));
        }
        return got_;
    }
    // Closes the input and reads to the end; the exit status.
    int Finish(std::string& rest) {
        ::close(to_);
        to_ = -1;
        char buffer[4096];
        for (ssize_t n; (n = ::read(from_, buffer, sizeof buffer)) > 0;)
            got_.append(buffer, static_cast<std::size_t>(n));
        rest = got_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string got_;
};

TEST(PipedConversation, EachAnswerArrivesBeforeTheNextLineIsSent) {
    TempDir dir;
    Piped calc(dir);
    ASSERT_TRUE(calc.started());
    calc.Send("1+2\n");
    EXPECT_EQ(calc.ReadUntil("3\n"), "3\n");
    calc.Send("3*4\n");
    EXPECT_EQ(calc.ReadUntil("12\n"), "3\n12\n");
    std::string all;
    EXPECT_EQ(calc.Finish(all), 0);
    EXPECT_EQ(all, "3\n12\n");
}

TEST(PipedConversation, AnswersHeldBackStillComeBeforeAnError) {
    TempDir dir;
    Piped calc(dir);
    ASSERT_TRUE(calc.started());
    calc.Send("1+2\n1/0\n5\n");
    std::string all;
    EXPECT_EQ(calc.Finish(all), 1);
    EXPECT_EQ(all, "3\ndrovane-calc: EDivByZero : " + std::string(msg::DivideByZero) + "\n5\n");
}

// Results that never arrived are no success: a full disk fails the run, and says so; a reader that went
// away (a closed pipe) fails it too, without a word.
TEST(OutputFailure, AFullDiskOrAClosedPipeEndsWithOne) {
    TempDir dir;
    for (const bool closedPipe : {false, true}) {
        int err[2], out[2];
        ASSERT_EQ(::pipe(err), 0);
        ASSERT_EQ(::pipe(out), 0);
        ::close(out[0]); // nobody reads the results, from the start
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int target = closedPipe ? out[1] : ::open("/dev/full", O_WRONLY);
            ::dup2(target, 1);
            ::dup2(err[1], 2);
            ::close(err[0]);
            ::setenv("LC_ALL", "C", 1);
            ::execl(DROVANE_CALC_BINARY, DROVANE_CALC_BINARY, "--no-save", "1+1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(err[1]);
        ::close(out[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        ::close(err[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "closed pipe: " << closedPipe;
        EXPECT_EQ(WEXITSTATUS(status), 1) << "closed pipe: " << closedPipe;
        // In the C locale the Vietnamese message is transliterated.
        EXPECT_EQ(said,
                  closedPipe ? "" : "drovane-calc: khong ghi duoc ket qua ra dau ra chuan: No space left on device\n");
    }
}

} // namespace
} // namespace drovane
