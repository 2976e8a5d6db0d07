#pragma once

#include <string>

namespace drovane {

void StripComments(std::string& text);
void NormaliseExpression(std::string& text);
// The same with every pass run whatever the text holds: the reference for the shortcuts of the above.
void NormaliseExpressionEveryPass(std::string& text);
void CloseBrackets(std::string& text);
void StripOuterParentheses(std::string& text);

} // namespace drovane
