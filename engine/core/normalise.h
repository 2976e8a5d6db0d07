#pragma once

#include <string>

namespace drovane {

void StripComments(std::string& text);
void NormaliseExpression(std::string& text);
void CloseBrackets(std::string& text);
void StripOuterParentheses(std::string& text);

} // namespace drovane
