#pragma once

#include <string>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/stack.h"

namespace drovane {

// Point k of the even grid of n subdivisions of [from, to], computed as (to − from) × k / n + from.
Extended GridPoint(Extended from, Extended to, int k, int n);

// The local maxima (maximum true) or minima of an expression in x on [from, to], sampled at n subdivisions.
// Returns the values in the internal number form; abscissas receives their abscissas in the display form,
// in the same order.
// A refinement that meets a point where the function fails drops its candidate; the others stand.
stack FindExtrema(const std::string& expression, int n, stack& abscissas, bool maximum, Extended from, Extended to);
// The same on an expression compiled once (CompileToolExpression).
stack FindExtrema(const CompiledExpression& f, int n, stack& abscissas, bool maximum, Extended from, Extended to);

} // namespace drovane
