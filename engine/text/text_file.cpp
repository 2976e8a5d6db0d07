// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace drovane {

namespace file_faults {
namespace {

struct Fault {
    int error = 0;
    int skip = 0;
    int count = 0;
};
Fault g_faults[static_cast<int>(Call::Count)];

} // namespace

void Inject(Call call, int error, int skip, int count) {
    g_faults[static_cast<int>(call)] = {error, skip, count};
}

void Clear() {
    for (Fault& f : g_faults) f = {};
}

} // namespace file_faults

namespace {

using file_faults::Call;

// True when an injected fault stands for this call; errno is then set.
bool Faulted(Call call) {
    file_faults::Fault& f = file_faults::g_faults[static_cast<int>(call)];
    if (f.count == 0) return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    --f.count;
    errno = f.error;
    return true;
}

int OpenFile(const char* path, int flags, mode_t mode = 0) {
    if (Faulted(Call::Open)) return -1;
    return ::open(path, flags, mode);
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    if (Faulted(Call::Read)) return -1;
    return ::read(fd, buffer, size);
}

ssize_t WriteSome(int fd, const char* data, std::size_t size) {
    if (Faulted(Call::Write)) return -1;
    return ::write(fd, data, size);
}

int SyncFile(int fd) {
    if (Faulted(Call::Fsync)) return -1;
    return ::fsync(fd);
}

// The descriptor is closed either way; an error of the close itself (NFS, a failing disk) is reported.
int CloseFile(int fd) {
    const int rc = ::close(fd);
    if (Faulted(Call::Close)) return -1;
    return rc;
}

int RenameFile(const char* from, const char* to) {
    if (Faulted(Call::Rename)) return -1;
    return ::rename(from, to);
}

int Reserve(int fd, std::size_t size) {
    if (Faulted(Call::Fallocate)) return -1;
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder where others may put things: sticky (/tmp) or open to everyone's writes.
bool SharedFolder(const std::string& folder, uid_t& owner) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return false;
    owner = st.st_uid;
    return (st.st_mode & (S_ISVTX | S_IWOTH)) != 0;
}

thread_local PartialWrite g_partial;

} // namespace

const PartialWrite& LastPartialWrite() {
    return g_partial;
}

int ResolveOwnLinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return 0;
        }
        uid_t folderOwner = 0;
        if (st.st_uid != ::geteuid() && SharedFolder(FolderOf(current), folderOwner) && st.st_uid != folderOwner)
            return kErrorForeignLink;
        std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), next.data(), next.size());
        if (n < 0) {
            target = current;
            return 0;
        }
        next.resize(static_cast<std::size_t>(n));
        current =
            next.starts_with('/') || current.find('/') == std::string::npos ? next : FolderOf(current) + "/" + next;
    }
    target = current;
    return ELOOP;
}

std::string ResolveLinks(const std::string& path) {
    std::string target;
    ResolveOwnLinks(path, target);
    return target.empty() ? path : target;
}

