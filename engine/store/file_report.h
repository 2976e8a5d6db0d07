// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace drovane {

// A store file that could not be saved, in the one shape every save reports.
struct SaveFailure {
    enum class Kind {
        NotWritten, // nothing written, the old file stays
        Reread,     // the file could not be read again to merge with: nothing written
        Partly,     // an in-place save stopped half-way: `linesWritten` of `linesTotal` lines are in the file
        Recreated,  // written, but into a folder that had gone while the program ran: a note, no failure
    };
    std::string path;
    int error; // errno or one of text_file.h's kError codes
    Kind kind = Kind::NotWritten;
    std::size_t linesWritten = 0;
    std::size_t linesTotal = 0;
    // "Không ghi được tệp mem.txt: " and the reason, or what was written.
    std::string Message() const;
    bool failed() const { return kind != Kind::Recreated; }
};

// Why a file could not be saved or read, in words ("đĩa đã đầy").
std::string FileErrorReason(int error);
// Called before the system's own words for a rare error are taken: a program that sets the locale's
// messages only on need (the terminal front end) sets them there.
void OnSystemMessage(void (*prepare)());

// What a program says once about the files it read: "Không đọc được 3 dòng của tệp mem.txt; ...".
// The stores keep such lines as they are; they note them here and each program takes the notes once.
void NoteUnreadableLines(const std::string& path, std::size_t count);
std::vector<std::string> TakeFileNotes();

// What a save gives: nothing when the file was written, otherwise its failure. It must be looked at: a
// caller shows the failure or passes it on.
class [[nodiscard]] SaveResult {
public:
    SaveResult() = default;
    SaveResult(SaveFailure failure) : failure_(std::move(failure)) {}
    // After a write of text_file.h that returned `written`: errno says why not, and a save that stopped
    // half-way says what it left.
    static SaveResult OfWrite(bool written, const std::string& path);

    bool ok() const { return !failure_ || !failure_->failed(); }
    const std::optional<SaveFailure>& failure() const { return failure_; }

private:
    std::optional<SaveFailure> failure_;
};

// The folder part of a path: "." without a slash.
std::string FolderOf(const std::string& path);

} // namespace drovane
