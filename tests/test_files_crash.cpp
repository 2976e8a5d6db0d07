// SPDX-License-Identifier: GPL-3.0-or-later
// Saving never loses data: a save killed at any moment, a save into a read-only folder or onto a full disk
// leaves the old file whole, and damaged files load without a crash, keeping what can be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/session/engine_state.h"
#include "engine/store/data_files.h"
#include "engine/store/memory.h"
#include "engine/store/primes.h"
#include "engine/store/user_functions.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

// One kind of file the program saves. Fill() puts generation g of its contents into the engine (in the
// parent, so that a forked child only has to save), Save() writes it as the program does.
struct SavedFile {
    const char* name;
    std::function<void(int generation)> fill;
    std::function<void(const std::string& path)> save;
};

// Big enough that a save takes a while, so that kills land in every phase of it.
constexpr int kRecords = 4000;

std::string ScriptText(int generation) {
    std::string text;
    for (int i = 0; i < kRecords; ++i)
        text += "WRITE:\"dòng " + std::to_string(i) + " của thế hệ " + std::to_string(generation) + "\":x+" +
                std::to_string(i) + "\r\n";
    return text;
}

std::string g_script;

// Building a store of thousands of records by its own operations takes a while; each generation is built
// once and copied in afterwards.
template <typename Store> void FillCached(Store& target, int generation, void (*build)(Store&, int)) {
    static Store cache[2];
    static bool built[2] = {false, false};
    if (!built[generation]) {
        build(cache[generation], generation);
        built[generation] = true;
    }
    target = cache[generation];
}

std::vector<SavedFile> SavedFiles() {
    return {
        {"mem.txt",
         [](int g) {
             FillCached<VariableStore>(Memory(), g, [](VariableStore& store, int gen) {
                 for (int i = 0; i < kRecords; ++i)
                     store.Set("biến" + std::to_string(i), std::to_string(gen * 1000000 + i) + ",1.5,2.5");
             });
         },
         [](const std::string& path) { static_cast<void>(Memory().SaveToFile(path)); }},
        {"function.txt",
         [](int g) {
             FillCached<UserFunctionStore>(UserFunctions(), g, [](UserFunctionStore& store, int gen) {
                 for (int i = 0; i < kRecords; ++i)
                     store.Define("Hàm" + std::to_string(i) + "(a,b)=a*" + std::to_string(gen) + "+b^" +
                                  std::to_string(i));
             });
         },
         [](const std::string& path) { static_cast<void>(UserFunctions().SaveToFile(path)); }},
        {"script.rtf", [](int g) { g_script = ScriptText(g); },
         [](const std::string& path) { WriteFileAtomic(path, g_script); }},
    };
}

void PrintTo(const SavedFile& file, std::ostream* os) {
    *os << file.name;
}

std::string Describe(const testing::TestParamInfo<SavedFile>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The bytes a clean save of generation g writes.
std::string Reference(const SavedFile& file, int generation, const fs::path& scratch) {
    const std::string path = (scratch / ("ref-" + std::to_string(generation))).string();
    file.fill(generation);
    file.save(path);
    return ReadAll(path);
}

// Runs the save in a child process, killing it after `delay` (never when delay is negative).
void SaveInChild(const SavedFile& file, const std::string& path, std::chrono::microseconds delay) {
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        file.save(path);
        _exit(0);
    }
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Whatever the killed program had started is ours now (we are its subreaper): wait for it too.
    while (waitpid(-1, &status, 0) > 0) {
    }
}

