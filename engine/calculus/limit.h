// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/number_text.h"

namespace drovane {

enum class LimitSide { Left = 0, Right = 1, Both = 2 };

// The limit of an expression in x at a point (or at ±infinity, where the side is ignored), estimated by
// sampling. exists is false when the two sides disagree or no sample could be evaluated; the value is then NaN.
// Infinite limits are the values ±infinity.
Extended Limit(const std::string& expression, LimitSide side, Extended x, bool& exists);

} // namespace drovane
