// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace drovane {

// A plain text as an RTF document: one paragraph per line, every character in one font. Non-ASCII
// characters are written as \uN with a "?" fallback, so any RTF reader gets the UTF-8 text back.
std::string PlainTextToRtf(std::string_view utf8Text, std::string_view fontName, int halfPoints, bool italic);

} // namespace drovane
