// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/text_stack.h"

namespace drovane {

// Point k of the even grid of n subdivisions of [from, to], computed as (to − from) × k / n + from.
Extended GridPoint(Extended from, Extended to, int k, int n);

// An expression on the even grid, each point evaluated once for all the passes that walk it (the root
// finder's sign changes, domain edges, minima and maxima): filled in blocks as the passes ask, each block
// through one sampler. A grid of more than kKeptPoints points is not kept but evaluated at each look-up.
class GridSamples {
public:
    static constexpr int kKeptPoints = 1 << 22;

    GridSamples(const CompiledExpression& f, int n, Extended from, Extended to);
    int n() const noexcept { return n_; }
    Extended X(int k) const { return GridPoint(from_, to_, k, n_); }
    // TryEvalCompiledAtX(f, X(k), value) for 0 <= k <= n.
    bool Value(int k, Extended& value);

private:
    void Fill(int k);

    const CompiledExpression& f_;
    int n_;
    Extended from_, to_;
    std::vector<Extended> values_;
    std::vector<uint8_t> state_; // 0 not yet evaluated, 1 defined, 2 undefined
};

// The local maxima (maximum true) or minima of an expression in x on [from, to], sampled at n subdivisions.
// Returns the values in the internal number form; abscissas receives their abscissas in the display form,
// in the same order.
// A refinement that meets a point where the function fails drops its candidate; the others stand.
TextStack FindExtrema(const std::string& expression, int n, TextStack& abscissas, bool maximum, Extended from,
                      Extended to);
// The same on an expression compiled once (CompileToolExpression).
TextStack FindExtrema(const CompiledExpression& f, int n, TextStack& abscissas, bool maximum, Extended from,
                      Extended to);
// The same on the expression's grid, shared with other passes.
TextStack FindExtrema(const CompiledExpression& f, GridSamples& grid, TextStack& abscissas, bool maximum);

} // namespace drovane
