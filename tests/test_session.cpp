// SPDX-License-Identifier: GPL-3.0-or-later
// The session's files: where they live, what a save leaves in them when other runs saved meanwhile, and
// what it leaves alone (links, read-only files, folders and devices named like them).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/session/engine_state.h"
#include "engine/session/session.h"
#include "engine/store/data_files.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

class Session : public test::EngineTest {
protected:
    test::TempDir dir;
    SessionFiles Here() const { return {kMemoryFileName, kFunctionsFileName}; }
};

std::string Failures(const std::vector<SaveFailure>& failures) {
    std::string text;
    for (const SaveFailure& f : failures) text += f.Message() + "\n";
    return text;
}

ino_t Inode(const std::string& path) {
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// A mem.txt in the working folder may be anyone's document (a shopping list): only a named one is used.
TEST_F(Session, FilesLiveInTheDataFolderWhateverTheWorkingFolderHolds) {
    EXPECT_EQ(SessionFiles::Default().memory, dir.dataHome("mem.txt"));
    EXPECT_EQ(SessionFiles::Default().functions, dir.dataHome("function.txt"));
    WriteAll("mem.txt", "a=1\r\n");
    fs::create_symlink("elsewhere/f.txt", "function.txt");
    EXPECT_EQ(SessionFiles::Default().memory, dir.dataHome("mem.txt"));
    EXPECT_EQ(SessionFiles::Default().functions, dir.dataHome("function.txt"));

    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored, as the XDG base-directory rules say
    if (!home.empty()) {
        EXPECT_EQ(DataHome(), home + "/.local/share/drovane");
        unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataHome(), home + "/.local/share/drovane");
    }
}

TEST_F(Session, FirstSaveCreatesTheDataFolderAndTheNextStartReadsIt) {
    const SessionFiles files = SessionFiles::Default();
    LoadSession(files);
    Memory().Set("v", "7");
    UserFunctions().Define("Sq(x)=x^2");
    ASSERT_EQ(Failures(SaveSession(files)), "");
    // A first run starts as after "reset memory", and saves what it started with.
    EXPECT_EQ(ReadAll(dir.dataHome("mem.txt")),
              "pi=3.1415926535897932384626433\r\ne=2.71828182845904523536028747\r\ndigit=10\r\nv=7\r\n");
    EXPECT_EQ(ReadAll(dir.dataHome("function.txt")), "Sq(x)=x^2\r\n");
    EXPECT_FALSE(fs::exists("mem.txt")) << "nothing written into the working folder";
    ResetEngineState();
    LoadSession(files);
    std::string v;
    EXPECT_TRUE(Memory().Get("v", v));
    EXPECT_EQ(v, "7");
}

// digit is read the same way by both programs (they share LoadSession): a number rounded half to even,
// modulo 256; anything else is text and leaves the decimals at 10.
TEST_F(Session, DigitFromTheFile) {
    const std::pair<const char*, int> cases[] = {{"4.6", 5},  {"2.5", 2},  {"300", 44},
                                                 {"-1", 255}, {"2*3", 10}, {"Sum(k,[k,1,1e18])", 10},
                                                 {"", 10},    {"abc", 10}};
    for (const auto& [text, decimals] : cases) {
        ResetEngineState();
        WriteAll("mem.txt", std::string("digit=") + text + "\r\n");
        LoadSession(Here());
        EXPECT_EQ(Decimals(), decimals) << text;
    }
}

// A run that changed nothing writes nothing, and bytes that come out the same are not rewritten.
TEST_F(Session, OnlyChangesAreWritten) {
    const std::string odd = "x = 5\nabc\n\ndigit=10\n"; // LF ends and lines a save would write otherwise
    WriteAll("mem.txt", odd);
    WriteAll("function.txt", "G=Sin\n");
    LoadSession(Here());
    std::string x;
    Memory().Get("abc", x);
    ASSERT_EQ(Failures(SaveSession(Here())), "");
    EXPECT_EQ(ReadAll("mem.txt"), odd);
    EXPECT_EQ(ReadAll("function.txt"), "G=Sin\n");

    WriteAll("same.txt", "12\r\n");
    const ino_t before = Inode("same.txt");
    ASSERT_TRUE(WriteFileAtomic("same.txt", "12\r\n"));
    EXPECT_EQ(Inode("same.txt"), before) << "rewritten although the bytes were the same";
    ASSERT_TRUE(WriteFileAtomic("same.txt", "13\r\n"));
    EXPECT_EQ(ReadAll("same.txt"), "13\r\n");
}