namespace {

// Opens a store file for reading after the checks every store read makes (see ReadStoreBytes); on Ok
// `fd` is open and `st` describes it.
ReadStatus OpenStoreFile(const std::string& path, int& fd, struct stat& st) {
    std::string target;
    if (const int error = ResolveOwnLinks(path, target)) {
        errno = error;
        return ReadStatus::Failed;
    }
    // Without waiting, so that a FIFO does not block before it can be told apart; no link at the end,
    // as one put there after the look above would lead elsewhere.
    fd = OpenFile(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    int error = 0;
    uid_t folderOwner = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (st.st_uid != ::geteuid() && SharedFolder(FolderOf(target), folderOwner))
        error = kErrorForeignFile; // planted where anyone may plant: its values are not the user's
    else if (static_cast<std::uint64_t>(st.st_size) > kStoreReadLimit)
        error = EFBIG;
    if (!error && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) [[maybe_unused]]
        int ignored = ::fchmod(fd, st.st_mode & 07700); // what the user typed is theirs alone
    if (!error) return ReadStatus::Ok;
    ::close(fd);
    errno = error;
    return ReadStatus::Failed;
}

// All `size` bytes at `offset`; a file that ends before them (cut meanwhile) is an error of its own.
bool ReadAt(int fd, char* buffer, std::size_t size, std::size_t offset) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n =
            Faulted(Call::Read) ? -1 : ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

ReadStatus ReadStoreBytes(const std::string& path, std::string& bytes) {
    int fd = -1;
    struct stat st;
    if (const ReadStatus status = OpenStoreFile(path, fd, st); status != ReadStatus::Ok) return status;
    int error = 0;
    std::string read;
    read.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ReadSome(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        read.append(buf, static_cast<std::size_t>(n));
        if (read.size() > kStoreReadLimit) {
            error = EFBIG; // grew while read
            break;
        }
    }
    ::close(fd);
    if (error) {
        errno = error;
        return ReadStatus::Failed;
    }
    bytes = std::move(read);
    return ReadStatus::Ok;
}

ReadStatus ReadStoreLinesFromEnd(const std::string& path, const std::function<bool(std::string_view line)>& visit,
                                 std::size_t firstBlock) {
    int fd = -1;
    struct stat st;
    if (const ReadStatus status = OpenStoreFile(path, fd, st); status != ReadStatus::Ok) return status;
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    // The lines before `cut` are still to visit; a line break or the end of the file stands at `cut`.
    std::size_t cut = size;
    char atCut = '\0';
    std::size_t block = std::max<std::size_t>(firstBlock, 1);
    std::string chunk;
    std::vector<std::string_view> lines;
    int error = 0;
    bool going = true;
    while (going && cut > 0) {
        const std::size_t from = cut > block ? cut - block : 0;
        chunk.resize(cut - from);
        if (!ReadAt(fd, chunk.data(), chunk.size(), from)) {
            error = errno;
            break;
        }
        block *= 2;
        const std::string_view text(chunk);
        // A chunk that does not start the file starts inside a line: its whole lines begin after its
        // first line break, and the part before that is read again with the next chunk.
        std::size_t first = 0;
        std::size_t nextCut = 0;
        if (from > 0) {
            std::size_t brk = 0;
            while (brk < text.size() && !IsLineBreak(text[brk])) ++brk;
            if (brk == text.size()) continue; // one line longer than the chunk: a longer one
            first = brk + (brk + 1 < text.size() && text[brk] == '\r' && text[brk + 1] == '\n' ? 2 : 1);
            nextCut = from + brk;
        }
        const std::string_view whole = text.substr(first);
        lines.clear();
        LineCursor cursor(whole);
        for (std::string_view line; cursor.Next(line);) lines.push_back(line);
        // The cursor leaves out an empty line before `cut`, as it must at the end of the file; before a
        // break it is a line, unless the break at `cut` is the LF of a CR LF begun in this chunk.
        if ((whole.empty() || IsLineBreak(whole.back())) && cut < size && !(text.back() == '\r' && atCut == '\n'))
            lines.emplace_back();
        for (auto line = lines.rbegin(); going && line != lines.rend(); ++line) going = visit(*line);
        if (from > 0) atCut = text[nextCut - from];
        cut = nextCut;
    }
    ::close(fd);
    if (error) {
        errno = error;
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

ReadStatus ReadStoreText(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    const ReadStatus status = ReadStoreBytes(path, bytes);
    if (status == ReadStatus::Ok) lines = SplitLines(DecodeText(bytes));
    return status;
}

bool ReadStoreLines(const std::string& path, std::vector<std::string>& lines) {
    return ReadStoreText(path, lines) == ReadStatus::Ok;
}

FolderLock::FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_); // drops the lock
}

bool MakePrivateFolders(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakePrivateFolders(parent)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

namespace {

bool WriteAllBytes(int fd, std::string_view bytes, std::size_t* written = nullptr) {
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t w = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) {
            ok = false;
            break;
        }
        if (w == 0) {
            errno = EIO;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    if (written) *written = done;
    return ok;
}

// The permission the user gave the file: 0 or why not (EACCES, EROFS). Root writes through permission
// bits, yet a file made read-only by hand is still meant to stay as it is.
int WriteRefusal(const std::string& path, const struct stat& st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return ::geteuid() != 0 || (st.st_mode & 0222) != 0 ? 0 : EACCES;
}

// Compared a block at a time: a long file costs no second copy of itself, and a change near its start
// ends the comparison there.
bool HoldsBytes(const std::string& path, const struct stat& st, std::string_view bytes) {
    if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    char block[65536];
    std::size_t done = 0;
    bool same = true;
    while (same) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0 && done == bytes.size();
            break;
        }
        const std::size_t got = static_cast<std::size_t>(n);
        same = got <= bytes.size() - done && bytes.compare(done, got, std::string_view(block, got)) == 0;
        done += got;
    }
    ::close(fd);
    return same;
}

std::size_t CountLines(std::string_view bytes) {
    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    return lines + (!bytes.empty() && bytes.back() != '\n');
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder (EINVAL) keeps names in order its own way.
    const bool ok = SyncFile(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// For a folder that cannot take a temporary (a shared or sticky folder) but holds a file the user may
// write: the only save left. The space is reserved first, so that a full disk refuses before the old
// bytes are touched; a write that still stops keeps the complete lines written and cuts the rest.
bool WriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = OpenFile(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = kErrorForeignFile;
        return false;
    }
    if (Reserve(fd, bytes.size()) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    std::size_t written = 0;
    bool ok = WriteAllBytes(fd, bytes, &written);
    if (ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) ok = false;
    if (ok && SyncFile(fd) != 0) ok = false;
    if (ok) {
        // Read back: only what the file is seen to hold counts as saved.
        std::string back(bytes.size(), '\0');
        const ssize_t n = ::pread(fd, back.data(), back.size(), 0);
        if (n != static_cast<ssize_t>(bytes.size()) || back != bytes) {
            ok = false;
            errno = EIO;
            written =
                static_cast<std::size_t>(std::mismatch(back.begin(), back.end(), bytes.begin()).first - back.begin());
        }
    }
    const int error = errno;
    if (!ok && written == 0 && error != EIO) {
        ::close(fd); // nothing of the old bytes was touched
        errno = error;
        return false;
    }
    if (!ok) {
        const std::size_t lineEnd = bytes.substr(0, written).find_last_of('\n');
        const std::size_t kept = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
        [[maybe_unused]] int cut = ::ftruncate(fd, static_cast<off_t>(kept));
        ::fsync(fd);
        g_partial = {CountLines(bytes.substr(0, kept)), CountLines(bytes), error};
    }
    const bool closed = CloseFile(fd) == 0;
    if (!ok) {
        errno = kErrorPartlyWritten;
        return false;
    }
    return closed;
}

std::string TemporaryPrefix(const std::string& target) {
    return target + ".tmp-";
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileKind kind) {
    std::string target;
    if (const int error = ResolveOwnLinks(path, target)) {
        errno = error;
        return false;
    }
    struct stat st;
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    mode_t mode = kind == FileKind::Private ? 0600 : 0666 & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            errno = EINVAL;
            return false;
        }
        if (st.st_uid != ::geteuid()) {
            errno = kErrorForeignFile;
            return false;
        }
        if (const int refusal = WriteRefusal(target, st)) {
            errno = refusal;
            return false;
        }
        mode = st.st_mode & (kind == FileKind::Private ? 07700 : 07777);
        if (mode == (st.st_mode & 07777) && HoldsBytes(target, st, bytes)) return true;
    }

    const std::string temp = TemporaryPrefix(target) + std::to_string(::getpid());
    const int fd = OpenFile(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, mode);
    if (fd < 0) {
        // A folder the user cannot write: a file the user may write there still takes the bytes.
        if (exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, bytes);
        return false;
    }
    // Synced before the rename and the folder after it: without both, a power cut shortly after a save
    // leaves an empty file on ext4, XFS and btrfs alike, the old contents gone with it.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAllBytes(fd, bytes) && SyncFile(fd) == 0;
    int error = errno;
    if (CloseFile(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && RenameFile(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ok = false;
        // A sticky folder lets nobody but the owner replace the file; a writable file still takes the bytes.
        if (exists && (error == EPERM || error == EACCES)) {
            ::unlink(temp.c_str());
            return WriteInPlace(target, bytes);
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    return SyncFolder(FolderOf(target));
}

void RemoveStaleTemporaries(const std::vector<std::string>& paths) {
    std::vector<std::pair<std::string, std::string>> folderAndPrefix;
    for (const std::string& path : paths) {
        const std::string target = ResolveLinks(path);
        folderAndPrefix.emplace_back(FolderOf(target), BaseName(TemporaryPrefix(target)));
    }
    for (std::size_t i = 0; i < folderAndPrefix.size(); ++i) {
        const std::string& folder = folderAndPrefix[i].first;
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) seen = seen || folderAndPrefix[j].first == folder;
        if (seen) continue;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            for (const auto& [otherFolder, prefix] : folderAndPrefix) {
                if (otherFolder != folder || !name.starts_with(prefix) || name.size() == prefix.size()) continue;
                const std::string digits = name.substr(prefix.size());
                if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
                const pid_t pid = static_cast<pid_t>(std::stol(digits));
                // A live process may be in the middle of its own save.
                if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
                    ::unlinkat(::dirfd(dir), name.c_str(), 0);
            }
        }
        ::closedir(dir);
    }
}

std::string TextLinesBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines, FileKind kind) {
    return WriteFileAtomic(path, TextLinesBytes(lines), kind);
}

} // namespace drovane
