// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/number_text.h"

namespace drovane {

// The first subdivision is capped here: each piece costs 21 samples and a place in memory.
inline constexpr int kIntegralMaxFirstPieces = 1000000;

// The definite integral from a to b to about 15 significant digits: [a, b] is first cut into n equal pieces
// (at most kIntegralMaxFirstPieces), each integrated by the 21-point Gauss–Kronrod rule; the piece of
// largest error estimate is halved until the estimates add up to the precision, and Wynn's epsilon
// algorithm extrapolates the sums of the halvings that close in on a singularity (QUADPACK's QAGS).
// A point where the expression fails but its neighbours do not (Sin(x)/x at 0) takes their mean.
// Raises EInOutError when n < 1; EMathError (IntegralDiscontinuousAt with the place, or
// IntegralDiscontinuous) where the expression cannot be evaluated on a stretch of the interval, where it
// has a pole, and wherever the integral diverges or the precision cannot be reached; EOverflow beyond the
// extended range.
Extended Integrate(const std::string& expression, int n, Extended a, Extended b);

} // namespace drovane