// Another run saved between this run's start and its end: both runs' changes survive.
TEST_F(Session, SaveAppliesThisRunsChangesToWhatIsOnFile) {
    WriteAll("mem.txt", "a=1\r\nkeep=2\r\ndigit=10\r\n");
    WriteAll("function.txt", "F(x)=x\r\nH(x)=x^3\r\n");
    LoadSession(Here());
    WriteAll("mem.txt", "a=1\r\nkeep=2\r\ndigit=10\r\nb=from the other run\r\n");
    WriteAll("function.txt", "F(x)=x\r\nH(x)=x^3\r\nG=Cos\r\n");

    Memory().Set("c", "3");
    Memory().Delete("a");
    Memory().Set("keep", "22");
    UserFunctions().Define("F(x)=2*x");
    UserFunctions().DeleteDefinition("h(x)=x^3");
    UserFunctions().Define("K=Tan");
    ASSERT_EQ(Failures(SaveSession(Here())), "");
    EXPECT_EQ(ReadAll("mem.txt"), "keep=22\r\ndigit=10\r\nb=from the other run\r\nc=3\r\n");
    EXPECT_EQ(ReadAll("function.txt"), "F(x)=2*x\r\nG=Cos\r\nK=Tan\r\n");
}

// A name the file holds twice reads as its last record, in the place of its first. A name this run
// changed is written once, so that the next start reads the change; the names it left keep their lines,
// and a line that holds no record stays after the records.
TEST_F(Session, ANameOnFileTwiceComesBackAsThisRunLeftIt) {
    WriteAll("mem.txt", "a=1\r\nb=2\r\na=3\r\nnot a record\r\nb=4\r\nc=5\r\nc=6\r\ndigit=10\r\n");
    const auto listing = [] {
        std::string out;
        for (const Variable& v : Memory().records()) out += v.name + "=" + v.value + ";";
        return out;
    };
    LoadSession(Here());
    EXPECT_EQ(listing(), "a=3;b=4;c=6;digit=10;");
    Memory().Set("a", "7");
    Memory().Delete("b");
    Memory().Set("d", "8");
    ASSERT_EQ(Failures(SaveSession(Here())), "");
    EXPECT_EQ(ReadAll("mem.txt"), "a=7\r\nc=5\r\nc=6\r\ndigit=10\r\nd=8\r\nnot a record\r\n");
    Memory().Clear();
    LoadSession(Here());
    EXPECT_EQ(listing(), "a=7;c=6;digit=10;d=8;");
}

TEST_F(Session, AResetClearsTheFileAsItSays) {
    WriteAll("mem.txt", "a=1\r\nb=2\r\n");
    LoadSession(Here());
    WriteAll("mem.txt", "a=1\r\nb=2\r\nz=9\r\n");
    Memory().Reset();
    Memory().Set("after", "1");
    ASSERT_EQ(Failures(SaveSession(Here())), "");
    EXPECT_EQ(ReadAll("mem.txt"),
              "pi=3.1415926535897932384626433\r\ne=2.71828182845904523536028747\r\ndigit=10\r\nafter=1\r\n");
}

