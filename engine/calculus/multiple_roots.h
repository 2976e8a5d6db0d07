// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/text_stack.h"

// The root finder's last steps: roots met several times inside rounding noise become one, and a multiple
// root is placed by the derivative that crosses zero cleanly there.
namespace drovane {

// Roots within a grid step of each other between which |f| stays at the rounding noise are one multiple
// root; `touching` are the extremum pass's roots. Sorted, one text per root.
TextStack MergeMultipleRoots(const CompiledExpression& f, const TextStack& crossing, const TextStack& touching,
                             Extended step, Extended from, Extended to);

// Whether f's extremum `dip` beside `root` is the dip between two simple roots closer than a grid step
// ((x-1)(x-1.000001)), no root itself: its values, kept to full width, have one sign across it, the other
// sign from f a step away on both sides, and a size far above the noise of a root written out
// (x^4-4x^3+6x^2-4x+1, about 1E-19 against 1E-4 a step away).
bool IsDipBetweenCloseRoots(const CompiledExpression& f, Extended root, Extended dip, Extended step);

// Sorted, one root met by several passes once (within 1E-5), two close simple roots with a dip between
// them both.
TextStack SortAndMergeKeepingCloseRoots(const CompiledExpression& f, const TextStack& roots, Extended step);

// Each root where f' vanishes too, placed at the zero of the first derivative that crosses zero cleanly.
TextStack SharpenMultipleRoots(const std::string& equation, const TextStack& roots, Extended step);

} // namespace drovane
