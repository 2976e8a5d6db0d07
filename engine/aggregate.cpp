#include "aggregate.h"

// Placeholder until the aggregate forms land.
namespace drovane {
std::string ExpandSum(const std::string&) { return ""; }
std::string ExpandArray(const std::string&) { return ""; }
std::string ExpandLoop(const std::string&) { return ""; }
} // namespace drovane