class KillWhileSaving : public testing::TestWithParam<SavedFile> {
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

TEST_P(KillWhileSaving, LeavesOldOrNewFileAndNoTemporary) {
    const SavedFile& file = GetParam();
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    test::TempDir scratch;
    const fs::path folder = scratch.path() / "work";
    fs::create_directory(folder);
    const std::string target = (folder / file.name).string();
    const std::string versions[2] = {Reference(file, 0, scratch.path()), Reference(file, 1, scratch.path())};
    ASSERT_NE(versions[0], versions[1]);
    ASSERT_GT(versions[0].size(), 50000u);

    // How long a whole save takes here, so that the kills spread over all of it.
    WriteAll(target, versions[0]);
    file.fill(1);
    auto start = std::chrono::steady_clock::now();
    SaveInChild(file, target, std::chrono::microseconds(-1));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(ReadAll(target), versions[1]);

    std::mt19937 random(20261220);
    std::uniform_int_distribution<long> moment(0, whole.count() * 3 / 2);
    int current = 1, sawOld = 0, sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        const int next = 1 - current;
        file.fill(next);
        SaveInChild(file, target, std::chrono::microseconds(moment(random)));
        const std::string now = ReadAll(target);
        if (now == versions[next]) {
            current = next;
            ++sawNew;
        } else {
            ASSERT_EQ(now, versions[current]) << "round " << round << ": neither the old nor the new file";
            ++sawOld;
        }
        // A kill between creating the temporary and renaming it leaves it for the next start to remove.
        RemoveStaleTemporaries({target});
        ASSERT_EQ(Listing(folder), std::set<std::string>{file.name}) << "round " << round;
    }
    // Both outcomes must occur, or the kills did not land inside the saves.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, KillWhileSaving, testing::ValuesIn(SavedFiles()), Describe);

// A folder the save cannot write to, or a disk that fills up during the save.
struct Obstacle {
    const char* name;
    // Prepares `folder` (which already holds the old file) and returns false when it cannot here.
    std::function<bool(const fs::path& folder)> setUp;
    std::function<void(const fs::path& folder)> tearDown;
    bool inChild; // the obstacle is a limit of the saving process
};

void PrintTo(const Obstacle& obstacle, std::ostream* os) {
    *os << obstacle.name;
}

bool Mount(const fs::path& folder, const char* options) {
    return geteuid() == 0 && mount("drovane-test", folder.c_str(), "tmpfs", 0, options) == 0;
}

std::vector<Obstacle> Obstacles() {
    return {
        {"read_only_folder",
         [](const fs::path& folder) {
             if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
             // Root writes through permissions; a read-only file system stops it.
             const std::string old = ReadAll((folder / "old").string());
             if (!Mount(folder, "size=4m")) return false;
             WriteAll((folder / "old").string(), old);
             return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         },
         [](const fs::path& folder) {
             if (geteuid() != 0)
                 chmod(folder.c_str(), 0755);
             else
                 umount2(folder.c_str(), MNT_DETACH);
         },
         false},
        {"full_disk",
         [](const fs::path& folder) {
             const std::string old = ReadAll((folder / "old").string());
             if (!Mount(folder, "size=512k")) return false;
             WriteAll((folder / "old").string(), old);
             // Fill what is left, so that the new contents cannot fit.
             WriteAll((folder / "filler").string(), std::string(512 * 1024, 'x'));
             return fs::exists(folder / "old");
         },
         [](const fs::path& folder) { umount2(folder.c_str(), MNT_DETACH); }, false},
        // Works without root: writes past 64 KiB fail as on a full disk.
        {"file_size_limit", [](const fs::path&) { return true; }, [](const fs::path&) {}, true},
    };
}

class FailedSave : public testing::TestWithParam<std::tuple<SavedFile, Obstacle>> {
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

TEST_P(FailedSave, KeepsOldFileWhole) {
    const auto& [file, obstacle] = GetParam();
    test::TempDir scratch;
    const fs::path folder = scratch.path() / "work";
    fs::create_directory(folder);
    // The old file is small; the new one does not fit the obstacles.
    file.fill(0);
    file.save((folder / "old").string());
    const std::string old = ReadAll((folder / "old").string());
    ASSERT_FALSE(old.empty());
    if (!obstacle.setUp(folder)) {
        obstacle.tearDown(folder);
        GTEST_SKIP() << obstacle.name << " cannot be set up here";
    }
    std::set<std::string> before = Listing(folder);
    fs::path target = folder / "old";

    file.fill(1);
    if (obstacle.inChild) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            file.save(target.string());
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the save must fail quietly";
    } else {
        file.save(target.string());
    }
    const std::string after = ReadAll(target.string());
    std::set<std::string> listing = Listing(folder);
    obstacle.tearDown(folder);
    EXPECT_EQ(after, old);
    EXPECT_EQ(listing, before) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Files, FailedSave,
                         testing::Combine(testing::ValuesIn(SavedFiles()), testing::ValuesIn(Obstacles())),
                         [](const testing::TestParamInfo<std::tuple<SavedFile, Obstacle>>& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

} // namespace
} // namespace drovane

namespace drovane {
namespace {

// The store's records, one "name=value" each, for comparing loads.
std::vector<std::string> MemoryLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < Memory().count(); ++i) lines.push_back(Memory()[i].name + "=" + Memory()[i].value);
    return lines;
}

bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

const std::vector<std::string> kMemLines = {"pi=3.1415926535897932384626433", "tên=văn bản", "x=5.00000000000000E+0000",
                                            "danh=1,4,9", "ghi chú=đã lưu"};
const std::vector<std::string> kFunctionLines = {"Tenham(a,b)=a^2+b^2", "Bình(x)=x*x", "G=Sin", "", "Tổng(a,b)=a+b"};

std::string Joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> apply;
    // Lines of the good file that must come back unchanged (the others may be changed or missing).
    std::vector<int> kept;
};

