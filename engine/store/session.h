// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drovane {

// The two files a session keeps: variables and user functions. The only place their names are spelled.
inline constexpr const char* kMemoryFileName = "mem.txt";
inline constexpr const char* kFunctionsFileName = "function.txt";

struct SessionFiles {
    std::string memory;
    std::string functions;
    // Both in the user's data folder (SessionFilePath).
    static SessionFiles Default();
};

// Loads both stores and takes the decimals from `digit`; a file that is missing, unreadable or no regular
// file leaves its store as it was, and without a memory file at all the memory starts with pi, e and digit
// as "reset memory" leaves them. Removes the temporaries a killed save left beside them. Nothing is
// computed: every stored value is taken as text.
void LoadSession(const SessionFiles& files);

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

// What a program says once about the files it read: "Không đọc được 3 dòng của tệp mem.txt; ...".
// The stores keep such lines as they are; they note them here and each program takes the notes once.
void NoteUnreadableLines(const std::string& path, std::size_t count);
std::vector<std::string> TakeFileNotes();

// Stores `digit` := the decimals, then saves each store that this run changed. Under an advisory lock on
// the file's folder it re-reads the file, applies this run's own changes to what another run may have
// saved meanwhile and writes the result (nothing when the bytes stay the same); a re-read that fails
// writes nothing. Creates the data folder (0700) when a file goes there first, and says so when it was
// there at the load and has gone since. Returns the files that could not be saved (their old contents
// stay) and those notes.
std::vector<SaveFailure> SaveSession(const SessionFiles& files);

} // namespace drovane
