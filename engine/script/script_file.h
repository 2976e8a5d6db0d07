// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace drovane {

// The text of a script file: an RTF document as the editor saves it, or plain text (byte-order marks as
// for every text file). False when the file cannot be read.
bool ReadScriptFile(const std::string& path, std::string& text);

} // namespace drovane
