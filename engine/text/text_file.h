// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drovane {

// Turns file bytes into UTF-8: a UTF-8 or UTF-16 byte-order mark decides; without one the bytes are
// taken as UTF-8 when valid, otherwise as Windows-1258.
std::string DecodeText(std::string_view bytes);
bool IsValidUtf8(std::string_view text);

// Splits at CR LF, LF or a lone CR; a final line ending does not make an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// Reads the whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// DecodeText + SplitLines of the file; false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// The same for the program's own stores: only a regular file is read (a FIFO or a device, also through a
// link, would hang the start or never end).
bool ReadStoreLines(const std::string& path, std::vector<std::string>& lines);

// The file a path names once every symbolic link is followed; the path itself when it is no link.
std::string ResolveLinks(const std::string& path);

// Replaces the file a path names (through links: the link stays a link) with the bytes, crash-safely:
// written to "<target>.tmp-<pid>" beside it and put in its place by a change of names, so that a kill at any moment
// leaves the old or the new file. Nothing is written when the file already holds these bytes. Mode and
// owner of a replaced file are kept. A file without write permission is left alone (EACCES), and so is
// anything that is not a regular file (EISDIR, EINVAL). In a folder that cannot take the temporary, a
// writable file is rewritten in place. False with errno set on failure; the temporary is then removed.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Removes the temporaries of WriteFileAtomic for these paths that a killed process left behind; each
// folder is read once, however many of the paths lie in it.
void RemoveStaleTemporaries(const std::vector<std::string>& paths);
// Each line followed by CR LF, UTF-8 without a byte-order mark.
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

} // namespace drovane
