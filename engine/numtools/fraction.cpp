// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numtools/fraction.h"

#include <cmath>
#include <cstdint>

#include "engine/core/stop.h"

namespace drovane {

namespace {

constexpr int32_t kLargestDenominator = 1000000;
constexpr Extended kTolerance = 1e-8L;
// From 2^63 up every extended value is whole, and the 64-bit whole part would not hold it.
constexpr Extended kWholeFrom = 9223372036854775808.0L;

// The first q in 1..kLargestDenominator with |round(q·f) − q·f| < 1e-8, or 0. A double-precision pass
// skips the q that cannot pass (its error is below 1e-9 here); candidates are decided in extended.
int32_t SmallestDenominator(Extended f, int64_t& numerator) {
    const double fd = static_cast<double>(f);
    constexpr double kMargin = 1e-8 + 1e-9;
    constexpr int32_t kBlock = 1 << 16;
    for (int32_t from = 1; from <= kLargestDenominator; from += kBlock) {
        CheckStop();
        const int32_t to = std::min(kLargestDenominator, from + kBlock - 1);
        for (int32_t q = from; q <= to; ++q) {
            const double product = fd * q;
            if (std::fabs(product - std::nearbyint(product)) >= kMargin) continue;
            const Extended exact = q * f;
            const Extended p = std::nearbyint(exact);
            if (std::fabs(p - exact) < kTolerance) {
                numerator = static_cast<int64_t>(p);
                return q;
            }
        }
    }
    return 0;
}

} // namespace

// A value that rounds to a whole number is that number, and the whole part is a plain integer: no "+0/q",
// no "p/p", no internal form for a large whole part.
std::string ToFraction(Extended x) {
    if (!std::isfinite(x) || std::fabs(x) >= kWholeFrom) return FormatNumber(true, x);
    int64_t whole = static_cast<int64_t>(x);
    const Extended f = x - static_cast<Extended>(whole);
    if (f == 0) return std::to_string(whole);
    int64_t p = 0;
    const int32_t q = SmallestDenominator(f, p);
    if (q == 0) return FormatNumber(true, x);
    if (p == 0 || p == q || p == -q) return std::to_string(whole + p / q);
    if (whole == 0) return std::to_string(p) + "/" + std::to_string(q);
    // The fraction has the sign of the whole part: -2.75 is -2-3/4.
    const int64_t magnitude = p < 0 ? -p : p;
    return std::to_string(whole) + (p < 0 ? "-" : "+") + std::to_string(magnitude) + "/" + std::to_string(q);
}

} // namespace drovane
