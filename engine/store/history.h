// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/file_report.h"

namespace drovane {

// One committed calculation: the input and what came of it, the display text of the result
// ("7", shown as "=7") or the error report ("EMathError : ...").
struct HistoryEntry {
    std::string input;
    std::string outcome;
    bool failed = false;

    bool operator==(const HistoryEntry&) const = default;
};

// The kept calculations of a program, oldest first, and the file they live in between runs.
//
// The file is UTF-8 text, one entry a line: "=" or "!" (result or error), a tab, the input, a tab, the
// outcome, with "\\", tab, CR and LF written as \\ \t \r \n. A line that does not read that way is
// skipped on its own, so a damaged or foreign file costs only its bad lines.
//
// Saving merges: the entries added since the last load or save go after what the file holds now, so
// two copies running side by side both keep theirs; the newest kLimit stay.
class CalcHistory {
public:
    static constexpr std::size_t kLimit = 1000;

    // Replaces the entries by the file's readable ones (the newest kLimit); a missing file gives none.
    // Read from the end, so that a start costs what is kept; the damaged lines noted are those read.
    void Load(const std::string& path);
    // Atomic; when the file could not be written the entries stay unsaved. With nothing added and
    // nothing cleared the file is left untouched.
    SaveResult Save(const std::string& path);
    void Add(HistoryEntry entry);
    // Forgets everything, the kept file too at the next save.
    void Clear();

    const std::vector<HistoryEntry>& entries() const noexcept { return entries_; }

private:
    std::vector<HistoryEntry> entries_;
    std::size_t unsaved_ = 0; // the newest entries that the file does not hold yet
    bool cleared_ = false;
};

std::string HistoryLine(const HistoryEntry& entry);
// False for a line that is not an entry (then `entry` is unspecified).
bool ParseHistoryLine(std::string_view line, HistoryEntry& entry);

// The files in the state folder (StateFile): the main windows' history and drovane-calc's prompt history;
// the main window's options are in the configuration folder (ConfigFile).
inline constexpr const char* kHistoryFileName = "history";
inline constexpr const char* kPromptHistoryFileName = "calc_history";
inline constexpr const char* kSettingsFileName = "settings";

// The main window's option "Ghi nhớ lịch sử khi thoát", one line "history=1" or "history=0" in its
// file; on when the file is missing or says nothing readable.
bool LoadKeepHistoryOption(const std::string& path);
SaveResult SaveKeepHistoryOption(const std::string& path, bool keep);

} // namespace drovane