// A link is saved through: the link stays, its target takes the new contents.
TEST_F(Session, LinksAreSavedThrough) {
    fs::create_directories("real/deeper");
    WriteAll("real/deeper/m.txt", "a=1\r\n");
    fs::create_symlink("deeper/m.txt", "real/hop");       // relative to the link's own folder
    fs::create_symlink("real/hop", "mem.txt");            // a chain of two
    fs::create_symlink("real/new-f.txt", "function.txt"); // dangling: the target is made
    LoadSession(Here());
    Memory().Set("b", "2");
    UserFunctions().Define("G=Sin");
    ASSERT_EQ(Failures(SaveSession(Here())), "");
    EXPECT_TRUE(fs::is_symlink("mem.txt"));
    EXPECT_TRUE(fs::is_symlink("real/hop"));
    EXPECT_TRUE(fs::is_symlink("function.txt"));
    EXPECT_EQ(ReadAll("real/deeper/m.txt"), "a=1\r\nb=2\r\ndigit=10\r\n");
    EXPECT_EQ(ReadAll("real/new-f.txt"), "G=Sin\r\n");
    EXPECT_EQ(std::set<std::string>({"m.txt"}), [] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator("real/deeper")) names.insert(e.path().filename().string());
        return names;
    }()) << "no temporary left beside the target";
}

// What cannot or must not be written is left as it was and reported; the store is not lost for it.
struct Unwritable {
    const char* name;
    std::function<void()> make; // makes mem.txt in the working folder
    const char* reason;
};

class UnwritableFile : public Session, public testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableFile, IsLeftAloneAndReported) {
    GetParam().make();
    struct stat before = {};
    ::lstat("mem.txt", &before);
    LoadSession(Here());
    Memory().Set("x", "1");
    const std::vector<SaveFailure> failures = SaveSession(Here());
    EXPECT_EQ(Failures(failures), std::string("Không ghi được tệp mem.txt: ") + GetParam().reason + "\n");
    struct stat after = {};
    ::lstat("mem.txt", &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Others lose what they could do with a file of the user's; nothing else changes.
    EXPECT_EQ(after.st_mode, S_ISREG(before.st_mode) ? before.st_mode & ~077u : before.st_mode);
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(ReadAll("mem.txt"), "a=1\r\n");
    }
    std::string x;
    EXPECT_TRUE(Memory().Get("x", x));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnwritableFile,
    testing::Values(Unwritable{"read_only",
                               [] {
                                   WriteAll("mem.txt", "a=1\r\n");
                                   ::chmod("mem.txt", 0444);
                               },
                               "không có quyền ghi"},
                    Unwritable{"folder", [] { fs::create_directory("mem.txt"); }, "đó là một thư mục"},
                    Unwritable{"fifo", [] { ::mkfifo("mem.txt", 0644); }, "không phải là tệp thường"},
                    Unwritable{"device_through_a_link", [] { fs::create_symlink("/dev/zero", "mem.txt"); },
                               "không phải là tệp thường"}),
    [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// The terminal says so and fails, instead of ending with 0 and nothing saved.
TEST_F(Session, TheTerminalReportsAFailedSave) {
    fs::create_directory("mem.txt");
    const test::CliResult r = test::RunCli({"--memory", "mem.txt", "a=1"});
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.err, "drovane-calc: Không ghi được tệp mem.txt: đó là một thư mục\n");
    EXPECT_EQ(r.code, 1);
    ResetEngineState();
    EXPECT_EQ(test::RunCli({"--no-save", "--memory", "mem.txt", "a=1"}).code, 0);
}

// A FIFO, a device or a folder named mem.txt is not read: the start neither hangs nor reads for ever.
TEST_F(Session, OnlyRegularFilesAreRead) {
    ::mkfifo("mem.txt", 0644);
    fs::create_symlink("/dev/zero", "function.txt");
    LoadSession(Here());
    EXPECT_EQ(Memory().count(), 0);
    EXPECT_TRUE(UserFunctions().definitions().empty());
}

// Runs `work` in a child process as the unprivileged user when we are root, so that permissions bind.
// Returns the child's exit status.
int AsUnprivileged(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A file the user may write in a folder the user may not (a shared folder, a sticky one): saved in place.
TEST_F(Session, WritableFileInAnUnwritableFolderIsSavedInPlace) {
    for (const mode_t folderMode : {0755, 01777}) {
        const fs::path folder = dir.path() / ("shared-" + std::to_string(folderMode));
        fs::create_directory(folder);
        const std::string file = (folder / "mem.txt").string();
        WriteAll(file, "a=1\r\n");
        ::chmod(file.c_str(), 0666);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0); // the saving user's own file
        }
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(folder.c_str(), ::geteuid() == 0 ? folderMode : 0555);
        if (::geteuid() != 0 && folderMode == 01777) continue; // the sticky case needs a second user
        const int status = AsUnprivileged([&] {
            ResetEngineState();
            LoadSession({file, (folder / "function.txt").string()});
            Memory().Set("b", "2");
            const std::vector<SaveFailure> failures = SaveSession({file, (folder / "function.txt").string()});
            return failures.empty() ? 0 : 1;
        });
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(status, 0) << folderMode;
        EXPECT_EQ(ReadAll(file), "a=1\r\nb=2\r\ndigit=10\r\n") << folderMode;
    }
}

