#pragma once

#include <string>
#include <string_view>

#include "engine/core/stack.h"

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

std::string TextBefore(std::string_view text, std::string_view separator);
std::string TextAfter(std::string_view text, std::string_view separator);
std::string TrimNumberText(std::string text);

// Reads a number, cutting the text before its first bad character; EOverflow beyond the extended range.
Extended ParseNumber(std::string_view text);
// Whether the whole text is valid by the number grammar (the empty text is).
bool IsNumberText(std::string_view text);

// The internal 23-character form, or the display form with Decimals when useDecimals and x is in the window.
std::string FormatNumber(bool useDecimals, Extended x);

stack SplitList(std::string_view text, char separator);
std::string JoinList(const stack& items, bool round4);
std::string FormatListText(std::string_view text);
int TokenKind(std::string_view text);

// ParseNumber(FormatNumber(false, x)) without building the text: the value an operator's result has
// once it has travelled as its internal form.
Extended RoundToInternalForm(const Extended& x); // by reference: copying an 80-bit value stalls

// Rounds to the nearest integer with halves to even.
Extended RoundHalfEven(Extended x);

} // namespace drovane
