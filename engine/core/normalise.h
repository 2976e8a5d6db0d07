// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace drovane {

void StripComments(std::string& text);
void NormaliseExpression(std::string& text);
// True when NormaliseExpression certainly leaves the text as it is (false may still leave it so).
bool NothingToNormalise(std::string_view text);
// The same with every pass run whatever the text holds: the reference for the shortcuts of the above.
void NormaliseExpressionEveryPass(std::string& text);
void CloseBrackets(std::string& text);
void StripOuterParentheses(std::string& text);

} // namespace drovane
