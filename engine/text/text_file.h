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

// Writes to a temporary file beside the target, flushes, syncs and renames it over the target.
// On failure the old file is untouched, the temporary removed, and false returned.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Each line followed by CR LF, UTF-8 without a byte-order mark.
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

} // namespace drovane
