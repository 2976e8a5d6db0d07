// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drovane {

// Turns file bytes into UTF-8: a UTF-8 or UTF-16 byte-order mark decides; without one the bytes are
// taken as UTF-8 when valid, otherwise as Windows-1258.
std::string DecodeText(std::string_view bytes);
// The same over the bytes themselves: UTF-8 without a mark, as the program writes, is not copied.
void DecodeTextInPlace(std::string& bytes);
bool IsValidUtf8(std::string_view text);

// Splits at CR LF, LF or a lone CR; a final line ending does not make an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// The lines of a text one at a time, cut as SplitLines cuts them, each a view into the text.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Reads the whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// DecodeText + SplitLines of the file; false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Reasons of a failed store read or save beyond errno's own (errno values stay below them).
inline constexpr int kErrorForeignLink = 100001;   // a link of another user in a shared folder
inline constexpr int kErrorForeignFile = 100002;   // a file of another user
inline constexpr int kErrorPartlyWritten = 100003; // an in-place save stopped half-way (LastPartialWrite)

// The program's own files (mem.txt, function.txt, the history, the settings) are private: made 0600,
// tightened to the owner when others may read them, never taken from another user's link or file.
// Documents the user saves (pictures, scripts) keep the usual modes.
enum class FileKind { Document, Private };

enum class ReadStatus { Ok, Missing, Failed }; // Failed: errno (or one of the kError codes) says why
// A store file: opened without waiting (a FIFO must not hang the start), only a regular file (a device,
// also through a link, would never end), at most kStoreReadLimit bytes, no link of another user in a
// shared folder followed and no file of another user there read. Tightens a readable file of ours.
inline constexpr std::size_t kStoreReadLimit = std::size_t{1} << 30;
ReadStatus ReadStoreBytes(const std::string& path, std::string& bytes);
ReadStatus ReadStoreText(const std::string& path, std::vector<std::string>& lines); // decoded, split
// ReadStoreText == Ok.
bool ReadStoreLines(const std::string& path, std::vector<std::string>& lines);
// The lines of a store file as SplitLines cuts its bytes (not decoded), newest first: read from the end
// in blocks, the first `firstBlock` bytes long and each next one twice the last, until `visit` returns
// false or the file's start is reached, so that what is wanted from the end of a long file costs what
// it reads. Each view lasts until `visit` returns. The checks and the limit of ReadStoreBytes hold.
ReadStatus ReadStoreLinesFromEnd(const std::string& path, const std::function<bool(std::string_view line)>& visit,
                                 std::size_t firstBlock = std::size_t{64} << 10);

// The file a path names once every symbolic link is followed; the path itself when it is no link.
std::string ResolveLinks(const std::string& path);
// The same, refusing (kErrorForeignLink) a link that a user other than us and the folder's owner put in
// a sticky or world-writable folder: the kernel's own rule for such links, which following links by
// hand would bypass. 0 or the error.
int ResolveOwnLinks(const std::string& path, std::string& target);

// Replaces the file a path names (through links: the link stays a link) with the bytes, durably:
// written to "<target>.tmp-<pid>" beside it, synced, renamed over the file and the folder synced, so
// that a kill or a power cut at any moment leaves the old or the new file, and the new one once this
// returns. Nothing is written when the file already holds these bytes. The mode of a replaced file is
// kept (a private one loses what others may do). A file without write permission is left alone (EACCES,
// EROFS), and so is anything that is not a regular file (EISDIR, EINVAL) and a file of another user
// (kErrorForeignFile). In a folder that cannot take the temporary, a writable file is rewritten in place,
// its space reserved first; a write that still stops half-way leaves the complete lines written and
// reports kErrorPartlyWritten. False with errno set on failure; the temporary is then removed.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileKind kind = FileKind::Document);
// Removes the temporaries of WriteFileAtomic for these paths that a killed process left behind; each
// folder is read once, however many of the paths lie in it.
void RemoveStaleTemporaries(const std::vector<std::string>& paths);
// Each line followed by CR LF, UTF-8 without a byte-order mark.
std::string TextLinesBytes(const std::vector<std::string>& lines);
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines,
                          FileKind kind = FileKind::Document);

// What the last in-place save that stopped half-way left: its first `linesWritten` of `linesTotal` lines,
// and why it stopped.
struct PartialWrite {
    std::size_t linesWritten = 0;
    std::size_t linesTotal = 0;
    int error = 0;
};
const PartialWrite& LastPartialWrite();

// flock on a folder: every run that saves there waits for the one saving, and no lock file is left
// beside the user's files.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Makes the folder and each missing level above it, private (0700). False with errno when it cannot.
bool MakePrivateFolders(const std::string& folder);

// The seam where tests make the file layer's system calls fail, as a broken disk or a full process
// table would. Each call of the kind fails with `error` after `skip` that succeed, `count` times.
namespace file_faults {
enum class Call { Open, Read, Write, Fsync, Close, Rename, Fallocate, Count };
void Inject(Call call, int error, int skip = 0, int count = 1);
void Clear();
} // namespace file_faults

} // namespace drovane
