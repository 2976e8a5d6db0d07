// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "engine/core/text_stack.h"

namespace drovane {

std::string TextBefore(std::string_view text, std::string_view separator);
std::string TextAfter(std::string_view text, std::string_view separator);

TextStack SplitList(std::string_view text, char separator);
std::string JoinList(const TextStack& items, bool round4);
std::string FormatListText(std::string_view text);

} // namespace drovane
