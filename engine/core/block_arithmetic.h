// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The arithmetic steps of a compiled program over a block of samples, for the block sampler.
#include <cmath>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/exact_integer.h"
#include "engine/core/number_read.h"
#include "engine/core/operators.h"

namespace drovane::block {

// A value of a block run for every sample: a column, or one value for all (a literal), by the mask.
struct Operand {
    const Extended* data;
    std::size_t mask; // ~0 for a column, 0 for one value
    const Extended& At(std::size_t j) const { return data[j & mask]; }
};

// A binary step over the block for the operators whose value is plain arithmetic where it is well inside
// the range: r = a op b for every sample with no test but one compare, and careful(j) (the step as
// ApplyNumeric and NeedsExactText take it) only where that compare says the value is near 10^15 or
// beyond, cancels, fails or is not finite. The same values as careful for every sample. False, with
// nothing done, for the other operators and exponents.
// a^N by the products of ApplyNumeric's ladder (r = 1, base = a; r *= base for each bit set, base *= base
// between them), each by times: with the 80-bit product, the same bits as ApplyNumeric.
template <unsigned N, class V, class Times> V LadderPower(const V& a, const V& one, Times times) {
    V r = one, base = a;
    for (unsigned m = N; m;) {
        if (m & 1) r = times(r, base);
        m >>= 1;
        if (m) base = times(base, base);
    }
    return r;
}

// f(std::integral_constant<unsigned, N>{}) for b a whole N from 2 to 8, the powers taken as products;
// false, with nothing done, for any other b.
template <class F> bool ForSmallPower(Extended b, F f) {
    if (!(b >= 2 && b <= 8 && b == static_cast<int>(b))) return false;
    const auto n = static_cast<unsigned>(b);
    return [&]<unsigned... K>(std::integer_sequence<unsigned, K...>) {
        return ((n == K + 2 && (f(std::integral_constant<unsigned, K + 2>{}), true)) || ...);
    }
    (std::make_integer_sequence<unsigned, 7>{});
}

template <class Careful>
bool FastBinary(Op op, const Operand& x, const Operand& y, Extended* out, int& limit, Careful& careful) {
    // ok(r, a): r needs no second look. Plain: neither an exact integer text (|r| >= 10^15 for every
    // operator here), an overflow, a failure (NaN fails the compare) nor a cancelling sum.
    auto run = [&](auto compute, auto ok) {
        auto over = [&](auto xColumn, auto yColumn) {
            const Extended xOne = x.data[0], yOne = y.data[0];
            const int end = limit; // in a register: careful may lower limit, and then the loop ends
            for (int j = 0; j < end; ++j) {
                const Extended& a = xColumn ? x.data[j] : xOne;
                const Extended& b = yColumn ? y.data[j] : yOne;
                const Extended r = compute(a, b);
                if (ok(r, a)) [[likely]]
                    out[j] = r;
                else if (!careful(static_cast<std::size_t>(j)))
                    break; // careful has set the limit
            }
        };
        const bool xColumn = x.mask != 0, yColumn = y.mask != 0;
        if (xColumn && yColumn)
            over(std::true_type{}, std::true_type{});
        else if (xColumn)
            over(std::true_type{}, std::false_type{});
        else if (yColumn)
            over(std::false_type{}, std::true_type{});
        else
            over(std::false_type{}, std::false_type{});
        return true;
    };
    auto inRange = [](Extended r, Extended) { return std::fabs(r) < kExactFrom; };
    // A sum that keeps more than 1/512 of a is far from the cancellation bound (a thousandth of a), and
    // 512 |r| is exact: no 80-bit constant to load for each sample.
    auto noCancel = [](Extended r, Extended a) {
        return std::fabs(r) < kExactFrom && std::fabs(r) * 512 >= std::fabs(a);
    };
    switch (op) {
    case Op::Plus:
        return run([](Extended a, Extended b) { return a + b; }, noCancel);
    case Op::Minus:
        return run([](Extended a, Extended b) { return a - b; }, noCancel);
    case Op::Times:
        return run([](Extended a, Extended b) { return a * b; }, inRange);
    case Op::Divide:
        return run([](Extended a, Extended b) { return a / b; }, inRange);
    case Op::Power:
        // A whole exponent from 2 to 8 for every sample: the products of ApplyNumeric, its ladder unrolled.
        if (y.mask != 0 || x.mask == 0) return false;
        return ForSmallPower(y.data[0], [&]<unsigned N>(std::integral_constant<unsigned, N>) {
            run([](Extended a, Extended) { return LadderPower<N>(a, Extended{1}, std::multiplies<>{}); }, inRange);
        });
    default:
        return false;
    }
}

} // namespace drovane::block
