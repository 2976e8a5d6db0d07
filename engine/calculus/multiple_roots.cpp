// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/multiple_roots.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/calculus/derivative.h"
#include "engine/calculus/equation.h"
#include "engine/calculus/tool_expression.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane {
namespace {

// The digits of an internal form's mantissa up to its last one that is not 0.
std::size_t SignificantDigits(const std::string& internal) {
    const std::size_t e = internal.find('E');
    std::string mantissa = internal.substr(0, e);
    while (!mantissa.empty() && (mantissa.back() == '0' || mantissa.back() == '.')) mantissa.pop_back();
    std::size_t digits = 0;
    for (const char c : mantissa)
        if (c >= '0' && c <= '9') ++digits;
    return digits;
}

} // namespace

// Roots within a grid step of each other between which |f| stays below the rounding noise are one
// multiple root met several times: around (x-1)^4 written out, the values within 3E-4 of 1 are rounding
// noise of either sign. Noise is a ten-billionth of |f| a grid step outside the pair. The root the extremum
// pass placed by the derivative stands for its group, else the group's middle.
TextStack MergeMultipleRoots(const CompiledExpression& f, const TextStack& crossing, const TextStack& touching,
                             Extended step, Extended from, Extended to) {
    struct Root {
        Extended x;
        bool touching;
    };
    std::vector<Root> all;
    for (int i = 1; i <= crossing.count(); ++i) all.push_back({ParseNumber(crossing[i]), false});
    for (int i = 1; i <= touching.count(); ++i) all.push_back({ParseNumber(touching[i]), true});
    std::sort(all.begin(), all.end(), [](const Root& a, const Root& b) { return a.x < b.x; });
    const Extended lo = std::min(from, to), hi = std::max(from, to);
    auto quiet = [&](Extended a, Extended b) {
        // Rounded to 15 digits a dip of 2.5E-13 between 1 and 1.000001 is small beside 0.04 a step away.
        if (IsDipBetweenCloseRoots(f, a, (a + b) / 2, step)) return false;
        Extended level = 0, v = 0;
        for (const Extended p : {std::max(lo, a - step), std::min(hi, b + step)})
            if (TryEvalCompiledAtX(f, p, v)) level = std::max(level, std::fabs(v));
        level *= 1e-10L;
        // Noise shows as values of either sign or exactly 0 between the two; a real pair of close roots
        // keeps one sign between them, and a size above the noise.
        bool zeroOrBothSigns = false, small = true;
        Extended sign = 0;
        for (int k = 1; k < 16; ++k) {
            if (!TryEvalCompiledAtX(f, a + (b - a) * k / 16, v)) return false;
            if (v == 0 || (sign != 0 && (v < 0) != (sign < 0))) zeroOrBothSigns = true;
            if (v != 0) sign = v;
            if (std::fabs(v) > level) small = false;
        }
        return zeroOrBothSigns || small;
    };
    TextStack merged;
    for (std::size_t i = 0; i < all.size();) {
        CheckStop();
        std::size_t j = i + 1;
        while (j < all.size() && all[j].x - all[j - 1].x <= step && quiet(all[j - 1].x, all[j].x)) ++j;
        // Inside the noise every member is as good as the others by its value: the one of fewest digits
        // (1 rather than 0.9999848558), then one the derivative placed, then the middle.
        std::string best = FormatNumber(false, (all[i].x + all[j - 1].x) / 2);
        std::size_t bestDigits = SignificantDigits(best) + 1;
        bool bestTouching = false;
        for (std::size_t k = i; k < j; ++k) {
            const std::string text = FormatNumber(false, all[k].x);
            const std::size_t digits = SignificantDigits(text);
            if (digits < bestDigits || (digits == bestDigits && all[k].touching && !bestTouching)) {
                best = text;
                bestDigits = digits;
                bestTouching = all[k].touching;
            }
        }
        merged.Push(best);
        i = j;
    }
    return merged;
}

bool IsDipBetweenCloseRoots(const CompiledExpression& f, Extended root, Extended dip, Extended step) {
    Extended at = 0, half = 0, left = 0, right = 0;
    if (!TryEvalCompiledAtXKeepingDigits(f, dip, at) || !TryEvalCompiledAtXKeepingDigits(f, (root + dip) / 2, half) ||
        !TryEvalCompiledAtXKeepingDigits(f, dip - step, left) || !TryEvalCompiledAtXKeepingDigits(f, dip + step, right))
        return false;
    auto opposite = [](Extended a, Extended b) { return (a < 0 && b > 0) || (a > 0 && b < 0); };
    return opposite(at, left) && opposite(at, right) && opposite(half, left) &&
           std::fabs(at) > 1e-12L * std::max(std::fabs(left), std::fabs(right));
}

