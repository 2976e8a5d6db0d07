// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/number_text.h"

namespace drovane {

// x as "W", "p/q" or "W+p/q": the smallest q up to 1,000,000 for which q times the fractional part lies
// within 1e-8 of an integer; the display form of x when none does. W is written with Decimals.
std::string ToFraction(Extended x);

} // namespace drovane
