// SPDX-License-Identifier: GPL-3.0-or-later
// A power cut right after a save: the file system's image is copied while it is still mounted (what the
// disk holds at that instant) and the copy mounted again, which replays its journal as a reboot does.
// Every file the programs keep must come back with what the save wrote. Needs root, loop devices and the
// file systems' tools; skipped with the reason where the machine lacks them.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/session/engine_state.h"
#include "engine/session/session.h"
#include "engine/store/history.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

bool Shell(const std::string& command) {
    return std::system(("PATH=\"$PATH:/usr/sbin:/sbin\" " + command + " >/dev/null 2>&1").c_str()) == 0;
}

struct FileSystem {
    const char* name;
    const char* tool;
    const char* options; // of the tool; the image's path follows
    const char* size;
};

class CrashImage : public test::EngineTest, public testing::WithParamInterface<FileSystem> {
protected:
    test::TempDir dir;
};

// The five files, filled as generation `g` of a run would leave them.
void SaveEverything(const std::string& folder, int g) {
    const std::string tag = std::to_string(g);
    ResetEngineState();
    const SessionFiles files{folder + "/mem.txt", folder + "/function.txt"};
    LoadSession(files);
    for (int i = 0; i < 20; ++i) Memory().Set("v" + std::to_string(i), tag);
    UserFunctions().Define("F(x)=x+" + tag);
    ASSERT_TRUE(SaveSession(files).empty());
    for (const char* name : {"history", "calc_history"}) {
        CalcHistory h;
        h.Load(folder + "/" + name);
        h.Add({"1+" + tag, tag, false});
        ASSERT_TRUE(h.Save(folder + "/" + name).ok());
    }
    ASSERT_TRUE(SaveKeepHistoryOption(folder + "/settings", g % 2 == 0).ok());
}

std::string Contents(const std::string& folder) {
    std::string all;
    for (const char* name : {"mem.txt", "function.txt", "history", "calc_history", "settings"})
        all += std::string(name) + ":" + ReadAll(folder + "/" + name) + "\n";
    return all;
}

TEST_P(CrashImage, EveryFileHoldsWhatTheSaveWrote) {
    const FileSystem& fsys = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "crash images need root to mount loop devices";
    if (!Shell(std::string("command -v ") + fsys.tool)) GTEST_SKIP() << fsys.tool << " is not installed";
    const std::string image = dir.file("disk.img"), crashed = dir.file("crashed.img");
    const std::string mnt = dir.file("mnt");
    fs::create_directory(mnt);
    ASSERT_TRUE(Shell("truncate -s " + std::string(fsys.size) + " " + image));
    ASSERT_TRUE(Shell(std::string(fsys.tool) + " " + fsys.options + " " + image)) << fsys.tool;
    if (!Shell("mount -o loop " + image + " " + mnt)) GTEST_SKIP() << "loop mounts are not allowed here";

    SaveEverything(mnt, 1);
    ::sync(); // generation 1 is on the disk whatever happens
    SaveEverything(mnt, 2);
    const std::string saved = Contents(mnt);
    // The power goes now: only what reached the disk is in the copy.
    const bool copied = Shell("cp --sparse=always " + image + " " + crashed);
    Shell("umount " + mnt);
    ASSERT_TRUE(copied);
    if (std::string(fsys.name) == "btrfs") Shell("btrfs device scan --forget");
    ASSERT_TRUE(Shell("mount -o loop " + crashed + " " + mnt)) << "the crashed image mounts again";
    const std::string after = Contents(mnt);
    Shell("umount " + mnt);
    EXPECT_EQ(after, saved);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CrashImage,
                         testing::Values(FileSystem{"ext4", "mkfs.ext4", "-q -F", "64M"},
                                         FileSystem{"xfs", "mkfs.xfs", "-q -f", "320M"},
                                         FileSystem{"btrfs", "mkfs.btrfs", "-q -f", "128M"}),
                         [](const testing::TestParamInfo<FileSystem>& info) { return std::string(info.param.name); });

} // namespace
} // namespace drovane