// The session's files are the user's alone: a new one is made 0600, a replaced one loses what others
// could do and keeps the rest; a document keeps its mode as it is.
TEST_F(Session, PrivateFilesAreTheUsersAlone) {
    ::umask(022);
    WriteAll("mem.txt", "a=1\r\n");
    ::chmod("mem.txt", 0764);
    LoadSession(Here());
    Memory().Set("b", "2");
    UserFunctions().Define("G=Sin");
    ASSERT_EQ(Failures(SaveSession(Here())), "");
    struct stat st = {};
    ::stat("mem.txt", &st);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(ReadAll("mem.txt"), "a=1\r\nb=2\r\ndigit=10\r\n");
    ::stat("function.txt", &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "made by this save";

    WriteAll("picture.png", "old");
    ::chmod("picture.png", 0644);
    ASSERT_TRUE(WriteFileAtomic("picture.png", "new"));
    ::stat("picture.png", &st);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_TRUE(WriteFileAtomic("new-picture.png", "new"));
    ::stat("new-picture.png", &st);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "the umask decides";
}

// A history or data file that others could read is tightened when it is read, even by a run that never saves.
TEST_F(Session, ReadingTightensAFileOthersCouldRead) {
    WriteAll("mem.txt", "secret=1234\r\n");
    ::chmod("mem.txt", 0644);
    LoadSession(Here());
    struct stat st = {};
    ::stat("mem.txt", &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A temporary that a killed save left behind goes at the next start; one of a live process stays.
TEST_F(Session, StartRemovesTemporariesOfKilledSaves) {
    WriteAll("mem.txt", "a=1\r\n");
    const pid_t dead = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    WriteAll("mem.txt.tmp-" + std::to_string(dead), "half");
    WriteAll("mem.txt.tmp-" + std::to_string(::getppid()), "a live one");
    WriteAll("mem.txt.tmp-notes", "not ours");
    LoadSession(Here());
    EXPECT_FALSE(fs::exists("mem.txt.tmp-" + std::to_string(dead)));
    EXPECT_TRUE(fs::exists("mem.txt.tmp-" + std::to_string(::getppid())));
    EXPECT_TRUE(fs::exists("mem.txt.tmp-notes"));
}

// Many drovane-calc runs at once, each storing its own variable: every one of them is in the file.
void RunAtOnce(int processes, const std::string& round) {
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            [[maybe_unused]] ssize_t n = ::read(gate[0], &byte, 1); // all start when the gate closes
            ResetEngineState();
            const test::CliResult r = test::RunCli({"v" + round + "x" + std::to_string(i) + "=" + std::to_string(i)});
            ::_exit(r.code == 0 && r.err.empty() ? 0 : 1);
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
}

TEST_F(Session, ConcurrentRunsKeepEveryName) {
    for (const auto& [processes, rounds] : {std::pair{32, 1}, std::pair{64, 10}}) {
        for (int round = 0; round < rounds; ++round) {
            const std::string tag = std::to_string(processes) + "r" + std::to_string(round);
            RunAtOnce(processes, tag);
            ResetEngineState();
            LoadSession(SessionFiles::Default());
            int kept = 0;
            std::string value;
            for (int i = 0; i < processes; ++i) kept += Memory().Get("v" + tag + "x" + std::to_string(i), value);
            EXPECT_EQ(kept, processes) << tag;
        }
    }
}

} // namespace
} // namespace drovane
