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

// Each root where f' vanishes too, placed at the zero of the first derivative that crosses zero cleanly.
TextStack SharpenMultipleRoots(const std::string& equation, const TextStack& roots, Extended step);

} // namespace drovane
