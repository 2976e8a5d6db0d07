// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/calculus/extrema.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/text_stack.h"

namespace drovane {

// The real roots behind Eqn/Equation/Solve; the argument text includes its brackets.
// Decimals is capped at decimalsLimit for the expansion and restored on every way out. Raises EMathError
// (NoRootInInterval with the interval searched) when there is none.
std::string ExpandEquation(const std::string& argument, int decimalsLimit);
// The same as a list text that is empty when there is no root (an inner form reports that itself).
std::string EquationRoots(const std::string& argument, int decimalsLimit);

// "[-10; 10]": the interval a root search covered, as the reports show it.
std::string IntervalText(Extended from, Extended to);

// The roots of an equation in x on [from, to] sampled at n subdivisions, ascending, in the display form.
// A text with "=" is read as its left side minus its right side.
TextStack FindRoots(std::string equation, bool signChange, bool domainEdge, Extended from, Extended to, bool stationary,
                    bool extremum, int n);

// The four passes on the equation compiled once (CompileToolExpression); each returns its roots unsorted.
TextStack SignChangeRoots(const CompiledExpression& f, int n, Extended from, Extended to);
TextStack DomainEdgeRoots(const CompiledExpression& f, int n, Extended from, Extended to);
TextStack StationaryRoots(const std::string& equation, const CompiledExpression& f, int n, Extended from, Extended to);
TextStack ExtremumRoots(const CompiledExpression& f, int n, Extended from, Extended to);
// The same passes on the equation's grid, shared among them so that each point is evaluated once.
TextStack SignChangeRoots(const CompiledExpression& f, GridSamples& grid);
TextStack DomainEdgeRoots(const CompiledExpression& f, GridSamples& grid);
TextStack ExtremumRoots(const CompiledExpression& f, GridSamples& grid);
// The sign-change pass on a text of its own (the derivative of the stationary pass).
TextStack SignChangeRoots(const std::string& equation, int n, Extended from, Extended to);

// Closes the bracket [l, r] of a sign change (fl, fr of opposite signs) to adjacent numbers; false at a
// jump, at a pole, or where f fails.
bool RefineSignChange(const CompiledExpression& f, Extended l, Extended r, Extended fl, Extended fr, Extended& root);

// The tolerance of the root finder: 10^-Decimals, at most 10^-14.
Extended RootTolerance();

} // namespace drovane
