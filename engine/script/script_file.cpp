// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/script/script_file.h"

#include "engine/text/rtf.h"
#include "engine/text/text_file.h"

namespace drovane {

// Reads the file as raw bytes and chooses the decoder from those bytes, not from the name; a
// failed read leaves `text` untouched.
bool ReadScriptFile(const std::string& path, std::string& text) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    text = IsRtf(bytes) ? RtfToPlainText(bytes) : DecodeText(bytes);
    return true;
}

} // namespace drovane
