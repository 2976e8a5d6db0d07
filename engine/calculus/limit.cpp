// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/limit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/calculus/tool_expression.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"

namespace drovane {
namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// Samples along a sequence approaching the point, each step halving the distance (or doubling the abscissa
// towards infinity). 48 halvings from a tenth reach 3.6e-16; 64 doublings reach 1.8e19.
constexpr int kPointSamples = 48;
constexpr int kInfinitySamples = 64;

struct Estimate {
    bool exists = false;
    Extended value = kNaN;
};

// The samples grow without bound when, at the end of the sequence, they move one way only, away from zero,
// by steps that do not shrink: ln(h) moves by the same step every halving, 1/h by doubling steps, while a
// convergent h^p moves by steps shrinking by 2^-p.
bool Diverges(const std::vector<Extended>& s, Extended& direction) {
    constexpr std::size_t kTail = 10;
    if (s.size() < kTail + 1) return false;
    const std::size_t first = s.size() - kTail - 1;
    const Extended step = s[first + 1] - s[first];
    if (step == 0) return false;
    Extended logRatio = 0;
    for (std::size_t i = first + 1; i + 1 < s.size(); ++i) {
        const Extended previous = s[i] - s[i - 1], next = s[i + 1] - s[i];
        if (!(next * step > 0)) return false; // not one way only
        logRatio += std::log(std::fabs(next / previous));
    }
    if (!(std::fabs(s.back()) > std::fabs(s[first]))) return false;
    if (logRatio / static_cast<Extended>(kTail - 1) < std::log(0.985L)) return false;
    direction = step > 0 ? 1 : -1;
    return true;
}

// Wynn's epsilon algorithm over the samples; of every even column's entries the one that agrees best with
// its two successors is the estimate, and that agreement is its error. A sequence that converges like a
// power of the step (or geometrically) is extrapolated to its limit; an oscillating one finds no agreement.
Estimate Extrapolate(const std::vector<Extended>& s) {
    const std::size_t n = s.size();
    Estimate best;
    Extended bestError = kInfinity;
    auto consider = [&](const std::vector<Extended>& column) {
        for (std::size_t i = 0; i + 2 < column.size(); ++i) {
            const Extended a = column[i], b = column[i + 1], c = column[i + 2];
            if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) continue;
            const Extended error = std::fabs(b - a) + std::fabs(c - b);
            if (error < bestError) {
                bestError = error;
                best.value = c;
            }
        }
    };
    std::vector<Extended> before(n + 1, 0), current(s.begin(), s.end());
    consider(current);
    for (std::size_t j = 1; current.size() >= 2; ++j) {
        CheckStop();
        std::vector<Extended> next(current.size() - 1);
        for (std::size_t i = 0; i + 1 < current.size(); ++i) {
            const Extended d = current[i + 1] - current[i];
            next[i] = d == 0 ? kInfinity : before[i + 1] + 1 / d;
        }
        before = std::move(current);
        current = std::move(next);
        if (j % 2 == 0) consider(current);
    }
    best.exists = std::isfinite(best.value) && bestError <= 1e-7L * std::max<Extended>(1, std::fabs(best.value));
    if (!best.exists) return best;
    // Only the digits the agreement vouches for are kept.
    if (bestError > 0) {
        const Extended unit = std::pow(10.0L, std::ceil(std::log10(bestError * 10)));
        const Extended rounded = std::nearbyint(best.value / unit) * unit;
        if (std::isfinite(rounded)) best.value = rounded;
    }
    return best;
}

// The samples settle where the last ten lie within 1E-10 of their size (x·Sin(1/x) at 0, Sin(x)/x at
// infinity): the oscillation has died out although no extrapolation agrees. The last sample is the limit.
bool Settles(const std::vector<Extended>& s, Extended& value) {
    constexpr std::size_t kTail = 10;
    if (s.size() < kTail) return false;
    const auto first = s.end() - static_cast<std::ptrdiff_t>(kTail);
    const auto [low, high] = std::minmax_element(first, s.end());
    if (!(*high - *low <= 1e-10L * std::max<Extended>(1, std::fabs(s.back())))) return false;
    value = s.back();
    if (std::fabs(value) < 1e-10L) value = 0;
    return true;
}

