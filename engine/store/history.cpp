// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/history.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/state.h"
#include "engine/store/data_files.h"
#include "engine/store/file_report.h"
#include "engine/text/text_file.h"

namespace drovane {
namespace {

// Longer than the main input allows (5000 characters, most of them three bytes); results may be longer.
constexpr std::size_t kInputLimit = 64 * 1024;

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                // Other control characters (a NUL in a result) as \xHH: a raw one marks a foreign line.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += hex;
            } else {
                out += c;
            }
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false; // raw control characters: not ours
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 'x': {
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
            const int value = high * 16 + low;
            if (low < 0 || (value >= 0x20 && value != 0x7f)) return false;
            out += static_cast<char>(value);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

void KeepNewest(std::vector<HistoryEntry>& entries) {
    if (entries.size() > CalcHistory::kLimit)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(CalcHistory::kLimit));
}

// A history file as read: its entries, oldest first, and the lines that are none, kept as they are.
struct HistoryFile {
    std::vector<HistoryEntry> entries;
    std::vector<std::string> unreadable;
};

ReadStatus ReadHistoryFile(const std::string& path, HistoryFile& file) {
    std::string bytes;
    const ReadStatus status = ReadStoreBytes(path, bytes);
    if (status != ReadStatus::Ok) return status;
    // Split by hand: DecodeText would take a file that is not UTF-8 as Windows-1258 as a whole, and a single
    // damaged line must not change how the good ones read.
    for (std::string_view line : SplitLines(bytes)) {
        HistoryEntry entry;
        if (ParseHistoryLine(line, entry))
            file.entries.push_back(std::move(entry));
        else if (!line.empty())
            file.unreadable.emplace_back(line);
    }
    return status;
}

} // namespace

std::string HistoryLine(const HistoryEntry& entry) {
    std::string line = entry.failed ? "!\t" : "=\t";
    AppendEscaped(line, entry.input);
    line += '\t';
    AppendEscaped(line, entry.outcome);
    return line;
}

bool ParseHistoryLine(std::string_view line, HistoryEntry& entry) {
    if (line.size() < 3 || line[1] != '\t' || (line[0] != '=' && line[0] != '!')) return false;
    if (!IsValidUtf8(line)) return false;
    const std::string_view rest = line.substr(2);
    const std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab > kInputLimit ||
        rest.find('\t', tab + 1) != std::string_view::npos)
        return false;
    entry.failed = line[0] == '!';
    if (!Unescape(rest.substr(0, tab), entry.input) || !Unescape(rest.substr(tab + 1), entry.outcome)) return false;
    // An input is one line of the input field.
    return entry.input.find_first_of("\r\n") == std::string::npos;
}

void CalcHistory::Load(const std::string& path) {
    // From the end: a long file costs what is kept of it. Reading on to one entry past the kept ones
    // counts every damaged line of a file a save wrote (those lines go before its entries).
    std::vector<HistoryEntry> newestFirst;
    std::size_t unreadable = 0;
    HistoryEntry entry;
    const ReadStatus status = ReadStoreLinesFromEnd(path, [&](std::string_view line) {
        if (!ParseHistoryLine(line, entry)) {
            unreadable += !line.empty();
            return true;
        }
        if (newestFirst.size() == kLimit) return false;
        newestFirst.push_back(std::move(entry));
        return true;
    });
    entries_.clear();
    if (status == ReadStatus::Ok) {
        std::reverse(newestFirst.begin(), newestFirst.end());
        entries_ = std::move(newestFirst);
    }
    unsaved_ = 0;
    cleared_ = false;
    NoteUnreadableLines(path, status == ReadStatus::Ok ? unreadable : 0);
}

SaveResult CalcHistory::Save(const std::string& path) {
    // Nothing to add: the file stays as it is, however long, instead of being read whole at every end.
    if (unsaved_ == 0 && !cleared_) return {};
    std::string target;
    if (const int error = ResolveOwnLinks(path, target)) return SaveFailure{path, error};
    // Under the lock of the other files: prompts ending at once would each merge what the others had not
    // written yet, and the last one's write would drop their entries.
    FolderLock lock(std::filesystem::path(target).parent_path().empty()
                        ? std::string(".")
                        : std::filesystem::path(target).parent_path().string());
    HistoryFile file;
    // A file that cannot be read now would be replaced by this run's entries alone.
    if (!cleared_ && ReadHistoryFile(target, file) == ReadStatus::Failed)
        return SaveFailure{path, errno, SaveFailure::Kind::Reread};
    std::vector<HistoryEntry>& merged = file.entries;
    merged.insert(merged.end(), entries_.end() - static_cast<std::ptrdiff_t>(unsaved_), entries_.end());
    KeepNewest(merged);
    std::string bytes;
    for (const std::string& line : file.unreadable) {
        bytes += line;
        bytes += '\n';
    }
    for (const HistoryEntry& e : merged) {
        bytes += HistoryLine(e);
        bytes += '\n';
    }
    SaveResult written = SaveResult::OfWrite(WriteFileAtomic(target, bytes, FileKind::Private), path);
    if (!written.ok()) return written;
    unsaved_ = 0;
    cleared_ = false;
    return {};
}

void CalcHistory::Add(HistoryEntry entry) {
    entries_.push_back(std::move(entry));
    // Capped because trimming can leave just kLimit entries, and Save steps back unsaved_ places
    // from the end of entries_.
    unsaved_ = std::min(unsaved_ + 1, kLimit);
    // Trims from 2001 entries to 1000, so the front is erased once in about a thousand adds rather
    // than on each one.
    if (entries_.size() > 2 * kLimit) KeepNewest(entries_);
}

void CalcHistory::Clear() {
    entries_.clear();
    unsaved_ = 0;
    cleared_ = true;
}

bool LoadKeepHistoryOption(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadStoreLines(path, lines)) return true;
    for (const std::string& line : lines)
        if (line == "history=0") return false;
    return true;
}

SaveResult SaveKeepHistoryOption(const std::string& path, bool keep) {
    return SaveResult::OfWrite(WriteTextLinesAtomic(path, {keep ? "history=1" : "history=0"}, FileKind::Private), path);
}

} // namespace drovane
