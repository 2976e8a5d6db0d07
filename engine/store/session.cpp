// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "engine/store/data_files.h"
#include "engine/text/text_file.h"

namespace drovane {
namespace {

// A bare name such as "mem.txt" has an empty parent path, which can be neither opened nor created
// as a folder, so "." stands in for it.
std::string FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

// flock on the folder itself: every run that saves there waits for the one saving, and no lock file is
// left beside the user's files.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // drops the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Re-reads the file under the lock and writes what `merge` makes of its lines; 0 or the errno.
int SaveMerged(const std::string& path,
               const std::function<std::vector<std::string>(std::vector<std::string>)>& merge) {
    const std::string target = ResolveLinks(path);
    const std::string folder = FolderOf(target);
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
    // The lock has to come before the read and last past the write; otherwise another run could
    // save in between and its lines would be overwritten. The return value, errno included, is
    // worked out before the destructor closes the descriptor.
    FolderLock lock(folder);
    std::vector<std::string> lines;
    ReadStoreLines(target, lines); // a missing file: nothing to merge with
    return WriteTextLinesAtomic(target, merge(std::move(lines))) ? 0 : errno;
}

const char* Reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return msg::SaveNoPermission.data();
    case EROFS:
        return msg::SaveReadOnlyFileSystem.data();
    case ENOSPC:
    case EDQUOT:
        return msg::SaveDiskFull.data();
    case EFBIG:
        return msg::SaveTooLarge.data();
    case EISDIR:
        return msg::SaveIsFolder.data();
    case EINVAL:
        return msg::SaveNotRegular.data();
    case ENOENT:
    case ENOTDIR:
        return msg::SaveNoFolder.data();
    default:
        return std::strerror(error);
    }
}

} // namespace

SessionFiles SessionFiles::Default() {
    return {SessionFilePath(kMemoryFileName), SessionFilePath(kFunctionsFileName)};
}

void LoadSession(const SessionFiles& files) {
    RemoveStaleTemporaries({files.memory, files.functions});
    std::error_code ec;
    const bool firstRun = !std::filesystem::exists(files.memory, ec);
    Memory().LoadFromFile(files.memory);
    UserFunctions().LoadFromFile(files.functions);
    Memory().ForgetChanges();
    UserFunctions().ForgetChanges();
    // Without a memory file the run starts as after "reset memory", so that pi and e are known; they count
    // as this run's own records and are saved with it.
    if (firstRun) Memory().SetDefaults();
}

std::string SaveFailure::Message() const {
    return std::string(msg::FileNotWritten) + path + ": " + Reason(error);
}

std::vector<SaveFailure> SaveSession(const SessionFiles& files) {
    const std::string digit = std::to_string(static_cast<int>(Decimals()));
    if (std::string stored; !Memory().Get("digit", stored) || stored != digit) Memory().Set("digit", digit);

    std::vector<SaveFailure> failures;
    if (Memory().Changed()) {
        const int error = SaveMerged(files.memory, [](std::vector<std::string> lines) {
            std::vector<Variable> onFile;
            onFile.reserve(lines.size());
            for (const std::string& line : lines) onFile.push_back(VariableStore::ParseLine(line));
            lines.clear();
            for (const Variable& record : Memory().MergedOver(std::move(onFile)))
                lines.push_back(VariableStore::RecordLine(record));
            return lines;
        });
        if (error) failures.push_back({files.memory, error});
    }
    if (UserFunctions().Changed()) {
        const int error = SaveMerged(files.functions, [](std::vector<std::string> lines) {
            return UserFunctions().MergedOver(std::move(lines));
        });
        if (error) failures.push_back({files.functions, error});
    }
    return failures;
}

} // namespace drovane
