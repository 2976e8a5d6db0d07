// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/number_text.h"

namespace drovane {

// The definite integral from a to b by the trapezoidal rule with n equal steps. Raises EMathError when a
// sample cannot be evaluated or neighbouring samples jump by more than 1000, EInOutError when n < 1.
Extended Integrate(const std::string& expression, int n, Extended a, Extended b);

} // namespace drovane
