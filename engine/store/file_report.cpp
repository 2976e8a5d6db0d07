// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/file_report.h"

#include <cerrno>
#include <cstring>

#include "engine/core/messages.h"
#include "engine/text/text_file.h"

namespace drovane {
namespace {
// Turns failed saves and unreadable lines into messages for the user. OfWrite packs the errno of a
// write into a SaveFailure, and Message later words it with the help of FileErrorReason. Notes on
// unreadable lines gather in one list for the whole process until TakeFileNotes empties it.
std::vector<std::string> g_notes;
// Null until a program registers a callback; FileErrorReason then goes straight to strerror.
void (*g_prepareSystemMessage)() = nullptr;
} // namespace

void OnSystemMessage(void (*prepare)()) {
    g_prepareSystemMessage = prepare;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/mem.txt" the slash is at 0 and substr would give an empty string, so the root is
    // returned by name; "a/mem.txt" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileErrorReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return std::string(msg::SaveNoPermission);
    case EROFS:
        return std::string(msg::SaveReadOnlyFileSystem);
    case ENOSPC:
    case EDQUOT:
        return std::string(msg::SaveDiskFull);
    case EFBIG:
        return std::string(msg::SaveTooLarge);
    case EISDIR:
        return std::string(msg::SaveIsFolder);
    case EINVAL:
        return std::string(msg::SaveNotRegular);
    case ENOENT:
    case ENOTDIR:
        return std::string(msg::SaveNoFolder);
    case EIO:
        return std::string(msg::SaveInputOutput);
    case EMFILE:
    case ENFILE:
        return std::string(msg::SaveTooManyFiles);
    case kErrorForeignLink:
        return std::string(msg::SaveForeignLink);
    case kErrorForeignFile:
        return std::string(msg::SaveForeignFile);
    default:
        // The words of strerror depend on the locale in force at the call, so the callback has to
        // run first.
        if (g_prepareSystemMessage) g_prepareSystemMessage();
        return std::strerror(error);
    }
}

void NoteUnreadableLines(const std::string& path, std::size_t count) {
    // Loads may pass their count unconditionally: zero adds no note.
    if (count == 0) return;
    g_notes.push_back(std::string(msg::UnreadableLinesPrefix) + std::to_string(count) +
                      std::string(msg::UnreadableLinesOf) + path + std::string(msg::UnreadableLinesKept));
}

std::vector<std::string> TakeFileNotes() {
    std::vector<std::string> notes;
    // The swap empties the shared list as it hands the notes over, so none is shown twice.
    notes.swap(g_notes);
    return notes;
}

std::string SaveFailure::Message() const {
    switch (kind) {
    case Kind::Reread:
        return std::string(msg::FileNotWritten) + path + ": " + std::string(msg::SaveRereadFailed) + " (" +
               FileErrorReason(error) + ")";
    case Kind::Partly:
        return std::string(msg::FilePartlyWritten) + path + ": " + std::to_string(linesWritten) + "/" +
               std::to_string(linesTotal) + std::string(msg::LinesAtTheStart) + " (" + FileErrorReason(error) + ")";
    case Kind::Recreated:
        // Links are resolved first, so that the folder named is that of the real file, not of a
        // link to it.
        return std::string(msg::FolderPrefix) + FolderOf(ResolveLinks(path)) + std::string(msg::FolderRecreated) + path;
    case Kind::NotWritten:
        break;
    }
    return std::string(msg::FileNotWritten) + path + ": " + FileErrorReason(error);
}

SaveResult SaveResult::OfWrite(bool written, const std::string& path) {
    if (written) return {};
    // Copied at once, since later library calls may overwrite errno; for the same reason OfWrite
    // has to follow the write directly.
    const int error = errno;
    if (error == kErrorPartlyWritten) {
        const PartialWrite& partial = LastPartialWrite();
        // The code in errno only marks a partial write; the reason shown is `partial.error`, and 3
        // of 10 lines read as "3/10" in Message.
        return SaveFailure{path, partial.error, SaveFailure::Kind::Partly, partial.linesWritten, partial.linesTotal};
    }
    return SaveFailure{path, error};
}

} // namespace drovane
