// SPDX-License-Identifier: GPL-3.0-or-later
// Odd store files: damaged lines are kept and told once, special files never hang or flood a start,
// values the display cannot take are listed with a note, a huge store lists a bounded part, and prompts
// ending together keep every history entry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/commands/window_commands.h"
#include "engine/session/engine_state.h"
#include "engine/session/session.h"
#include "engine/store/data_files.h"
#include "engine/store/history.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

class StoreFiles : public test::EngineTest {
protected:
    test::TempDir dir;
    SessionFiles Here() const { return {kMemoryFileName, kFunctionsFileName}; }
};

// Lines that hold no record are skipped, said once with their count and file, and kept as they were at
// the next save; a line without "=" no longer becomes a name equal to itself.
TEST_F(StoreFiles, UnreadableLinesAreToldOnceAndKept) {
    WriteAll("mem.txt", "a=1\r\nabc\r\nb=2\r\n\x01\x02 damaged\r\n");
    WriteAll("function.txt", "F(x)=x^2\r\nno definition\r\n");
    const test::CliResult r = test::RunCli({"--memory", "mem.txt", "--functions", "function.txt", "abc"});
    EXPECT_EQ(r.err,
              "drovane-calc: Không đọc được 2 dòng của tệp mem.txt; các dòng ấy được giữ nguyên trong tệp\n"
              "drovane-calc: Không đọc được 1 dòng của tệp function.txt; các dòng ấy được giữ nguyên trong tệp\n");
    EXPECT_EQ(r.out, "0\n") << "abc is no variable";
    ResetEngineState();
    const test::CliResult second = test::RunCli({"--memory", "mem.txt", "--functions", "function.txt", "c=3", "F(2)"});
    EXPECT_EQ(second.out, "3\n4\n");
    const std::string saved = ReadAll("mem.txt");
    EXPECT_TRUE(saved.starts_with("a=1\r\nb=2\r\nans=")) << saved;
    EXPECT_TRUE(saved.ends_with("\r\ndigit=10\r\nc=3\r\nabc\r\n\x01\x02 damaged\r\n")) << saved;
    EXPECT_EQ(ReadAll("function.txt"), "F(x)=x^2\r\nno definition\r\n");
}

// FF FE before text that is no UTF-16 (no zero bytes) is two stray bytes: the records behind them stay.
TEST_F(StoreFiles, AStrayUtf16MarkDoesNotLoseTheRecords) {
    WriteAll("mem.txt", "\xFF\xFE"
                        "a=1\r\nb=2\r\n");
    LoadSession(Here());
    std::string a, b;
    EXPECT_TRUE(Memory().Get("a", a));
    EXPECT_TRUE(Memory().Get("b", b));
    EXPECT_EQ(a + b, "12");
    // Real UTF-16 still reads as such.
    WriteAll("mem.txt", std::string("\xFF\xFE"
                                    "c\0=\0"
                                    "3\0\r\0\n\0",
                                    12));
    ResetEngineState();
    LoadSession(Here());
    std::string c;
    EXPECT_TRUE(Memory().Get("c", c));
    EXPECT_EQ(c, "3");
}

// A result longer than 64 KB, or holding a NUL or another control character, comes back; a line that is
// no entry of ours stays in the file across saves.
TEST_F(StoreFiles, HistoryKeepsLongAndOddLines) {
    const std::string path = dir.file("history");
    const HistoryEntry longOne{"Array(k,[k,1,20000])", std::string(70000, '7'), false};
    const HistoryEntry withNul{"x",
                               std::string("a\0b\x01"
                                           "c\x7f",
                                           6),
                               false};
    const std::string foreign = "foreign line with a NUL " + std::string(1, '\0') + std::string(70000, 'x');
    WriteAll(path, foreign + "\n");
    CalcHistory h;
    h.Load(path);
    EXPECT_EQ(TakeFileNotes(), std::vector<std::string>{"Không đọc được 1 dòng của tệp " + path +
                                                        "; các dòng ấy được giữ nguyên trong tệp"});
    h.Add(longOne);
    h.Add(withNul);
    ASSERT_TRUE(h.Save(path).ok());
    CalcHistory back;
    back.Load(path);
    EXPECT_EQ(back.entries(), (std::vector<HistoryEntry>{longOne, withNul}));
    EXPECT_TRUE(ReadAll(path).starts_with(foreign + "\n"));
    back.Add({"1+1", "2", false});
    ASSERT_TRUE(back.Save(path).ok());
    EXPECT_TRUE(ReadAll(path).starts_with(foreign + "\n")) << "kept at every save";
}

// A FIFO or a device behind any of the state files: the start neither hangs nor reads for ever, and the
// history is never written into them.
TEST_F(StoreFiles, SpecialFilesAsStateFilesAreNotRead) {
    ::mkfifo("history", 0600);
    ::mkfifo("settings", 0600);
    fs::create_symlink("/dev/zero", "calc_history");
    for (const char* name : {"history", "calc_history"}) {
        CalcHistory h;
        h.Load(name);
        EXPECT_TRUE(h.entries().empty());
        h.Add({"1", "1", false});
        EXPECT_FALSE(h.Save(name).ok());
    }
    EXPECT_TRUE(LoadKeepHistoryOption("settings")) << "on, as with no file";
    EXPECT_FALSE(SaveKeepHistoryOption("settings", false).ok());
}

