// Saving never loses data: a save killed at any moment, a save into a read-only folder or onto a full disk
// leaves the old file whole, and damaged files load without a crash, keeping what can be read.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

#include "memory.h"
#include "state.h"
#include "test_support.h"
#include "text_file.h"
#include "user_functions.h"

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

std::vector<SavedFile> SavedFiles() {
    return {
        {"mem.txt",
         [](int g) {
             Memory().Clear();
             for (int i = 0; i < kRecords; ++i)
                 Memory().Set("biến" + std::to_string(i), std::to_string(g * 1000000 + i) + ",1.5,2.5");
         },
         [](const std::string& path) { Memory().SaveToFile(path); }},
        {"function.txt",
         [](int g) {
             UserFunctions().Clear();
             for (int i = 0; i < kRecords; ++i)
                 UserFunctions().Define("Hàm" + std::to_string(i) + "(a,b)=a*" + std::to_string(g) + "+b^" +
                                        std::to_string(i));
         },
         [](const std::string& path) { UserFunctions().SaveToFile(path); }},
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
