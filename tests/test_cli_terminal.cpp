// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/test_support.h"

// drovane-calc on a pseudo-terminal, as a user types at its interactive prompt.
namespace drovane {
namespace {

using test::ReadAll;
using test::TempDir;

class Prompt {
public:
    // `expression`: given on the command line, so that only a question reads the terminal.
    explicit Prompt(const TempDir& dir, const char* locale = "C.UTF-8", const char* expression = nullptr) {
        pid_ = ::forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
            ::setenv("TERM", "xterm", 1);
            ::setenv("LC_ALL", locale, 1);
            ::execl(DROVANE_CALC_BINARY, DROVANE_CALC_BINARY, "--no-save", expression, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Prompt() {
        if (pid_ > 0) Finish();
        if (fd_ >= 0) ::close(fd_);
    }
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;

    bool started() const { return pid_ > 0; }
    void Type(const std::string& keys) {
        ASSERT_EQ(::write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Reads the terminal until `text` has appeared in it after what was seen before, for at most `seconds`.
    bool WaitFor(const std::string& text, int seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (screen_.find(text, seen_) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            screen_.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t at = screen_.find(text, seen_);
        if (at == std::string::npos) return false;
        seen_ = at + text.size();
        return true;
    }
    // Ctrl+D at the next empty prompt ends the program; its exit status. The key waits for the prompt:
    // typed while the line editor is not reading, the terminal's set-up would drop it. On a loaded machine
    // the prompt can show before the editor reads, so the key is sent again while the program runs on,
    // after a Ctrl+U: now and then (1 run in 200 at a load of 15) the editor takes the first Ctrl+D into
    // the line as a character, and every later one then only rings the bell.
    int Finish() {
        WaitFor("> ", 10);
        Type("\x04");
        int status = 0;
        for (int i = 1; i <= 400 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            Drain();
            if (i % 20 == 0) Type("\x15\x04");
        }
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // What the program writes meanwhile, so that it never blocks on a full terminal.
    void Drain() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) return;
        char buffer[4096];
        if (const ssize_t n = ::read(fd_, buffer, sizeof buffer); n > 0)
            screen_.append(buffer, static_cast<std::size_t>(n));
    }
    // A new line at the next prompt; see Finish for why it waits.
    bool Line(const std::string& keys) {
        if (!WaitFor("> ")) return false;
        Type(keys);
        return true;
    }
    const std::string& screen() const { return screen_; }

private:
    int fd_ = -1;
    pid_t pid_ = -1;
    std::string screen_;
    std::size_t seen_ = 0;
};

TEST(InteractivePrompt, TabCompletesAndTheHistoryLastsToTheNextRun) {
    TempDir dir;
    {
        Prompt p(dir);
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.Line("nc\t"));
        ASSERT_TRUE(p.WaitFor("Nck(")) << p.screen();
        p.Type("5,2)\r");
        ASSERT_TRUE(p.WaitFor("10\r\n")) << p.screen();
        ASSERT_TRUE(p.Line("1/0\r"));
        ASSERT_TRUE(p.WaitFor("EDivByZero")) << p.screen();
        EXPECT_EQ(p.Finish(), 1) << "one line failed";
    }
    EXPECT_EQ(ReadAll(dir.file("state/drovane/calc_history")),
              "=\tNck(5,2)\t10\n!\t1/0\tEDivByZero : Lỗi chia cho 0\n");
    {
        Prompt p(dir);
        ASSERT_TRUE(p.Line("\x10\x10\r")); // Ctrl+P twice: the line before the last one
        ASSERT_TRUE(p.WaitFor("10\r\n")) << p.screen();
        EXPECT_EQ(p.Finish(), 0);
    }
    EXPECT_EQ(ReadAll(dir.file("state/drovane/calc_history")),
              "=\tNck(5,2)\t10\n!\t1/0\tEDivByZero : Lỗi chia cho 0\n=\tNck(5,2)\t10\n")
        << "appended";
}

TEST(InteractivePrompt, ADamagedHistoryFileIsNoObstacle) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "state" / "drovane");
    test::WriteAll(dir.file("state/drovane/calc_history"), "\xff\xfe garbage\n=\t7*6\t42\n_HiStOrY_V2_\n");
    Prompt p(dir);
    ASSERT_TRUE(p.Line("\x10\r"));
    ASSERT_TRUE(p.WaitFor("42\r\n")) << p.screen();
    EXPECT_EQ(p.Finish(), 0);
}

// The line editor works in the user's character set: Vietnamese letters typed at the prompt reach the
// line whole (in the C locale's bytes "Với" became "vi"), on the screen and in the kept history.
TEST(InteractivePrompt, TakesVietnameseLetters) {
    TempDir dir;
    Prompt p(dir);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.Line("1+1 // Với đồ thị\r"));
    ASSERT_TRUE(p.WaitFor("2\r\n")) << p.screen();
    EXPECT_NE(p.screen().find("Với đồ thị"), std::string::npos) << p.screen();
    EXPECT_EQ(p.Finish(), 0);
    EXPECT_EQ(ReadAll(dir.file("state/drovane/calc_history")), "=\t1+1 // Với đồ thị\t2\n");
}

// In the C locale the terminal is ASCII: a question for a missing variable is transliterated, not sent as
// UTF-8 bytes the terminal would show as rubbish.
TEST(InteractivePrompt, AQuestionSpeaksTheTerminalsCharacterSet) {
    TempDir dir;
    Prompt p(dir, "C", "qq+1");
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.WaitFor("Bien qq chua nhap gia tri")) << p.screen();
    ASSERT_TRUE(p.WaitFor(": "));
    p.Type("2\r");
    ASSERT_TRUE(p.WaitFor("3\r\n")) << p.screen();
    EXPECT_EQ(p.screen().find("\xe1\xba"), std::string::npos) << "no UTF-8 bytes: " << p.screen();
}

} // namespace
} // namespace drovane
