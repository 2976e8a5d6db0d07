#pragma once

#include <cstdint>
#include <string>

namespace drovane {

// The decimal digits of n!, most significant first; "1" for n <= 0. No upper bound but memory;
// a stop request ends a long one with EAbort.
std::string ExactFactorial(int32_t n);

// The main window's history line for it: "5!=120".
std::string FactorialLine(int32_t n);

} // namespace drovane
