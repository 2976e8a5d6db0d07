// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace drovane {

// Beyond this n! has more than 5.5 million digits: refused at once.
inline constexpr int32_t kExactFactorialLimit = 1000000;

// The decimal digits of n!, most significant first; "1" for n <= 0. EMathError above
// kExactFactorialLimit; a stop request ends a long one with EAbort.
std::string ExactFactorial(int32_t n);

// The main window's history line for it: "5!=120".
std::string FactorialLine(int32_t n);

} // namespace drovane
