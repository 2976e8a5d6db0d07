#pragma once

#include <string>

namespace drovane {

// The argument text runs from "(" to its closing ")" inclusive; the result becomes one token.
std::string ExpandSum(const std::string& argument);
std::string ExpandArray(const std::string& argument);
std::string ExpandLoop(const std::string& argument);

} // namespace drovane
