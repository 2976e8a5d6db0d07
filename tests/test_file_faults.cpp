// SPDX-License-Identifier: GPL-3.0-or-later
// What the stores do when the disk, the process table or another user works against them: a save that
// cannot read the file again writes nothing and says so, each reason is told as it is, an in-place save
// on a full disk says what it wrote, a folder removed meanwhile is made again with a word, and links or
// files another account planted are neither followed, read nor written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/session/engine_state.h"
#include "engine/session/session.h"
#include "engine/store/data_files.h"
#include "engine/store/history.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using file_faults::Call;
using test::ReadAll;
using test::WriteAll;

constexpr uid_t kOther = 65534; // nobody: the second account of the tests run as root

class FileFaults : public test::EngineTest {
protected:
    void TearDown() override {
        file_faults::Clear();
        test::EngineTest::TearDown();
    }
    test::TempDir dir;
    SessionFiles Here() const { return {kMemoryFileName, kFunctionsFileName}; }
};

std::string Messages(const std::vector<SaveFailure>& failures) {
    std::string text;
    for (const SaveFailure& f : failures) text += f.Message() + "\n";
    return text;
}

std::string Records(int count, const char* prefix) {
    std::string text;
    for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return text;
}

// The save re-reads each file under its lock; when that read breaks, the file would be replaced by this
// run's changes alone (100 of 100 variables lost). Nothing is written and the failure is told.
TEST_F(FileFaults, ASaveWhoseReReadFailsWritesNothing) {
    struct Case {
        Call call;
        int error;
        const char* reason;
    };
    for (const Case& c :
         {Case{Call::Open, EMFILE, "quá nhiều tệp đang mở"}, Case{Call::Read, EIO, "lỗi đọc ghi của thiết bị"}}) {
        SCOPED_TRACE(c.reason);
        const std::string memory = Records(100, "v") + "digit=10\r\n";
        const std::string functions = "F1(x)=x\r\nF2(x)=x\r\nF3(x)=x\r\nF4(x)=x\r\nF5(x)=x\r\n";
        WriteAll("mem.txt", memory);
        WriteAll("function.txt", functions);
        ResetEngineState();
        LoadSession(Here());
        Memory().Set("new", "1");
        UserFunctions().Define("G=Sin");
        file_faults::Inject(c.call, c.error, 0, 2); // the re-read of each file
        EXPECT_EQ(Messages(SaveSession(Here())),
                  std::string("Không ghi được tệp mem.txt: không đọc lại được tệp để gộp, tệp được giữ nguyên (") +
                      c.reason +
                      ")\nKhông ghi được tệp function.txt: không đọc lại được tệp để gộp, tệp được giữ nguyên (" +
                      c.reason + ")\n");
        EXPECT_EQ(ReadAll("mem.txt"), memory);
        EXPECT_EQ(ReadAll("function.txt"), functions);
        file_faults::Clear();
        EXPECT_EQ(Messages(SaveSession(Here())), "") << "the changes stay for a later save";
        EXPECT_EQ(ReadAll("mem.txt"), memory + "new=1\r\n");
    }
}

// drovane-calc ends with 1 and the message, not 0 and an emptied file.
TEST_F(FileFaults, TheTerminalFailsWhenTheReReadFails) {
    WriteAll("mem.txt", Records(100, "v"));
    file_faults::Inject(Call::Read, EIO, 2); // the load reads (the bytes, then the end), the save's re-read breaks
    const test::CliResult r = test::RunCli({"--memory", "mem.txt", "a=1"});
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(
        r.err,
        "drovane-calc: Không ghi được tệp mem.txt: không đọc lại được tệp để gộp, tệp được giữ nguyên (lỗi đọc ghi của "
        "thiết bị)\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(ReadAll("mem.txt"), Records(100, "v"));
}

// Each way a write breaks is told by its own reason, never by a stale one, and the old file stays.
TEST_F(FileFaults, EachBrokenWriteIsToldByItsReason) {
    struct Case {
        Call call;
        int error;
        const char* reason;
    };
    for (const Case& c :
         {Case{Call::Write, ENOSPC, "đĩa đã đầy"}, Case{Call::Fsync, EIO, "lỗi đọc ghi của thiết bị"},
          Case{Call::Close, EIO, "lỗi đọc ghi của thiết bị"}, Case{Call::Rename, EIO, "lỗi đọc ghi của thiết bị"}}) {
        SCOPED_TRACE(c.reason);
        WriteAll("mem.txt", "a=1\r\n");
        ResetEngineState();
        LoadSession(Here());
        Memory().Set("b", "2");
        errno = EACCES; // what an earlier call left: must not come out as the reason
        file_faults::Inject(c.call, c.error);
        EXPECT_EQ(Messages(SaveSession(Here())), std::string("Không ghi được tệp mem.txt: ") + c.reason + "\n");
        EXPECT_EQ(ReadAll("mem.txt"), "a=1\r\n");
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"mem.txt"}) << "no temporary stays";
        file_faults::Clear();
    }
}