// Damage that spares the lines listed.
std::vector<Damage> Damages() {
    auto offsetOfLine = [](const std::string& good, int line) {
        std::size_t at = 0;
        for (int i = 0; i < line; ++i) at = good.find("\r\n", at) + 2;
        return at;
    };
    return {
        {"empty", [](const std::string&) { return std::string(); }, {}},
        {"truncated after two lines", [=](const std::string& g) { return g.substr(0, offsetOfLine(g, 2)); }, {0, 1}},
        {"truncated inside a letter",
         [=](const std::string& g) {
             return g.substr(0, offsetOfLine(g, 1) + g.substr(offsetOfLine(g, 1)).find("\xC3") + 1);
         },
         {0}},
        {"truncated at the end, no line end",
         [](const std::string& g) { return g.substr(0, g.size() - 2); },
         {0, 1, 2, 3, 4}},
        {"a bit flipped in the second line",
         [=](const std::string& g) {
             std::string d = g;
             d[offsetOfLine(g, 1) + 1] ^= 0x80;
             return d;
         },
         {0, 2, 3, 4}},
        {"every bit of one byte flipped",
         [=](const std::string& g) {
             std::string d = g;
             d[offsetOfLine(g, 3)] = static_cast<char>(~d[offsetOfLine(g, 3)]);
             return d;
         },
         {0, 1, 2, 4}},
        {"invalid UTF-8 in the middle line",
         [=](const std::string& g) {
             return g.substr(0, offsetOfLine(g, 2)) + "\xFF\xFE\xC0z=1\r\n" + g.substr(offsetOfLine(g, 2));
         },
         {0, 1, 2, 3, 4}},
        {"NUL bytes and control characters",
         [](const std::string& g) { return std::string("\0\x01\x1b[2J=\0\r\n", 10) + g; },
         {0, 1, 2, 3, 4}},
        {"a UTF-8 mark with invalid bytes behind it",
         [](const std::string& g) { return "\xEF\xBB\xBF\xBF=A\r\n" + g; },
         {0, 1, 2, 3, 4}},
        {"two UTF-8 marks", [](const std::string& g) { return "\xEF\xBB\xBF\xEF\xBB\xBF" + g; }, {0, 1, 2, 3, 4}},
        {"a UTF-16 mark with an odd byte count", [](const std::string& g) { return "\xFF\xFE" + g.substr(1); }, {}},
    };
}

class DamagedFile : public testing::TestWithParam<Damage> {
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Every line that survived loads as it was, and what was loaded is valid UTF-8 that loads back the same.
TEST_P(DamagedFile, MemoryKeepsEveryReadableLine) {
    test::TempDir dir;
    test::WriteAll("mem.txt", GetParam().apply(Joined(kMemLines)));
    Memory().LoadFromFile("mem.txt");
    const std::vector<std::string> loaded = MemoryLines();
    for (int i : GetParam().kept)
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), kMemLines[static_cast<std::size_t>(i)]), loaded.end())
            << kMemLines[static_cast<std::size_t>(i)];
    for (const std::string& line : loaded) EXPECT_TRUE(IsValidUtf8(line)) << line;
    ASSERT_TRUE(Memory().SaveToFile("again.txt").ok());
    Memory().Clear();
    Memory().LoadFromFile("again.txt");
    EXPECT_EQ(MemoryLines(), loaded);
}

