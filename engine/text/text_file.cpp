// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text/text_file.h"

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
namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1258 from 0x80 on. Bytes the code page leaves undefined map to the C1 control of the same
// number, as Windows itself converts them.
constexpr uint16_t kCp1258[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x008A, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x009A, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x0300, 0x00CD, 0x00CE, 0x00CF, // C8
    0x0110, 0x00D1, 0x0309, 0x00D3, 0x00D4, 0x01A0, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x01AF, 0x0303, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0301, 0x00ED, 0x00EE, 0x00EF, // E8
    0x0111, 0x00F1, 0x0323, 0x00F3, 0x00F4, 0x01A1, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x01B0, 0x20AB, 0x00FF, // F8
};

} // namespace

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(len) > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

namespace {

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](std::size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        AppendUtf8(out, u);
    }
    return out;
}

} // namespace

namespace {

void AppendCp1258(std::string& out, std::string_view bytes) {
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else
            AppendUtf8(out, kCp1258[c - 0x80]);
    }
}

// Each line by itself: a file damaged in one line (a flipped bit, a cut in the middle of a letter) keeps
// the others as they were, instead of turning every accented letter of the file into Windows-1258 signs.
// A Windows-1258 line with accented letters is practically never valid UTF-8, so whole files of either
// kind read as before.
std::string DecodeLineByLine(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        if (IsValidUtf8(line))
            out += line;
        else
            AppendCp1258(out, line);
        const std::size_t next = bytes.find_first_not_of("\r\n", end);
        out += bytes.substr(end, (next == std::string_view::npos ? bytes.size() : next) - end);
        start = next == std::string_view::npos ? bytes.size() : next;
    }
    return out;
}

std::string DecodeBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // Text in UTF-16 has a zero byte in every letter of the Latin range, its line breaks and "=" too; bytes
        // after the mark without one are 8-bit text behind two stray bytes, and read as such.
        if (bytes.find('\0', 2) != std::string_view::npos) return FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
        bytes.remove_prefix(2);
    }
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return DecodeLineByLine(bytes);
}

} // namespace

std::string DecodeText(std::string_view bytes) {
    std::string text = DecodeBytes(bytes);
    // A second mark would come back as the first one of the next save and vanish there.
    std::size_t marks = 0;
    while (text.compare(marks, 3, "\xEF\xBB\xBF") == 0) marks += 3;
    text.erase(0, marks);
    return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    lines = SplitLines(DecodeText(bytes));
    return true;
}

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

ReadStatus ReadStoreBytes(const std::string& path, std::string& bytes) {
    std::string target;
    if (const int error = ResolveOwnLinks(path, target)) {
        errno = error;
        return ReadStatus::Failed;
    }
    // Without waiting, so that a FIFO does not block before it can be told apart; no link at the end,
    // as one put there after the look above would lead elsewhere.
    const int fd = OpenFile(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st;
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
    std::string read;
    if (!error) {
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
    }
    ::close(fd);
    if (error) {
        errno = error;
        return ReadStatus::Failed;
    }
    bytes = std::move(read);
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

bool HoldsBytes(const std::string& path, const struct stat& st, std::string_view bytes) {
    if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
    std::string current;
    return ReadFileBytes(path, current) && current == bytes;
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
            written = 0;
        }
    }
    const int error = errno;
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

bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines, FileKind kind) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return WriteFileAtomic(path, bytes, kind);
}

} // namespace drovane