// The limit along the samples: ±infinity when they grow without bound, else the extrapolated value.
Estimate AlongSequence(const std::vector<Extended>& s) {
    Estimate e;
    if (s.empty()) return e;
    Extended direction = 0;
    if (Diverges(s, direction)) {
        e.exists = true;
        e.value = direction * kInfinity;
        return e;
    }
    if (s.size() == 1) {
        e.exists = true;
        e.value = s.back();
        return e;
    }
    // Where the steps, already small against the values, stop shrinking, rounding has taken over
    // ((1-Cos(h))/h² reads 0 for tiny h): the samples before that point carry the limit. Larger steps may
    // grow and shrink again before the sequence settles.
    std::size_t end = s.size();
    for (std::size_t k = 2; k < s.size(); ++k) {
        const Extended step = std::fabs(s[k - 1] - s[k - 2]);
        if (std::fabs(s[k] - s[k - 1]) > step && step < 1e-6L * std::max<Extended>(1, std::fabs(s[k - 1]))) {
            end = k;
            break;
        }
    }
    if (end < 3) return e;
    // Differences that grow along the tail belong to no limit: the epsilon algorithm would extrapolate a
    // growing geometric sequence (1/h beside a pole) to its antilimit 0.
    if (end >= 6) {
        Extended logRatio = 0;
        int terms = 0;
        for (std::size_t k = std::max<std::size_t>(2, end > 11 ? end - 10 : 2); k < end; ++k) {
            const Extended previous = std::fabs(s[k - 1] - s[k - 2]), next = std::fabs(s[k] - s[k - 1]);
            if (previous == 0 || next == 0) continue;
            logRatio += std::log(next / previous);
            ++terms;
        }
        const Extended first = std::fabs(s[end > 11 ? end - 11 : 0]), last = std::fabs(s[end - 1]);
        if (terms >= 4 && logRatio / terms > std::log(1.2L) && last > 4 * first) {
            // Growth after a settling start is rounding noise ((Exp(x)-1-x)/x² below 1E-5): the samples up
            // to the smallest step carry the limit. A pole's steps grow from the start.
            std::size_t smallest = 1;
            for (std::size_t k = 2; k < end; ++k)
                if (std::fabs(s[k] - s[k - 1]) < std::fabs(s[smallest] - s[smallest - 1])) smallest = k;
            end = smallest + 1;
            if (end < 6) return e;
            Extended settling = 0;
            for (std::size_t k = 2; k < end; ++k) {
                const Extended previous = std::fabs(s[k - 1] - s[k - 2]), next = std::fabs(s[k] - s[k - 1]);
                if (previous != 0 && next != 0) settling += std::log(next / previous);
            }
            if (!(settling < 0)) return e;
        }
    }
    e = Extrapolate(std::vector<Extended>(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(end)));
    if (!e.exists) e.exists = Settles(s, e.value);
    return e;
}

// Samples f at each point; failures before the first success are skipped (a function defined only far
// out), the first failure after it ends the sequence (overflow, or the point itself).
std::vector<Extended> Sample(const CompiledExpression& f, int count, Extended (*at)(int, Extended, int), Extended x,
                             int sigma) {
    std::vector<Extended> values;
    for (int k = 0; k < count; ++k) {
        CheckStop();
        Extended v = 0;
        if (TryEvalCompiledAtX(f, at(k, x, sigma), v) && std::isfinite(v)) {
            values.push_back(v);
        } else if (!values.empty()) {
            break;
        }
    }
    return values;
}

