// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace drovane {

// Positional bases up to 18 digits "0123456789ABCDEFGH" (upper case only); only
// ConvertBase reads a sign.

// The decimal display text of a number written in base b (b = 10: the text itself, once checked).
// Exception "Chuỗi vào không đúng với cơ số <b>" for a character that is not a digit of base b.
std::string FromBase(std::string_view text, int base);
// A decimal number text written in base b, at most 30 digits after the point.
std::string ToBase(std::string_view text, int base);
// ToBase(FromBase(text, oldBase), newBase); a leading "-" is the sign of the number in either base.
std::string ConvertBase(std::string_view text, int oldBase, int newBase);

// What the base window's "Chuyển đổi" writes into its result field: equal bases copy the input.
std::string BaseConversionText(std::string_view text, int fromBase, int toBase);

} // namespace drovane
