// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/bounded_columns.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include "engine/core/block_arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/exact_integer.h"
#include "engine/core/number_write.h"
#include "engine/core/operators.h"

namespace drovane::block {

using namespace evaluation;

namespace {

// Two samples at a time, in the SSE2 registers every x86-64 has.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));

// A result as the program rounds it lies within 5.1e-15 of its value from the rounded operands; each step
// allows 1e-14 of its value and of the bound it carries, which also covers the double's own rounding and
// that of the bound's arithmetic.
constexpr double kStepShare = 1e-14;
// From kBoundHigh on a value may be an integer that only its digits hold (10^15) or leave the range; below
// kBoundLow a double loses digits that the program's 80 bits keep.
constexpr double kBoundHigh = 1e14, kBoundLow = 1e-250;

// How far a value read into the double v may lie from it: half a unit of v's last bit, where v keeps
// all 53 bits.
inline double EntryBound(double v) {
    const double m = std::fabs(v);
    return m > kBoundLow && m < kBoundHigh ? m * 0x1p-52 : kUnknownBound;
}

inline Pair Abs(Pair x) {
    return reinterpret_cast<Pair>(reinterpret_cast<PairMask>(x) & 0x7FFFFFFFFFFFFFFFLL);
}
// The bound of a step's result v from d, the bound the operands' bounds carry to it.
inline Pair StepBound(Pair d, Pair v) {
    const Pair m = Abs(v), e = d * (1 + kStepShare) + kStepShare * m;
    // NaN fails the compares: unknown as well
    const PairMask known = (m + e < kBoundHigh) & ((m > kBoundLow) | ((v == 0) & (e == 0)));
    return known ? e : Pair{} + kUnknownBound;
}
inline void BoundTimes(Pair a, Pair ea, Pair b, Pair eb, Pair& v, Pair& e) {
    const Pair p = a * b;
    e = StepBound(Abs(a) * eb + Abs(b) * ea + ea * eb, p);
    v = p;
}
// A value with its bound, for the ladder of a power's products.
struct Bounded {
    Pair v, e;
};
inline Bounded BoundTimes(const Bounded& a, const Bounded& b) {
    Bounded r;
    BoundTimes(a.v, a.e, b.v, b.e, r.v, r.e);
    return r;
}

} // namespace

bool RunBoundColumns(const TextStack& program, const std::vector<evaluation::FastOp>& ops, const Extended* xColumn,
                     int count, double* columns, int depths, int chunk, BoundScratch& scratch, double* values,
                     double* bounds) {
    auto column = [&](std::size_t depth) { return columns + static_cast<std::ptrdiff_t>(2 * depth) * chunk; };
    // The x column and the values of single operands, in places that stay put while the run lasts.
    double* const xv = columns + static_cast<std::ptrdiff_t>(2 * depths) * chunk;
    double* const xe = xv + chunk;
    std::vector<BoundOperand>& operands = scratch.operands;
    std::vector<double>& singles = scratch.singles;
    singles.clear();
    singles.reserve(ops.size() * 2); // the pointers into it stay put
    auto single = [&](const Extended& exact) {
        const double v = static_cast<double>(exact);
        singles.push_back(v);
        singles.push_back(static_cast<Extended>(v) == exact ? 0.0 : EntryBound(v));
        return BoundOperand{&singles[singles.size() - 2], &singles.back(), false, exact};
    };
    for (int j = 0; j < count; ++j) {
        xv[j] = static_cast<double>(xColumn[j]);
        xe[j] = xColumn[j] == 0 ? 0.0 : EntryBound(xv[j]);
    }
    const int pairs = (count + 1) / 2;
    operands.clear();
    const int n = program.count();
    for (int i = 1; i <= n; ++i) {
        const FastOp& op = ops[static_cast<std::size_t>(i)];
        const std::size_t depth = operands.size();
        switch (op.code) {
        case Code::Literal:
            operands.push_back(single(op.value));
            break;
        case Code::X:
            operands.push_back({xv, xe, true, 0});
            break;
        case Code::Ignore:
            break;
        case Code::Binary: {
            if (depth == 0) return false;
            if (depth == 1) {
                const std::optional<Lone> lone = FindLoneOperator(program[i]);
                if (!lone) return false;
                if (*lone == Lone::Keep) break;
                const BoundOperand a = operands.back();
                if (!a.column) {
                    operands.back() = single(RoundToInternalForm(-a.exact));
                    break;
                }
                double* const out = column(0);
                for (int j = 0; j < count; ++j) out[j] = -a.v[j]; // negation rounds nothing
                operands.back() = {out, a.e, true, 0};
                break;
            }
            const BoundOperand b = operands.back();
            operands.pop_back();
            const BoundOperand a = operands.back();
            if (!a.column && !b.column) {
                // One value for all: the program's own step on it.
                if (op.op < Op::Plus || op.op > Op::Power || NeedsExactText(op.op, a.exact, b.exact)) return false;
                NumericResult r;
                try {
                    r = ApplyNumeric(op.op, a.exact, b.exact, op.rounded);
                } catch (const EngineError& e) {
                    if (EndsEvaluation(e)) throw;
                    return false;
                }
                if (r.is != NumericResult::Is::Value) return false;
                operands.back() = single(RoundToInternalForm(r.value));
                break;
            }
            double* const out = column(depth - 2);
            double* const outBound = out + chunk;
            auto load = [](const double* p, bool column, int j) {
                Pair r;
                if (column)
                    std::memcpy(&r, p + 2 * j, sizeof r);
                else
                    r = Pair{} + *p;
                return r;
            };
            auto over = [&](auto step) {
                for (int j = 0; j < pairs; ++j) {
                    Pair v, e;
                    step(load(a.v, a.column, j), load(a.e, a.column, j), load(b.v, b.column, j), load(b.e, b.column, j),
                         v, e);
                    std::memcpy(out + 2 * j, &v, sizeof v);
                    std::memcpy(outBound + 2 * j, &e, sizeof e);
                }
            };
            switch (op.op) {
            case Op::Plus:
            case Op::Minus: {
                const Pair sign = Pair{} + (op.op == Op::Minus ? -1.0 : 1.0);
                over([sign](Pair x, Pair ex, Pair y, Pair ey, Pair& v, Pair& e) {
                    v = x + sign * y;
                    e = StepBound(ex + ey, v);
                    // The program's sum is plain only where it keeps 1e-3 of its first operand; certainly so
                    // from 2e-3 on.
                    e = Abs(v) - e >= 2e-3 * (Abs(x) + ex) ? e : Pair{} + kUnknownBound;
                });
                break;
            }
            case Op::Times:
                over([](Pair x, Pair ex, Pair y, Pair ey, Pair& v, Pair& e) { BoundTimes(x, ex, y, ey, v, e); });
                break;
            case Op::Divide:
                over([](Pair x, Pair ex, Pair y, Pair ey, Pair& v, Pair& e) {
                    const Pair my = Abs(y);
                    v = x / y;
                    e = ey < 0.5 * my ? StepBound((my * ex + Abs(x) * ey) / (my * (my - ey)), v)
                                      : Pair{} + kUnknownBound;
                });
                break;
            case Op::Power:
                // The small whole powers, by the program's own ladder of products, each product bounded.
                if (b.column || !ForSmallPower(b.exact, [&]<unsigned N>(std::integral_constant<unsigned, N>) {
                        over([](Pair x, Pair ex, Pair, Pair, Pair& v, Pair& e) {
                            const Bounded one{Pair{} + 1, Pair{}};
                            const Bounded r =
                                LadderPower<N>(Bounded{x, ex}, one,
                                               [](const Bounded& s, const Bounded& t) { return BoundTimes(s, t); });
                            v = r.v;
                            e = r.e;
                        });
                    }))
                    return false;
                break;
            default:
                return false;
            }
            operands.back() = {out, outBound, true, 0};
            break;
        }
        default:
            return false;
        }
    }
    if (operands.empty()) return false;
    const BoundOperand& top = operands.back();
    for (int j = 0; j < count; ++j) {
        values[j] = top.column ? top.v[j] : *top.v;
        bounds[j] = top.column ? top.e[j] : *top.e;
    }
    return true;
}

} // namespace drovane::block
