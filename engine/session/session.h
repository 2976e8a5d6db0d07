// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/store/file_report.h"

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

// Stores `digit` := the decimals, then saves each store that this run changed. Under an advisory lock on
// the file's folder it re-reads the file, applies this run's own changes to what another run may have
// saved meanwhile and writes the result (nothing when the bytes stay the same); a re-read that fails
// writes nothing. Creates the data folder (0700) when a file goes there first, and says so when it was
// there at the load and has gone since. Returns the files that could not be saved (their old contents
// stay) and those notes.
[[nodiscard]] std::vector<SaveFailure> SaveSession(const SessionFiles& files);

} // namespace drovane
