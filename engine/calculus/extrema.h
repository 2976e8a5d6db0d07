// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"
#include "engine/core/text_stack.h"

namespace drovane {

// Point k of the even grid of n subdivisions of [from, to], computed as (to − from) × k / n + from.
Extended GridPoint(Extended from, Extended to, int k, int n);

// One point of the grid: its index, abscissa and value, ok false where the expression fails there.
struct GridSample {
    int k;
    Extended x;
    bool ok;
    Extended value;
};

// An expression on the even grid, walked once for all the passes that look at it (the root finder's sign
// changes, domain edges, minima and maxima): each block of points goes through one sampler, and the passes
// see the block after the sampler is gone, so that their refinements find the expression's own cache free.
// Only one block is held, whatever n is.
class GridSamples {
public:
    static constexpr int kBlock = 4096;

    GridSamples(const CompiledExpression& f, int n, Extended from, Extended to);
    int n() const noexcept { return n_; }
    Extended X(int k) const { return GridPoint(from_, to_, k, n_); }

    // visit(const GridSample&) for k = 0 … n in order; each value is TryEvalCompiledAtX(f, X(k), value).
    template <class Visit> void Walk(Visit&& visit) {
        for (int k = 0; k <= n_;) {
            const int last = Fill(k);
            for (int j = k; j <= last; ++j) {
                CheckStop();
                const auto i = static_cast<std::size_t>(j - k);
                visit(GridSample{j, xs_[i], ok_[i] != 0, values_[i]});
            }
            k = last + 1;
        }
    }

private:
    int Fill(int k);

    const CompiledExpression& f_;
    int n_;
    Extended from_, to_;
    std::vector<Extended> xs_, values_;
    std::vector<uint8_t> ok_;
};

// The extremum search over a grid walk: fed every point in order, it gathers the local maxima (maximum
// true) or minima as FindExtrema returns them.
class ExtremaPass {
public:
    ExtremaPass(const CompiledExpression& f, const GridSamples& grid, bool maximum);
    void Visit(const GridSample& p);

    TextStack values, abscissas;

private:
    const CompiledExpression& f_;
    const GridSamples& grid_;
    Extended s_;
    GridSample a_{}, b_{};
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
