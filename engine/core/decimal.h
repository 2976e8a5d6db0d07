// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Powers of ten and the correctly rounded value of a decimal: shared by number reading and writing.
#include <cstdint>

#include "engine/core/number_read.h"
#include "engine/core/text_helpers.h"

namespace drovane {

constexpr int kMaxPow10 = 4932;

// 10^0 .. 10^27 are exact in the 64-bit mantissa (5^27 < 2^64).
struct SmallPowers {
    Extended p[28];
    constexpr SmallPowers() : p() {
        Extended v = 1;
        for (int i = 0; i < 28; ++i) {
            p[i] = v;
            v *= 10;
        }
    }
};
inline constexpr SmallPowers kSmallPowers;

// 10^k for 28 <= k <= kMaxPow10, correctly rounded.
Extended LargePow10(int k);
// 10^-k for 0 <= k <= 4951, correctly rounded (subnormal at the end).
Extended Pow10Negative(int k);

inline Extended Pow10(int k) {
    return k < 28 ? kSmallPowers.p[k] : LargePow10(k);
}

// mantissa * 10^exponent, correctly rounded; EOverflow beyond the extended range.
Extended DecimalToExtended(uint64_t mantissa, int exponent, bool negative);

} // namespace drovane