Extended NearPoint(int k, Extended x, int sigma) {
    const Extended h0 = 0.125L * std::max<Extended>(1, std::fabs(x));
    return x + sigma * std::ldexp(h0, -k);
}

Extended TowardsInfinity(int k, Extended, int sigma) {
    return sigma * std::ldexp(1.0L, k);
}

// Logarithmic behaviour (1/Ln(x) at 0, Ln(Ln(x)) at infinity) changes by the same step, or by steps that
// shrink geometrically, only when the exponent itself doubles: h = 2^-(2^k) down to 2^-8192, x = 2^(2^k)
// up to 2^8192. Only at 0 does the extended range reach that close.
constexpr int kDoublingSamples = 13;

Extended VeryNearZero(int k, Extended, int sigma) {
    return sigma * std::ldexp(1.0L, -(2 << k));
}

Extended VeryFar(int k, Extended, int sigma) {
    return sigma * std::ldexp(1.0L, 2 << k);
}

Estimate AtInfinity(const CompiledExpression& f, bool positive) {
    const int sigma = positive ? 1 : -1;
    Estimate e = AlongSequence(Sample(f, kInfinitySamples, TowardsInfinity, 0, sigma));
    if (!e.exists) e = AlongSequence(Sample(f, kDoublingSamples, VeryFar, 0, sigma));
    return e;
}

Estimate OneSided(const CompiledExpression& f, Extended x, int sigma) {
    const std::vector<Extended> samples = Sample(f, kPointSamples, NearPoint, x, sigma);
    Estimate e = AlongSequence(samples);
    if (e.exists) return e;
    // Every operation keeps 15 digits, so x − x0 beside a point away from 0, or 1 − Exp(x) beside 0, has
    // few of them below 1E-9 of the scale: a pole's growth shows on the samples before that.
    {
        const Extended scale = std::max<Extended>(1, std::fabs(x)), h0 = 0.125L * scale;
        std::size_t kept = 0;
        while (kept < samples.size() && std::ldexp(h0, -static_cast<int>(kept)) >= 1e-9L * scale) ++kept;
        Extended direction = 0;
        if (Diverges(std::vector<Extended>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(kept)),
                     direction)) {
            e.exists = true;
            e.value = direction * kInfinity;
            return e;
        }
    }
    if (x == 0) {
        e = AlongSequence(Sample(f, kDoublingSamples, VeryNearZero, 0, sigma));
        if (e.exists) return e;
    }
    // A side on which nothing can be evaluated leaves the value at the point itself, where there is one.
    Extended fallback = 0;
    if (Sample(f, 1, NearPoint, x, sigma).empty() && TryEvalCompiledAtX(f, x, fallback)) {
        e.exists = true;
        e.value = fallback;
    }
    return e;
}

} // namespace

Extended Limit(const std::string& expression, LimitSide side, Extended x, bool& exists) {
    const CompiledExpression f = CompileToolExpression(expression);
    Estimate e;
    if (std::isinf(x)) {
        e = AtInfinity(f, x > 0);
    } else if (side != LimitSide::Both) {
        e = OneSided(f, x, side == LimitSide::Left ? -1 : 1);
    } else {
        const Estimate L = OneSided(f, x, -1), R = OneSided(f, x, 1);
        e.exists = L.exists && R.exists;
        if (e.exists && std::isinf(L.value)) {
            e.exists = L.value == R.value;
            e.value = L.value;
        } else if (e.exists) {
            // The sides agree relative to their size; the one nearer to an integer is reported.
            const Extended scale = std::max({1.0L, std::fabs(L.value), std::fabs(R.value)});
            e.exists = std::fabs(L.value - R.value) < 0.001L * scale;
            e.value = std::fabs(L.value - RoundHalfEven(L.value)) < std::fabs(R.value - RoundHalfEven(R.value))
                          ? L.value
                          : R.value;
        }
    }
    exists = e.exists;
    return exists ? e.value : kNaN;
}

} // namespace drovane
