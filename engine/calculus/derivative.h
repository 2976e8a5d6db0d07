// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/text_stack.h"

namespace drovane {

// The derivative with respect to x, as a text of the expression language.
std::string Differentiate(std::string text);

// The recursive core: the derivative of an infix token list.
std::string DeriveTokens(TextStack tokens);
// The tokens joined; a text free of x made of several tokens is replaced by its value.
std::string TokensToText(const TextStack& tokens);
// A non-empty text free of x becomes its value; an evaluation error leaves it as it was.
void FoldConstant(std::string& text);
// The operand t made ready to stand next to the operator or function name o.
std::string Parenthesize(const std::string& t, const std::string& o);
// The outermost operator or function name of t, or t itself when it is a single operand.
std::string MainOperator(const std::string& t);

} // namespace drovane
