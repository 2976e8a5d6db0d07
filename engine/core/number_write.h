// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/number_read.h"

namespace drovane {

// The internal 23-character form, or the display form with Decimals when useDecimals and x is in the window.
std::string FormatNumber(bool useDecimals, Extended x);
std::string TrimNumberText(std::string text);

// ParseNumber(FormatNumber(false, x)) without building the text: the value an operator's result has
// once it has travelled as its internal form.
Extended RoundToInternalForm(const Extended& x); // by reference: copying an 80-bit value stalls
// The same for each value in place: a loop needs no call for each value.
void RoundToInternalForm(Extended* values, std::size_t count);

// Rounds to the nearest integer with halves to even.
Extended RoundHalfEven(Extended x);

} // namespace drovane
