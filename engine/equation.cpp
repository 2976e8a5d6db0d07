#include "equation.h"

// Placeholder until the root finder lands.
namespace drovane {
std::string ExpandEquation(const std::string&, int) { return ""; }
} // namespace drovane
