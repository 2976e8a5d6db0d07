#pragma once

#include <string>
#include <string_view>

#include "stack.h"

namespace drovane {

int OperatorPriority(std::string_view token);
// 1-based positions; 0 when the text ends before the bracket closes.
int FindClosingBracket(std::string_view text, int position);
stack Tokenize(std::string text);
stack ToPostfix(const stack& infix, int* rootPosition = nullptr);
bool IsPlainExpression(std::string_view text);

} // namespace drovane
