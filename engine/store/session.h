// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// file leaves its store as it was. Removes the temporaries a killed save left beside them. Nothing is
// computed: every stored value is taken as text.
void LoadSession(const SessionFiles& files);

struct SaveFailure {
    std::string path;
    int error; // errno
    // "Không ghi được tệp mem.txt: " and the reason.
    std::string Message() const;
};

// Stores `digit` := the decimals, then saves each store that this run changed. Under an advisory lock on
// the file's folder it re-reads the file, applies this run's own changes to what another run may have
// saved meanwhile and writes the result (nothing when the bytes stay the same). Creates the data folder
// when a file goes there first. Returns the files that could not be saved; their old contents stay.
std::vector<SaveFailure> SaveSession(const SessionFiles& files);

} // namespace drovane
