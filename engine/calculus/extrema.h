// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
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

    // visit(a, b, c) for the points c = 1 … n in order with the two before them (a at k − 2, b at k − 1;
    // for c at 1, a is a point that failed), but only where a pass may find something: where a value
    // fails, is zero or changes sign, or where b is above or below both sides or ends a rise or a fall
    // on a level stretch. Elsewhere (nearly every point) the triple is passed over after a test on the
    // values' bits, without a copy or a compare of 80-bit numbers, or on the bounds alone (FillForTurns).
    template <class Visit> void WalkTurns(Visit&& visit) {
        GridSample carried[2]{}; // the last two points of the block before
        Order a{0, false}, b{0, false};
        for (int k = 0; k <= n_;) {
            const int last = FillForTurns(k);
            CheckStop();
            auto at = [&](int j) {
                if (j >= k) {
                    const auto i = static_cast<std::size_t>(j - k);
                    return GridSample{j, xs_[i], ok_[i] != 0, values_[i]};
                }
                return carried[j - k + 2];
            };
            bool stale = false; // a and b are not those of the points before j
            for (int j = k; j <= last; ++j) {
                const auto i = static_cast<std::size_t>(j - k);
                if (passed_[i]) {
                    stale = true;
                    continue;
                }
                if (stale) {
                    const GridSample before = at(j - 2), prior = at(j - 1);
                    a = OrderOf(before.value, before.ok);
                    b = OrderOf(prior.value, prior.ok);
                    stale = false;
                }
                const Order c = OrderOf(values_[i], ok_[i] != 0);
                // Both sides of one sign, none zero, and no turn at b: neither b > a with c <= b nor b < a
                // with c >= b.
                const bool quiet = j >= 2 && a.ok && b.ok && c.ok && (a.key ^ b.key) >= 0 && (b.key ^ c.key) >= 0 &&
                                   !(b.key > a.key && c.key <= b.key) && !(b.key < a.key && c.key >= b.key);
                if (!quiet && j > 0) {
                    CheckStop();
                    visit(j >= 2 ? at(j - 2) : GridSample{}, at(j - 1), at(j));
                }
                a = b;
                b = c;
            }
            carried[0] = last > k ? at(last - 1) : carried[1];
            carried[1] = at(last);
            k = last + 1;
        }
        last_ = carried[1];
    }

    // The last point after a walk.
    const GridSample& Last() const { return last_; }

private:
    // A value as an integer of the same order (|key| the exponent and mantissa bits, the sign the
    // value's), for compares in integer registers; ok false for a value that failed, is zero or is not
    // finite.
    struct Order {
        __int128 key;
        bool ok;
    };
    static Order OrderOf(const Extended& v, bool ok) {
        uint64_t mantissa;
        uint16_t signAndExponent;
        std::memcpy(&mantissa, &v, sizeof mantissa);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent);
        const __int128 magnitude =
            static_cast<__int128>(static_cast<unsigned __int128>(signAndExponent & 0x7FFF) << 64 | mantissa);
        return {signAndExponent & 0x8000 ? -magnitude : magnitude,
                ok && magnitude != 0 && (signAndExponent & 0x7FFF) != 0x7FFF};
    }

    int Fill(int k);
    // Fill for WalkTurns, which then passes over the triples marked in passed_: the bounds of the values
    // show that each of them is of one sign and rises or falls throughout, as the values themselves would
    // show. Every point of a triple not so marked, and the two first and last of the block (the triples
    // across blocks), have their values as Fill has them; the others have none.
    int FillForTurns(int k);
    // Fill at the points of the block that a triple not in passed_ holds, in place.
    void FillNeeded(CompiledSampler& sampler, int size);
    // xs_ for the block from k on; its last index.
    int FillAbscissas(int k);

    const CompiledExpression& f_;
    int n_;
    Extended from_, to_;
    std::vector<Extended> xs_, values_;
    std::vector<uint8_t> ok_;
    bool bounded_ = true; // false once the sampler could not bound the expression
    std::vector<double> approx_, bounds_;
    std::vector<int8_t> sign_, rise_;
    std::vector<uint8_t> passed_, atOk_;
    std::vector<int> at_; // FillNeeded's points
    std::vector<Extended> atX_, atValues_;
    GridSample last_{};
};

// The extremum search over a grid walk: fed the triples of WalkTurns in order, it gathers the local maxima
// (maximum true) or minima at their middle points as FindExtrema returns them.
class ExtremaPass {
public:
    ExtremaPass(const CompiledExpression& f, const GridSamples& grid, bool maximum);
    void Visit(const GridSample& a, const GridSample& b, const GridSample& c);

    TextStack values, abscissas;

private:
    const CompiledExpression& f_;
    const GridSamples& grid_;
    Extended s_;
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
