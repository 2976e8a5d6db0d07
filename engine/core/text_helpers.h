// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Small text helpers the whole engine shares.
namespace drovane {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Names are runs of "&", letters and digits that start with "&" or a letter.
inline bool IsNameStart(char c) {
    return c == '&' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// Every occurrence of from replaced left to right, without rescanning what was put in. With keepCalls,
// an occurrence whose "(" opens the argument list of a name is left alone ("Exp(1)" keeps its bracket).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to, bool keepCalls = false);

// Replaces the name where the tokenizer would read it as that name on its own: "x" in "2x" and "(x)",
// not in "Exp", "x2" or "ax". Case-sensitive, like every comparison of names.
std::string ReplaceWholeName(std::string_view text, std::string_view name, std::string_view replacement);

} // namespace drovane
