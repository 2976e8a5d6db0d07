// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace drovane {

// The derivative with respect to x, as a text of the expression language, simplified the way a student
// writes it: constants folded exactly, like terms and factors gathered, numeric factors in front, shared
// factors of a quotient cancelled, and no bracket that the language's precedence does not need.
std::string Differentiate(std::string text);

} // namespace drovane