TEST_P(DamagedFile, FunctionsKeepEveryReadableLine) {
    test::TempDir dir;
    test::WriteAll("function.txt", GetParam().apply(Joined(kFunctionLines)));
    UserFunctions().LoadFromFile("function.txt");
    const std::vector<std::string> loaded = UserFunctions().definitions();
    for (int i : GetParam().kept)
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), kFunctionLines[static_cast<std::size_t>(i)]), loaded.end())
            << kFunctionLines[static_cast<std::size_t>(i)];
    for (const std::string& line : loaded) EXPECT_TRUE(IsValidUtf8(line)) << line;
    ASSERT_TRUE(UserFunctions().SaveToFile("again.txt").ok());
    UserFunctions().Clear();
    UserFunctions().LoadFromFile("again.txt");
    EXPECT_EQ(UserFunctions().definitions(), loaded);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, testing::ValuesIn(Damages()),
                         [](const testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// 100 MB in lines of 1 MB: both loaders read it whole.
TEST(HugeFile, HundredMegabytesLoad) {
    ResetEngineState();
    test::TempDir dir;
    const std::string value(1 << 20, '7');
    std::string bytes;
    bytes.reserve(101u << 20);
    for (int i = 0; i < 100; ++i) bytes += "v" + std::to_string(i) + "=" + value + "\r\n";
    bytes += "last=1\r\n";
    test::WriteAll("mem.txt", bytes);
    Memory().LoadFromFile("mem.txt");
    ASSERT_EQ(Memory().count(), 101);
    EXPECT_EQ(Memory()[42].value, value);
    EXPECT_EQ(Memory()[100].value, "1");
    Memory().Clear();

    test::WriteAll("function.txt", bytes);
    bytes.clear();
    UserFunctions().LoadFromFile("function.txt");
    ASSERT_EQ(UserFunctions().definitions().size(), 101u);
    EXPECT_EQ(UserFunctions().definitions()[100], "last=1");
    ResetEngineState();
}

} // namespace
} // namespace drovane

namespace drovane {
namespace {

// Help.rtf and prime.txt are found from any folder; a copy in the working folder still comes first.
TEST(DataFiles, FoundFromAFolderWithoutThem) {
    test::TempDir dir;
    const std::string found = FindDataFile("prime.txt");
    EXPECT_NE(found, "prime.txt");
    EXPECT_TRUE(std::filesystem::exists(found)) << found;
    EXPECT_EQ(FindDataFile("no-such-file.txt"), "no-such-file.txt");
    test::WriteAll("prime.txt", "2\r\n3\r\n");
    EXPECT_EQ(FindDataFile("prime.txt"), "prime.txt");
}

// An installed program finds its data in drovane/ of a folder of $XDG_DATA_DIRS, in the order given.
TEST(DataFiles, LookedUpThroughXdgDataDirs) {
    test::TempDir dir;
    for (const char* folder : {"a/drovane", "b/drovane"}) std::filesystem::create_directories(folder);
    test::WriteAll("b/drovane/only-b.txt", "b");
    test::WriteAll("a/drovane/both.txt", "a");
    test::WriteAll("b/drovane/both.txt", "b");
    const char* old = std::getenv("XDG_DATA_DIRS");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_DIRS",
           ("relative:" + (dir.path() / "a").string() + ":" + (dir.path() / "b").string() + "/").c_str(), 1);
    std::filesystem::current_path(dir.path() / "a"); // the working folder holds neither
    EXPECT_EQ(FindDataFile("only-b.txt"), (dir.path() / "b" / "drovane" / "only-b.txt").string());
    EXPECT_EQ(FindDataFile("both.txt"), (dir.path() / "a" / "drovane" / "both.txt").string());
    EXPECT_EQ(FindDataFile("nowhere.txt"), "nowhere.txt");
    if (old)
        setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
}

// The terminal names its table at start and reads it only when an expression first asks for a prime.
TEST(DataFiles, PrimeTableReadAtFirstLookUp) {
    test::TempDir dir;
    test::WriteAll("p.txt", "2\r\n3\r\n5\r\n");
    PrimeTable table;
    table.LoadTableOnFirstUse("p.txt");
    test::WriteAll("p.txt", "2\r\n3\r\n5\r\n7\r\n");
    EXPECT_EQ(table.NthPrime(4), 7);
    EXPECT_TRUE(table.TestPrime(7));

    PrimeTable missing;
    missing.LoadTableOnFirstUse("missing.txt");
    EXPECT_ENGINE_ERROR(missing.TestPrime(7), kind::Exception, "Lỗi đọc File missing.txt");
    EXPECT_FALSE(missing.loaded());
}

// Named by its data-file name, the table is also looked for only then: a start spends nothing on it, and
// a table found nowhere is no table, not an unreadable file.
TEST(DataFiles, PrimeTableLookedForAtFirstLookUp) {
    test::TempDir dir;
    PrimeTable table;
    table.FindTableOnFirstUse("p.txt");
    test::WriteAll("p.txt", "2\r\n3\r\n5\r\n7\r\n");
    EXPECT_EQ(table.NthPrime(4), 7);

    PrimeTable nowhere;
    nowhere.FindTableOnFirstUse("nowhere-prime.txt");
    EXPECT_ENGINE_ERROR(nowhere.NthPrime(1), kind::Exception, "Chưa tải gói số nguyên tố");
    EXPECT_FALSE(nowhere.loaded());
}

} // namespace
} // namespace drovane