// One root met by several passes is merged (within 1E-5); two simple roots closer than that
// ((x-1)(x-1.000001)) are kept apart where f dips between them.
TextStack SortAndMergeKeepingCloseRoots(const CompiledExpression& f, const TextStack& roots, Extended step) {
    std::vector<Extended> sorted;
    for (int i = 1; i <= roots.count(); ++i) sorted.push_back(ParseNumber(roots[i]));
    std::sort(sorted.begin(), sorted.end());
    TextStack merged, group;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        CheckStop();
        const Extended x = sorted[i], previous = i > 0 ? sorted[i - 1] : x;
        if (i > 0 && x - previous <= 1e-5L && x > previous &&
            IsDipBetweenCloseRoots(f, previous, (previous + x) / 2, step)) {
            group.SortAndMerge(true);
            merged.PushAll(group);
            group = TextStack();
        }
        group.Push(FormatNumber(false, x));
    }
    group.SortAndMerge(true);
    merged.PushAll(group);
    return merged;
}

// A root where f' vanishes too is multiple, and rounding leaves f only noise around it (x^3-3x^2+3x-1
// within 2E-5 of 1). Its m-th derivative, the first that does not vanish there, is clean: the (m-1)-th
// crosses zero exactly at the root, and closing that crossing places it fully. A derivative that cannot be
// had, or that jumps (Abs), leaves the root as it was.
TextStack SharpenMultipleRoots(const std::string& equation, const TextStack& roots, Extended step) {
    constexpr int kHighestDerivative = 6;
    if (roots.empty() || !(step > 0)) return roots;
    std::deque<CompiledExpression> d; // d[k] is the (k+1)-th derivative, made as needed; kept in place
    std::string text = equation;
    auto derivative = [&](int k) -> const CompiledExpression* {
        try {
            ScopedValue<bool> quiet(AskForMissingVariables(), false); // asked already for f
            while (static_cast<int>(d.size()) < k) {
                text = Differentiate(text);
                d.push_back(CompileToolExpression(text));
            }
        } catch (const EngineError& e) {
            if (e.kind() == kind::Abort) throw;
            return nullptr;
        }
        return &d[static_cast<std::size_t>(k - 1)];
    };
    // Whether g is small at r against its size half a step away: beside a j-fold zero found within the
    // noise δ of it, by (δ/h)^j; beside a simple zero, not much.
    auto vanishes = [](const CompiledExpression& g, Extended r, Extended h, Extended ratio) {
        Extended at = 0, left = 0, right = 0;
        if (!TryEvalCompiledAtX(g, r, at) || !TryEvalCompiledAtX(g, r - h, left) ||
            !TryEvalCompiledAtX(g, r + h, right))
            return false;
        return std::fabs(at) <= ratio * std::max(std::fabs(left), std::fabs(right));
    };
    std::deque<CompiledExpression> f; // made only when a root is about to move
    auto dipBetweenRoots = [&](Extended root, Extended dip) {
        try {
            ScopedValue<bool> quiet(AskForMissingVariables(), false); // asked already for f
            if (f.empty()) f.push_back(CompileToolExpression(equation));
        } catch (const EngineError& e) {
            if (e.kind() == kind::Abort) throw;
            return false;
        }
        return IsDipBetweenCloseRoots(f.front(), root, dip, step);
    };
    TextStack sharpened;
    const Extended h = step / 2;
    for (int i = 1; i <= roots.count(); ++i) {
        CheckStop();
        const Extended r = ParseNumber(roots[i]);
        std::string placed = roots[i];
        const CompiledExpression* first = derivative(1);
        if (first && vanishes(*first, r, h, 1e-3L)) {
            for (int k = 1; k < kHighestDerivative; ++k) {
                const CompiledExpression* g = derivative(k);
                const CompiledExpression* next = derivative(k + 1);
                if (!g || !next) break;
                Extended gl = 0, gr = 0, root = 0;
                if (!TryEvalCompiledAtX(*g, r - h, gl) || !TryEvalCompiledAtX(*g, r + h, gr)) break;
                if (!((gl < 0 && gr > 0) || (gl > 0 && gr < 0)))
                    continue; // touches zero: a derivative further on crosses
                if (!RefineSignChange(*g, r - h, r + h, gl, gr, root)) continue; // noise or a jump: further on
                if (!vanishes(*next, root, h, 1e-2L)) {
                    if (!dipBetweenRoots(r, root)) placed = FormatNumber(false, root);
                    break;
                }
            }
        }
        sharpened.Push(placed);
    }
    return sharpened;
}

} // namespace drovane
