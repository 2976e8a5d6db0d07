// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/core/messages.h"

namespace drovane {

// Filled on first use so that start-up stays cheap.
Extended LargePow10(int k) {
    static Extended table[kMaxPow10 + 1];
    static bool known[kMaxPow10 + 1];
    if (!known[k]) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "1e%d", k);
        table[k] = std::strtold(buf, nullptr);
        known[k] = true;
    }
    return table[k];
}

Extended Pow10Negative(int k) {
    static Extended table[4952];
    static bool known[4952];
    if (!known[k]) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "1e-%d", k);
        table[k] = std::strtold(buf, nullptr);
        known[k] = true;
    }
    return table[k];
}

namespace {

Extended Finish(Extended v) {
    if (std::isinf(v)) Raise(kind::Overflow, msg::FloatOverflow);
    return v;
}

// 10^k for 0 <= k <= 48 in binary128, exact (5^48 < 2^113).
struct QuadPowers {
    __float128 p[49];
    QuadPowers() {
        __float128 v = 1;
        for (int i = 0; i < 49; ++i) {
            p[i] = v;
            v *= 10;
        }
    }
};

// Rounds an exactly-computed-then-rounded binary128 value to extended. Rounding twice is exact unless
// the first rounding landed on a midpoint between two extended values; then false.
bool QuadToExtended(__float128 r, Extended& out) {
    uint64_t low;
    std::memcpy(&low, &r, sizeof low);             // the low 64 of the 112 fraction bits (little-endian)
    constexpr uint64_t dropped = (1ULL << 49) - 1; // 112 - 63 fraction bits go
    if ((low & dropped) == (1ULL << 48)) return false;
    out = static_cast<Extended>(r);
    return true;
}

} // namespace

// mantissa * 10^exponent, correctly rounded.
Extended DecimalToExtended(uint64_t mantissa, int exponent, bool negative) {
    if (mantissa == 0) return negative ? -0.0L : 0.0L;
    Extended v;
    if (exponent >= 0 && exponent <= 27) {
        v = static_cast<Extended>(mantissa) * Pow10(exponent);
    } else if (exponent < 0 && exponent >= -27) {
        v = static_cast<Extended>(mantissa) / Pow10(-exponent);
    } else {
        // Up to 10^48 the binary128 power is exact, so one binary128 operation and one narrowing give the
        // correctly rounded value; beyond that, or on a midpoint, the C library converts the text.
        static const QuadPowers quad;
        const __float128 m = static_cast<__float128>(mantissa);
        bool done = false;
        if (exponent > 0 && exponent <= 48)
            done = QuadToExtended(m * quad.p[exponent], v);
        else if (exponent < 0 && exponent >= -48)
            done = QuadToExtended(m / quad.p[-exponent], v);
        if (!done) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(mantissa), exponent);
            v = std::strtold(buf, nullptr);
        }
    }
    return Finish(negative ? -v : v);
}

} // namespace drovane
