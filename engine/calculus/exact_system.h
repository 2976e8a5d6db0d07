// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/calculus/linear_system.h"

// Linear systems whose entries have exact values are solved in exact fractions: a regular system however
// ill-conditioned (Hilbert, 1 and 1.000000001) is solved to every digit shown, and a singular one is told
// by exact zeros rather than by a tolerance.
namespace drovane {

// The exact value of an entry as "p/q", when it is made of decimal numbers ("0.1", "1E-10"), + - * /,
// brackets, powers with whole exponents and stored variables whose values are such numbers (pi, e as
// "reset memory" stores them): false for anything else (a function, a missing name), which the engine
// evaluates instead.
bool ExactEntry(std::string_view text, std::string& fraction);

// The largest system solved in fractions: beyond it the fractions' growth would make a solve too slow.
inline constexpr int kExactSystemLimit = 12;

// SolveLinearSystem's results for entries[(i-1)*(n+1) + (j-1)] = the "p/q" of row i, column j (the last
// column the constant), computed in exact fractions; x holds the nearest extended numbers.
void SolveExactSystem(const std::vector<std::string>& entries, int& m, int n, int& k, bool& consistent, Matrix& x);

} // namespace drovane
