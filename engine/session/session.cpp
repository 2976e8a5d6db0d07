// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/session/session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include "engine/core/messages.h"
#include "engine/session/engine_state.h"
#include "engine/store/data_files.h"
#include "engine/text/text_file.h"

namespace drovane {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::set<std::string> g_loaded; // the files this run read: their folder was there

// Re-reads the file under the lock and writes what `merge` makes of its text.
SaveFailure SaveMerged(const std::string& path, const std::function<std::string(std::string_view text)>& merge) {
    SaveFailure result{path, 0};
    std::string target;
    if ((result.error = ResolveOwnLinks(path, target)) != 0) return result;
    const std::string folder = FolderOf(target);
    if (!IsFolder(folder)) {
        if (!MakePrivateFolders(folder)) {
            result.error = errno;
            return result;
        }
        if (g_loaded.count(path)) result.kind = SaveFailure::Kind::Recreated;
    }
    FolderLock lock(folder);
    std::string bytes;
    // A file that cannot be read now would be replaced by this run's changes alone.
    if (ReadStoreBytes(target, bytes) == ReadStatus::Failed) {
        // What no save could replace says so itself; a read that broke down is told as such.
        const int error = errno;
        const bool unwritable = error == EISDIR || error == EINVAL || error == kErrorForeignFile;
        return {path, error, unwritable ? SaveFailure::Kind::NotWritten : SaveFailure::Kind::Reread};
    }
    DecodeTextInPlace(bytes);
    bytes = merge(bytes);
    if (const SaveResult written = SaveResult::OfWrite(WriteFileAtomic(target, bytes, FileKind::Private), path);
        !written.ok())
        return *written.failure();
    return result;
}

} // namespace

SessionFiles SessionFiles::Default() {
    return {SessionFilePath(kMemoryFileName), SessionFilePath(kFunctionsFileName)};
}

void LoadSession(const SessionFiles& files) {
    RemoveStaleTemporaries({files.memory, files.functions});
    struct stat memoryFile;
    const bool firstRun = ::stat(files.memory.c_str(), &memoryFile) != 0 && errno == ENOENT;
    TightenProgramFolders();
    TakeFileNotes(); // a new run's start: what an earlier load noted is gone
    g_loaded.clear();
    for (const std::string* path : {&files.memory, &files.functions})
        if (struct stat st; ::stat(path->c_str(), &st) == 0) g_loaded.insert(*path);
    NoteUnreadableLines(files.memory, Memory().LoadFromFile(files.memory));
    NoteUnreadableLines(files.functions, UserFunctions().LoadFromFile(files.functions));
    Memory().ForgetChanges();
    UserFunctions().ForgetChanges();
    // Without a memory file the run starts as after "reset memory", so that pi and e are known; they count
    // as this run's own records and are saved with it.
    if (firstRun) Memory().SetDefaults();
}

std::vector<SaveFailure> SaveSession(const SessionFiles& files) {
    const std::string digit = std::to_string(static_cast<int>(Decimals()));
    if (std::string stored; !Memory().Get("digit", stored) || stored != digit) Memory().Set("digit", digit);

    std::vector<SaveFailure> failures;
    auto note = [&](SaveFailure f) {
        if (f.error != 0 || f.kind == SaveFailure::Kind::Recreated) failures.push_back(std::move(f));
    };
    if (Memory().Changed())
        note(SaveMerged(files.memory, [](std::string_view text) { return Memory().MergedOver(text); }));
    if (UserFunctions().Changed()) {
        note(SaveMerged(files.functions, [](std::string_view text) {
            return TextLinesBytes(UserFunctions().MergedOver(SplitLines(text)));
        }));
    }
    return failures;
}

} // namespace drovane