// A small tmpfs mounted on a folder for the test's length (root only).
class Mounted {
public:
    Mounted(const std::string& folder, const std::string& options) : folder_(folder) {
        fs::create_directory(folder);
        ok_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Mounted() {
        if (ok_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    bool ok() const { return ok_; }

private:
    std::string folder_;
    bool ok_ = false;
};

// A file system mounted read-only says so, not "no permission".
TEST_F(FileFaults, AReadOnlyFileSystemIsToldAsSuch) {
    Mounted ro("ro", "size=1m");
    if (!ro.ok()) GTEST_SKIP() << "mounting a file system needs root and a mount namespace that allows it";
    WriteAll("ro/mem.txt", "a=1\r\n");
    ASSERT_EQ(::mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const SessionFiles files{"ro/mem.txt", "ro/function.txt"};
    LoadSession(files);
    Memory().Set("b", "2");
    EXPECT_EQ(Messages(SaveSession(files)), "Không ghi được tệp ro/mem.txt: hệ thống tệp chỉ đọc\n");
    EXPECT_EQ(ReadAll("ro/mem.txt"), "a=1\r\n");
}

// Runs `work` in a child as the second account (when we are root), so that folder permissions bind;
// the child's exit status.
int AsOther(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(kOther) != 0 || ::setuid(kOther) != 0)) ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A file of the user's in a folder the user may not write is saved in place, on a disk with no room
// left. Its space is reserved first, so that the disk refuses before the old bytes are touched; where
// the file system cannot reserve, a write that stops keeps the complete lines written and says how many.
TEST_F(FileFaults, AnInPlaceSaveOnAFullDiskSaysWhatItWrote) {
    std::string old;
    for (int i = 0; i < 50; ++i) old += "old" + std::to_string(i) + "=" + std::string(50, '1') + "\r\n"; // < 4 KiB
    struct Case {
        bool reserves;
        std::string message;
    };
    for (const Case& c : {Case{true, "Không ghi được tệp full/mem.txt: đĩa đã đầy"},
                          Case{false, "Chỉ ghi được một phần tệp full/mem.txt: k/52 dòng đầu (đĩa đã đầy)"}}) {
        SCOPED_TRACE(c.message);
        Mounted full("full", "size=64k,mode=0755");
        if (!full.ok()) GTEST_SKIP() << "a full disk and a second user need root";
        WriteAll("full/mem.txt", old);
        ASSERT_EQ(::chown("full/mem.txt", kOther, kOther), 0);
        for (int i = 0; ::access("full", W_OK) == 0; ++i) { // fill every page left
            const int fd = ::open(("full/filler" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string page(4096, 'x');
            const bool room = fd >= 0 && ::write(fd, page.data(), page.size()) == 4096;
            if (fd >= 0) ::close(fd);
            if (!room) break;
        }
        ::chmod(dir.path().c_str(), 0755);
        std::string message;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        AsOther([&] {
            ResetEngineState();
            const SessionFiles files{"full/mem.txt", "full/function.txt"};
            LoadSession(files);
            Memory().Set("b", std::string(2000, '2')); // one page more than the old file holds
            if (!c.reserves) file_faults::Inject(Call::Fallocate, EOPNOTSUPP);
            std::string text;
            for (const SaveFailure& f : SaveSession(files)) text += f.Message();
            return ::write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
        });
        ::close(pipeFds[1]);
        char buffer[1024];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        const std::string after = ReadAll("full/mem.txt");
        if (c.reserves) {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(after, old);
        } else {
            const std::size_t lines = static_cast<std::size_t>(std::count(after.begin(), after.end(), '\n'));
            EXPECT_EQ(message,
                      "Chỉ ghi được một phần tệp full/mem.txt: " + std::to_string(lines) + "/52 dòng đầu (đĩa đã đầy)");
            EXPECT_GT(lines, 0u);
            EXPECT_LT(lines, 52u);
            EXPECT_EQ(after, old.substr(0, after.size())) << "the complete lines written, nothing torn";
        }
    }
}

// The data folder removed while the program ran is made again, and the user is told that the file now
// holds only this run's changes; drovane-calc still ends with 0, as the save itself went through.
TEST_F(FileFaults, ADataFolderRemovedDuringTheRunIsMadeAgainWithAWord) {
    fs::create_directories(dir.dataHome());
    WriteAll(dir.dataHome("mem.txt"), "a=1\r\n");
    const SessionFiles files = SessionFiles::Default();
    LoadSession(files);
    Memory().Set("b", "2");
    fs::remove_all(dir.dataHome());
    EXPECT_EQ(Messages(SaveSession(files)), "Thư mục " + dir.dataHome() +
                                                " đã bị xóa trong lúc chạy: đã tạo lại, tệp chỉ còn những gì lần chạy "
                                                "này thay đổi: " +
                                                dir.dataHome("mem.txt") + "\n");
    EXPECT_EQ(ReadAll(dir.dataHome("mem.txt")), "b=2\r\ndigit=10\r\n");
    struct stat st = {};
    ::stat(dir.dataHome().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// Another account's link in a sticky or world-writable folder is not followed (the kernel refuses such
// links too, and following them by hand would bypass it); another account's file is neither read nor
// written. The victim's own file behind the link stays as it was.
TEST_F(FileFaults, LinksAndFilesOfAnotherUserInASharedFolderAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting files as another user needs root";
    const std::string profile = dir.file("profile");
    WriteAll(profile, "export PATH=/usr/bin\n");
    for (const mode_t mode : {01777, 0777}) {
        SCOPED_TRACE(mode);
        fs::remove_all("shared");
        fs::create_directory("shared");
        ::chmod("shared", mode);
        ::chmod(dir.path().c_str(), 0755);
        ASSERT_EQ(AsOther([&] {
                      if (::symlink(profile.c_str(), "shared/mem.txt") != 0) return 1;
                      WriteAll("shared/function.txt", "Pi=3\r\n");
                      return ::chmod("shared/function.txt", 0666) == 0 ? 0 : 2;
                  }),
                  0);
        ResetEngineState();
        const SessionFiles files{"shared/mem.txt", "shared/function.txt"};
        LoadSession(files);
        EXPECT_TRUE(UserFunctions().definitions().empty()) << "the planted file is not read";
        Memory().Set("secret", "1234");
        UserFunctions().Define("G=Sin");
        EXPECT_EQ(Messages(SaveSession(files)),
                  "Không ghi được tệp shared/mem.txt: là liên kết do người dùng khác đặt trong thư mục dùng chung\n"
                  "Không ghi được tệp shared/function.txt: tệp thuộc về người dùng khác\n");
        EXPECT_EQ(ReadAll(profile), "export PATH=/usr/bin\n");
        EXPECT_EQ(ReadAll("shared/function.txt"), "Pi=3\r\n");
    }
}

// The same in the state folder: a link another account put there is not followed by the history.
TEST_F(FileFaults, ALinkPlantedInTheStateFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting files as another user needs root";
    const std::string victim = dir.file("victim");
    WriteAll(victim, "untouched\n");
    fs::create_directory("state");
    ::chmod("state", 0777);
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(AsOther([&] { return ::symlink(victim.c_str(), "state/calc_history") == 0 ? 0 : 1; }), 0);
    CalcHistory history;
    history.Load("state/calc_history");
    history.Add({"secret=1234", "1234", false});
    EXPECT_FALSE(history.Save("state/calc_history").ok());
    EXPECT_EQ(errno, kErrorForeignLink);
    EXPECT_EQ(ReadAll(victim), "untouched\n");
}

// A link that is the user's own, also in a shared folder, is still saved through.
TEST_F(FileFaults, TheUsersOwnLinkInASharedFolderIsSavedThrough) {
    fs::create_directory("shared");
    ::chmod("shared", 01777);
    WriteAll("real.txt", "a=1\r\n");
    fs::create_symlink(dir.file("real.txt"), "shared/mem.txt");
    const SessionFiles files{"shared/mem.txt", "shared/function.txt"};
    LoadSession(files);
    Memory().Set("b", "2");
    EXPECT_EQ(Messages(SaveSession(files)), "");
    EXPECT_EQ(ReadAll("real.txt"), "a=1\r\nb=2\r\ndigit=10\r\n");
}

} // namespace
} // namespace drovane
