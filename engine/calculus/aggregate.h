// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "engine/core/number_text.h"

namespace drovane {

// The argument text runs from "(" to its closing ")" inclusive; the result becomes one token.
std::string ExpandSum(std::string argument);
std::string ExpandArray(std::string argument);
std::string ExpandLoop(std::string argument);

// Puts "(" k ")" in place of the name in the body and evaluates the text without substitution.
Extended SubstituteAndEvaluate(const std::string& body, const std::string& name, Extended value);

} // namespace drovane
