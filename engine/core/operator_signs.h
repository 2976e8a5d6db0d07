// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace drovane {

// The operator signs of the language, spelt once: the reader of number texts and the tokenizer both
// take them from here. Brackets and "," are not among them.
inline constexpr std::string_view kOperatorSigns = "!#%*+-/:<=>[^";

// A table by character, so that the per-token tests stay one look-up.
inline constexpr std::array<bool, 256> kIsOperatorSign = [] {
    std::array<bool, 256> table{};
    for (const char c : kOperatorSigns) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

inline constexpr bool IsOperatorSign(char c) {
    return kIsOperatorSign[static_cast<unsigned char>(c)];
}

} // namespace drovane