// Read from the end in blocks of any size, a file gives the lines SplitLines gives of it whole, newest
// first, however its line ends fall across the blocks; a visit that stops has read only the newest lines.
TEST_F(StoreFiles, LinesFromTheEndAreTheLinesOfTheWholeFile) {
    std::mt19937 random(27);
    const char letters[] = {'a', 'b', '\r', '\n'};
    std::vector<std::string> texts = {"", "\n", "\r", "\r\n", "\n\r", "\r\r\n\n", "a", "a\r\nb", "\r\n\r\n\n"};
    for (int i = 0; i < 400; ++i) {
        std::string text(random() % 24, ' ');
        for (char& c : text) c = letters[random() % 4];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        WriteAll("lines", text);
        std::vector<std::string> whole = SplitLines(text);
        std::reverse(whole.begin(), whole.end());
        for (std::size_t block = 1; block <= 9; ++block) {
            std::vector<std::string> back;
            const auto all = [&](std::string_view line) {
                back.emplace_back(line);
                return true;
            };
            ASSERT_EQ(ReadStoreLinesFromEnd("lines", all, block), ReadStatus::Ok);
            ASSERT_EQ(back, whole) << testing::PrintToString(text) << " in blocks of " << block;
            // A visit that says stop at the first line still had that line.
            const std::size_t wanted = std::min<std::size_t>(whole.size(), std::max<std::size_t>(whole.size() / 2, 1));
            back.clear();
            ReadStoreLinesFromEnd(
                "lines", [&](std::string_view line) { return all(line) && back.size() < wanted; }, block);
            ASSERT_EQ(back,
                      std::vector<std::string>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(wanted)))
                << "stopped: " << testing::PrintToString(text) << " in blocks of " << block;
        }
    }
    EXPECT_EQ(ReadStoreLinesFromEnd("absent", [](std::string_view) { return true; }), ReadStatus::Missing);
}

// A value the display cannot take (big=1e5000 overflows it) is listed as stored with the reason, the
// names after it too; drovane-calc handles the same file.
TEST_F(StoreFiles, TheListingShowsWhatItCannotFormat) {
    WriteAll("mem.txt", "a=1\r\nbig=1e5000\r\nb=2\r\n");
    LoadSession(Here());
    const std::vector<std::string> lines = MemoryListing();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "a=1");
    EXPECT_TRUE(lines[3].starts_with("big=1e5000  (không hiển thị được: ")) << lines[3];
    EXPECT_EQ(lines[4], "b=2");
}

// A million names list a bounded part and say how many were left out.
TEST_F(StoreFiles, AHugeStoreListsABoundedPart) {
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += "v" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    WriteAll("mem.txt", text);
    LoadSession(Here());
    const std::vector<std::string> lines = MemoryListing();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMemoryListingLimit) + 4);
    EXPECT_EQ(lines[2], "v0=0");
    EXPECT_EQ(lines[lines.size() - 2],
              "... và " + std::to_string(1000000 - kMemoryListingLimit) + " biến nữa, không liệt kê");
}

// Thirty prompts ending at once, six entries each: all 180 are kept.
TEST_F(StoreFiles, PromptsEndingAtOnceKeepEveryEntry) {
    const std::string path = dir.file("calc_history");
    constexpr int kPrompts = 30, kEach = 6;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kPrompts; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            CalcHistory h;
            h.Load(path);
            for (int i = 0; i < kEach; ++i) h.Add({std::to_string(p) + "+" + std::to_string(i), "0", false});
            char byte;
            [[maybe_unused]] ssize_t n = ::read(gate[0], &byte, 1); // all save when the gate closes
            ::_exit(h.Save(path).ok() ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    CalcHistory all;
    all.Load(path);
    EXPECT_EQ(all.entries().size(), static_cast<std::size_t>(kPrompts * kEach));
}

// New state files and folders are private; an existing history others could read is tightened.
TEST_F(StoreFiles, HistoryIsPrivate) {
    ::umask(022);
    setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
    CalcHistory h;
    h.Add({"secret=1234", "1234", false});
    ASSERT_TRUE(h.Save(StateFile(kPromptHistoryFileName, true)).ok());
    struct stat st = {};
    ::stat(StateFile(kPromptHistoryFileName).c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::stat(StateFolder().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ::chmod(StateFile(kPromptHistoryFileName).c_str(), 0644);
    ::chmod(StateFolder().c_str(), 0755);
    CalcHistory again;
    again.Load(StateFile(kPromptHistoryFileName));
    LoadSession(Here());
    ::stat(StateFile(kPromptHistoryFileName).c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::stat(StateFolder().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    unsetenv("XDG_STATE_HOME");
}

} // namespace
} // namespace drovane
