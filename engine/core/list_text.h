/*
 * Splits separated text into a stack and joins it back with commas, formatting numeric items.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/stack.h"

namespace drovane {

std::string TextBefore(std::string_view text, std::string_view separator);
// Trims its result, unlike TextBefore; both use the whole text when the separator is missing.
std::string TextAfter(std::string_view text, std::string_view separator);

// Empty pieces are dropped: "1,,2" gives two items.
stack SplitList(std::string_view text, char separator);
std::string JoinList(const stack& items, bool round4);
std::string FormatListText(std::string_view text);

} // namespace drovane
