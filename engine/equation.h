#pragma once

#include <string>

namespace drovane {

// The real roots behind Eqn/Equation/Solve; the argument text includes its brackets.
std::string ExpandEquation(const std::string& argument, int decimalsLimit);

} // namespace drovane
