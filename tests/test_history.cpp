// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/data_files.h"
#include "engine/store/file_report.h"
#include "engine/store/history.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Tests the calculation history through real files: entries are added or raw bytes written in a
// temporary folder, then saved, loaded again and compared as entries or as exact file text. Loaded
// uses a fresh CalcHistory for each call, so its result comes from the file and not from entries
// an earlier object still holds. Later tests cover the option to keep a history and the state
// folder, whose location depends on environment variables; these belong to the whole process, so a
// fixture saves them and puts them back.
std::vector<HistoryEntry> Loaded(const std::string& path) {
    CalcHistory h;
    h.Load(path);
    return h.entries();
}

TEST(History, EntriesComeBackAsTheyWere) {
    TempDir dir;
    // These texts hold characters the line format needs for itself: a CR, a real tab, and a
    // backslash followed by "t". The last two must stay distinct after a round trip.
    const std::vector<HistoryEntry> entries = {
        {"a=1+2*3", "7", false},
        {"Ln(0)", "EMathError : Lỗi khi xử lý hàm Ln\rCó thể đối số nằm ngoài vùng xác định hoặc tràn", true},
        {"x=\"a\\tb\"\t// tab, backslash", "0", false},
        {"(1,3,4,2)[2]  // số thứ 2 của mảng", "3", false},
    };
    CalcHistory h;
    for (const HistoryEntry& e : entries) h.Add(e);
    ASSERT_TRUE(h.Save(dir.file("history")).ok());
    EXPECT_EQ(Loaded(dir.file("history")), entries);
    // One line per entry, whatever the texts hold.
    const std::string bytes = ReadAll(dir.file("history"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);
}

// Each bad line is skipped alone; the good lines around it are kept.
TEST(History, DamagedOrForeignLinesAreSkippedOneByOne) {
    TempDir dir;
    // A good line is kind, tab, input, tab, outcome. Two literals are split before "2" because a
    // hex escape takes every hex digit after it: "\x012" would be one character. The NUL line
    // needs its length given, or the string would end at the first NUL.
    const std::vector<std::string> bad = {
        "",
        "_HiStOrY_V2_",     // libedit's own file
        "1+2",              // a shell history
        "=1+2\t3",          // no tab after the kind
        "?\t1+2\t3",        // unknown kind
        "=\t1+2",           // no outcome
        "=\t\t3",           // no input
        "=\t1+2\t3\textra", // a field too many
        "=\t1+2\\q\t3",     // unknown escape
        "=\t1+2\\\t3",      // escape cut by the end of the field
        "=\t1+\x01"
        "2\t3", // raw control character
        "=\t1+\xff\xfe"
        "2\t3",                                  // not UTF-8
        "=\t1\\n2\t3",                           // an input of two lines
        "=\t" + std::string(70000, '1') + "\t1", // longer than any input
        std::string("\0\0\0\0", 4),
    };
    // Good lines stand before and after the bad ones, so a reader that gave up at the first bad
    // line would lose the last entry.
    std::string file = "=\t1+1\t2\n";
    for (const std::string& line : bad) file += line + "\n";
    file += "!\t1/0\tEDivByZero : Lỗi chia cho 0\r\n"; // CR LF read as well
    WriteAll(dir.file("history"), file);
    EXPECT_EQ(Loaded(dir.file("history")),
              (std::vector<HistoryEntry>{{"1+1", "2", false}, {"1/0", "EDivByZero : Lỗi chia cho 0", true}}));
    // Each line is also parsed alone, so a failure names the line at fault; the cut to 40
    // characters keeps the 70000-digit one out of the message.
    for (const std::string& line : bad) {
        HistoryEntry e;
        EXPECT_FALSE(ParseHistoryLine(line, e)) << line.substr(0, 40);
    }
    EXPECT_TRUE(Loaded(dir.file("missing")).empty());
}

TEST(History, KeepsTheNewestThousand) {
    TempDir dir;
    CalcHistory h;
    // 1005 entries are five over the limit of 1000: "0" to "4" go, leaving "5" to "1004".
    for (int i = 0; i < 1005; ++i) h.Add({std::to_string(i), std::to_string(i), false});
    ASSERT_TRUE(h.Save(dir.file("history")).ok());
    const std::vector<HistoryEntry> back = Loaded(dir.file("history"));
    ASSERT_EQ(back.size(), CalcHistory::kLimit);
    EXPECT_EQ(back.front().input, "5");
    EXPECT_EQ(back.back().input, "1004");
}

// The file is read from its end until the kept entries are found: whatever its shape and length, the
// entries are the newest kLimit of those it holds, oldest first. The expected entries are those the
// test wrote, not what a reader made of them.
TEST(History, ReadFromTheEndGivesTheNewestEntriesOfEveryShapeOfFile) {
    struct Shape {
        const char* what;
        int entries;
        std::size_t outcomeLength;
        const char* lineEnd;
        bool finalLineEnd;
        // Counted from 1 so that 0 can mean none.
        std::size_t longOneAt = 0; // 1 + the entry whose outcome is longer than a block, 0: none
    };
    // With 1500 entries the kept ones are numbers 501 to 1500, so 1500 is the newest, 700 lies
    // among them and 501 is the oldest that must still be found.
    const Shape shapes[] = {
        {"empty", 0, 1, "\n", true},
        {"one entry, no final line end", 1, 5, "\n", false},
        {"CR LF", 40, 3, "\r\n", true},
        {"CR LF, none at the end", 40, 3, "\r\n", false},
        {"lone CR", 40, 3, "\r", true},
        {"fewer than kept", 999, 2, "\n", true},
        {"as many as kept", 1000, 2, "\n", true},
        {"one more than kept", 1001, 2, "\n", true},
        {"many blocks, CR LF", 5000, 120, "\r\n", true},
        {"many blocks, no final line end", 5000, 120, "\n", false},
        {"an entry longer than the first block, newest", 1500, 60, "\r\n", false, 1500},
        {"an entry longer than two blocks, among the kept", 1500, 60, "\n", true, 700},
        {"an entry longer than a block, oldest kept", 1500, 60, "\r\n", true, 501},
    };
    TempDir dir;
    for (const Shape& shape : shapes) {
        std::vector<HistoryEntry> written;
        std::string file;
        for (int i = 0; i < shape.entries; ++i) {
            // An outcome of 200000 characters must be read back, although an input of 70000 is
            // refused.
            const std::size_t length =
                static_cast<std::size_t>(i + 1) == shape.longOneAt ? 200000 : shape.outcomeLength;
            // The number makes each input unique, so a lost, doubled or shifted entry shows in the
            // comparison; every third entry is an error, to mix both kinds.
            written.push_back(
                {std::to_string(i) + "+0", std::string(length, static_cast<char>('a' + i % 26)), i % 3 == 0});
            file += HistoryLine(written.back());
            if (i % 97 == 5) file += std::string(shape.lineEnd) + "not an entry"; // damaged lines among them
            if (i + 1 < shape.entries || shape.finalLineEnd) file += shape.lineEnd;
        }
        WriteAll(dir.file("history"), file);
        const std::size_t kept = std::min<std::size_t>(written.size(), CalcHistory::kLimit);
        // The last kept entries as written: with 1001 the first is left out, with 999 all stay,
        // with none the range is empty.
        const std::vector<HistoryEntry> newest(written.end() - static_cast<std::ptrdiff_t>(kept), written.end());
        EXPECT_EQ(Loaded(dir.file("history")), newest) << shape.what;
        // Empties the collected notes about damaged lines, so they don't pile up over the shapes
        // or reach another test.
        TakeFileNotes();
    }
}

// The damaged lines a save keeps go before the entries: a start still counts them, and a save with
// nothing to add leaves a file as it is, however long.
TEST(History, ALongFileIsLeftAsItIsUntilSomethingIsAdded) {
    TempDir dir;
    const std::string path = dir.file("history");
    std::string entries;
    for (int i = 0; i < 1500; ++i) entries += HistoryLine({std::to_string(i), "0", false}) + "\n";
    const std::string file = "damaged one\ndamaged two\n" + entries;
    WriteAll(path, file);
    CalcHistory h;
    h.Load(path);
    ASSERT_EQ(h.entries().size(), CalcHistory::kLimit);
    EXPECT_EQ(h.entries().front().input, "500");
    // Memory holds 1000 entries here and the file 1500, so writing out what was loaded would lose
    // 500 of them.
    ASSERT_TRUE(h.Save(path).ok());
    EXPECT_EQ(ReadAll(path), file) << "nothing was added";
    // The new entry makes 1501, so the oldest one kept moves from 500 to 501.
    h.Add({"new", "1", false});
    ASSERT_TRUE(h.Save(path).ok());
    EXPECT_TRUE(ReadAll(path).starts_with("damaged one\ndamaged two\n=\t501\t0\n"));
    // Drops the notes of the steps above; the check below expects exactly the one from the next
    // load.
    TakeFileNotes();
    CalcHistory again;
    again.Load(path);
    EXPECT_EQ(TakeFileNotes(), std::vector<std::string>{"Không đọc được 2 dòng của tệp " + path +
                                                        "; các dòng ấy được giữ nguyên trong tệp"});
    EXPECT_EQ(again.entries().back().input, "new");
}

// Two copies running side by side each keep what they computed; saving again adds nothing twice.
TEST(History, SavingMergesWithWhatTheFileHoldsNow) {
    TempDir dir;
    const std::string path = dir.file("history");
    WriteAll(path, "=\told\t1\n");
    CalcHistory first, second;
    first.Load(path);
    second.Load(path);
    first.Add({"a", "1", false});
    second.Add({"b", "2", false});
    ASSERT_TRUE(first.Save(path).ok());
    ASSERT_TRUE(second.Save(path).ok());
    // By now the file holds old, a, b: the second save took in "a", which its object never loaded.
    // This save has nothing new, so "a" must not be written again.
    ASSERT_TRUE(first.Save(path).ok());
    first.Add({"c", "3", false});
    ASSERT_TRUE(first.Save(path).ok());
    std::vector<std::string> inputs;
    for (const HistoryEntry& e : Loaded(path)) inputs.push_back(e.input);
    EXPECT_EQ(inputs, (std::vector<std::string>{"old", "a", "b", "c"}));
}

TEST(History, ClearingForgetsTheKeptFileToo) {
    TempDir dir;
    const std::string path = dir.file("history");
    WriteAll(path, "=\told\t1\n");
    CalcHistory h;
    h.Load(path);
    h.Clear();
    // Unlike a save with nothing added, a save after Clear must write, and must not merge "old"
    // back in from the file.
    ASSERT_TRUE(h.Save(path).ok());
    EXPECT_EQ(ReadAll(path), "");
    h.Add({"new", "2", false});
    ASSERT_TRUE(h.Save(path).ok());
    EXPECT_EQ(Loaded(path), (std::vector<HistoryEntry>{{"new", "2", false}}));
}

TEST(History, AFailedSaveKeepsTheEntriesForTheNextOne) {
    TempDir dir;
    CalcHistory h;
    h.Add({"a", "1", false});
    EXPECT_FALSE(h.Save(dir.file("no-such-folder/history")).ok());
    // The failed save must not count "a" as written, or this one would leave it out.
    ASSERT_TRUE(h.Save(dir.file("history")).ok());
    EXPECT_EQ(Loaded(dir.file("history")).size(), 1u);
}

TEST(History, KeepOptionIsOnUnlessTheFileTurnsItOff) {
    TempDir dir;
    const std::string path = dir.file("settings");
    EXPECT_TRUE(LoadKeepHistoryOption(path)) << "no file";
    // Unreadable content leaves the default, on, and doesn't stop a later save from replacing it.
    WriteAll(path, "\xff\xfe junk\n");
    EXPECT_TRUE(LoadKeepHistoryOption(path));
    ASSERT_TRUE(SaveKeepHistoryOption(path, false).ok());
    EXPECT_FALSE(LoadKeepHistoryOption(path));
    ASSERT_TRUE(SaveKeepHistoryOption(path, true).ok());
    EXPECT_TRUE(LoadKeepHistoryOption(path));
}

class StateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values are copied into strings at once, because the pointer from getenv may not
        // survive a later setenv.
        for (const char* name : {"XDG_STATE_HOME", "HOME"})
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    }
    void TearDown() override {
        // Removed first, so a variable that was not set before the test ends up unset again; the
        // loop then restores the saved values.
        unsetenv("XDG_STATE_HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(StateFolderTest, FollowsXdgStateHomeAndFallsBackToTheHomeFolder) {
    setenv("HOME", dir.path().c_str(), 1);
    setenv("XDG_STATE_HOME", (dir.path() / "st").c_str(), 1);
    EXPECT_EQ(StateFile("history"), (dir.path() / "st" / "drovane" / "history").string());
    // An empty or relative value counts as not set, so the folder under HOME is used.
    for (const char* ignored : {"", "relative/state"}) {
        setenv("XDG_STATE_HOME", ignored, 1);
        EXPECT_EQ(StateFolder(), (dir.path() / ".local" / "state" / "drovane").string()) << ignored;
    }
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(StateFolder(), (dir.path() / ".local" / "state" / "drovane").string());
}

TEST_F(StateFolderTest, MakesMissingFoldersPrivate) {
    // Neither "a" nor "b" exists yet, so three levels have to be made.
    setenv("XDG_STATE_HOME", (dir.path() / "a" / "b").c_str(), 1);
    const std::string file = StateFile("history", true);
    ASSERT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "b" / "drovane"));
    struct stat st = {};
    ASSERT_EQ(::stat((dir.path() / "a" / "b" / "drovane").c_str(), &st), 0);
    // The mask leaves the permission bits alone: full access for the owner, none for group and
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    CalcHistory h;
    h.Add({"1", "1", false});
    EXPECT_TRUE(h.Save(file).ok());
}

} // namespace
} // namespace drovane
