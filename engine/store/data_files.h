// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace drovane {

// Where a read-only data file of the program (Help.rtf, prime.txt) is: the working folder first, as the
// program always did; then the build tree's data folder (<bin>/../data), drovane/ in each folder of
// $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset), the folder the build was configured to install
// to, and the data folder beside the executable (<bin>/../share/drovane).
// Returns the name unchanged when none has it, so that errors still name the file as asked.
// "mem.txt" and "function.txt" are the user's, not the program's: see SessionFilePath.
std::string FindDataFile(const std::string& name);

// The user's data folder of the program: $XDG_DATA_HOME/drovane, or ~/.local/share/drovane when the
// variable is unset or not an absolute path. Not created here.
std::string DataHome();

// Where a session file ("mem.txt", "function.txt") is kept: in DataHome(). A file of that name in the
// working folder is someone else's document until the user names it (--memory, --functions).
std::string SessionFilePath(const std::string& name);

// The folder for what the programs keep between runs that is no document of the user's (the history of
// calculations, window options): $XDG_STATE_HOME/drovane, or ~/.local/state/drovane when that is unset or
// not an absolute path. Nothing is created here.
std::string StateFolder();
// A file in StateFolder(); the folder is made (mode 0700, as the base-directory rules ask) when
// `create` is set and it is missing.
std::string StateFile(const std::string& name, bool create = false);

// The folder of the user's choices (keeping the history on or off): $XDG_CONFIG_HOME/drovane, or
// ~/.config/drovane; ConfigFile makes it as StateFile makes its own.
std::string ConfigFolder();
std::string ConfigFile(const std::string& name, bool create = false);

// DataHome() and StateFolder(), where they are ours and others may look in: made private (0700), as
// what the user stored and typed is theirs alone.
void TightenProgramFolders();

} // namespace drovane
