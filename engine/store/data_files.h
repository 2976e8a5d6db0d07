#pragma once

#include <string>

namespace drovane {

// Where a read-only data file of the program (Help.rtf, prime.txt) is: the working folder first, as the
// program always did; then the installed data folder beside the executable (<bin>/../share/drovane),
// the build tree's data folder (<bin>/../data) and the folder the build was configured to install to.
// Returns the name unchanged when none has it, so that errors still name the file as asked.
// "mem.txt" and "function.txt" are not data files: they always stay in the working folder.
std::string FindDataFile(const std::string& name);

} // namespace drovane
