// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace drovane {

using Extended = long double;

enum TokenKindCode : int {
    kindNone = -1,
    kindNumber = 0,
    kindOperator = 1,
    kindFunction = 2,
    kindVariable = 3,
    kindList = 4,
};

// Reads a number, cutting the text before its first bad character; EOverflow beyond the extended range.
Extended ParseNumber(std::string_view text);
// Whether the whole text is valid by the number grammar (the empty text is).
bool IsNumberText(std::string_view text);
int TokenKind(std::string_view text);
// Loop's running result: the one variable whose first letter is a capital.
inline constexpr std::string_view kLoopResultName = "ANS";
// TokenKind(text) == kindNumber, and then value = ParseNumber(text), with one reading where it can.
bool ReadNumberToken(std::string_view text, Extended& value);

} // namespace drovane
