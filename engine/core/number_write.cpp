// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/number_write.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/decimal.h"
#include "engine/core/state.h"

namespace drovane {
namespace {

// The binary exponent of a finite m > 0, or one more when m lies just below a power of two (the digit
// loop below corrects an estimate either way). Read from the value as a double where it has that range:
// reading the bits of a just-stored 80-bit value stalls the processor on the store.
inline int BinaryExponent(Extended m) {
    static_assert(sizeof(Extended) >= 10, "80-bit extended precision expected");
    const double d = static_cast<double>(m);
    uint64_t word;
    std::memcpy(&word, &d, sizeof word);
    const int biasedDouble = static_cast<int>((word >> 52) & 0x7FF);
    if (biasedDouble != 0 && biasedDouble != 0x7FF) return biasedDouble - 1023;
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &m, sizeof bytes);
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    return biased ? biased - 16383 : std::ilogb(m);
}

// The nearest integer (halves to even) of 0 <= s < 2^62: adding 2^63 leaves no fraction bits, and the
// 64-bit mantissa of the sum is then 2^63 + the integer. Reading those bits spares the x87 conversion,
// whose change of rounding mode is slow.
inline uint64_t RoundToInteger(Extended s) {
    Extended shifted = s + 9223372036854775808.0L;
    __asm__("" : "+t"(shifted)); // keep the compiler from folding the addition away
    uint64_t mantissa;
    std::memcpy(&mantissa, &shifted, sizeof mantissa);
    return mantissa - 9223372036854775808ULL;
}

// 18 significant digits of m > 0 (finite): m ~ n * 10^(e - 17) with 10^17 <= n < 10^18.
__attribute__((always_inline)) inline void Digits18(Extended m, uint64_t& n, int& e) {
    // floor(b * log10(2)), off by at most one; the loop corrects it.
    const long long b = BinaryExponent(m);
    e = static_cast<int>((b * 315653) >> 20);
    if (e + 1 >= 0 ? (e + 1 <= kMaxPow10 && m >= Pow10(e + 1)) : m >= Pow10Negative(-(e + 1))) ++e;
    for (int guard = 0; guard < 4; ++guard) {
        const int k = 17 - e;
        Extended s;
        if (k >= 0) {
            s = k <= kMaxPow10 ? m * Pow10(k) : m * Pow10(k - 64) * Pow10(64);
        } else {
            s = m / Pow10(-k);
        }
        if (s >= 1e18L - 0.5L) {
            ++e;
        } else if (s < 1e17L - 0.5L) {
            --e;
        } else {
            n = RoundToInteger(s);
            if (n >= 1000000000000000000ULL) {
                n /= 10;
                ++e;
            }
            return;
        }
    }
    n = 100000000000000000ULL;
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// Writes v < 10^(2*pairs) as exactly 2*pairs digits.
void WritePairs(char* out, uint32_t v, int pairs) {
    for (int i = pairs - 1; i >= 0; --i) {
        const uint32_t r = v % 100;
        v /= 100;
        out[2 * i] = kPairs[2 * r];
        out[2 * i + 1] = kPairs[2 * r + 1];
    }
}

std::string Padded(const char* text) {
    std::string s(23, ' ');
    std::string_view t(text);
    s.replace(23 - t.size(), t.size(), t);
    return s;
}

std::string InternalForm(Extended x) {
    if (std::isnan(x)) return Padded("Nan");
    if (std::isinf(x)) return Padded(x > 0 ? "+Inf" : "-Inf");
    char out[23];
    out[0] = std::signbit(x) ? '-' : ' ';
    uint64_t q = 0;
    int e = 0;
    const Extended m = std::fabs(x);
    if (m != 0) {
        uint64_t n;
        Digits18(m, n, e);
        q = n / 1000;
        if (n % 1000 >= 500) ++q;
        if (q == 1000000000000000ULL) {
            q = 100000000000000ULL;
            ++e;
        }
    }
    // q has 15 digits: the first before the point, then 14 written as 6 + 8.
    const uint32_t low = static_cast<uint32_t>(q % 100000000);
    const uint32_t high = static_cast<uint32_t>(q / 100000000); // 7 digits
    out[1] = static_cast<char>('0' + high / 1000000);
    WritePairs(out + 3, high % 1000000, 3);
    WritePairs(out + 9, low, 4);
    out[2] = '.';
    out[17] = 'E';
    out[18] = e < 0 ? '-' : '+';
    const unsigned ae = static_cast<unsigned>(e < 0 ? -e : e);
    WritePairs(out + 19, ae, 2);
    return std::string(out, 23);
}

// Fixed-point text with exactly d decimals, digits rounded half up from the 18-digit string. Written in
// place: the display form of every result goes through here.
std::string FixedText(Extended x, int d) {
    const bool negative = std::signbit(x);
    const Extended m = std::fabs(x);
    char digits[18 + 1]; // the digits shown, the first at 10^e: at most 18 and a carry; zeros follow
    std::size_t count = 0;
    int e = 0;
    if (m != 0) {
        uint64_t n;
        Digits18(m, n, e);
        char d18[18];
        const uint32_t high = static_cast<uint32_t>(n / 1000000000), low = static_cast<uint32_t>(n % 1000000000);
        d18[0] = static_cast<char>('0' + high / 100000000);
        WritePairs(d18 + 1, high % 100000000, 4);
        d18[9] = static_cast<char>('0' + low / 100000000);
        WritePairs(d18 + 10, low % 100000000, 4);
        const int k = e + 1 + d;
        if (k >= 18) {
            std::memcpy(digits, d18, 18);
            count = 18;
        } else if (k >= 0) {
            // digits + 1 takes the k digits, so that a carry out of the first can go before them.
            std::memcpy(digits + 1, d18, static_cast<std::size_t>(k));
            count = static_cast<std::size_t>(k);
            bool carry = false;
            if (d18[k] >= '5') {
                int i = k;
                while (i >= 1 && digits[i] == '9') digits[i--] = '0';
                if (i >= 1)
                    ++digits[i];
                else
                    carry = true;
            }
            if (carry) {
                digits[0] = '1';
                ++count;
                ++e;
            } else {
                std::memmove(digits, digits + 1, count);
            }
        }
        bool allZero = true;
        for (std::size_t i = 0; i < count && allZero; ++i) allZero = digits[i] == '0';
        if (allZero) {
            count = 0;
            e = 0;
        }
    }
    // [-] whole [. d decimals]: every place not written below is a zero.
    const std::size_t whole = count > 0 && e >= 0 ? static_cast<std::size_t>(e) + 1 : 1;
    const std::size_t decimals = d > 0 ? static_cast<std::size_t>(d) : 0;
    std::string out((negative ? 1 : 0) + whole + (decimals > 0 ? decimals + 1 : 0), '0');
    char* p = out.data();
    if (negative) *p++ = '-';
    if (count > 0 && e >= 0) {
        std::memcpy(p, digits, count < whole ? count : whole);
        p += whole;
        if (decimals > 0) {
            *p++ = '.';
            if (count > whole) std::memcpy(p, digits + whole, count - whole);
        }
    } else {
        ++p;
        if (decimals > 0) {
            *p++ = '.';
            // Below 1 the digits start after -e - 1 zeros; a value rounded to nothing has none.
            if (count > 0) std::memcpy(p + (-e - 1), digits, count);
        }
    }
    return out;
}

// The window of the display form for d decimals: 10^max(d, 15-d) and 10^-d as floats. Few decimals leave
// room for more whole digits (with 0 decimals 3.14159 is 3, not the internal form); the 15 digits the engine
// carries bound it. Only the entry for the decimals in use is computed, at its first use: a start that shows
// one result needs one entry, not 256.
struct Bound {
    float upper, lower;
};

const Bound& BoundFor(int d) {
    static Bound bounds[256];
    static bool known[256];
    if (!known[d]) {
        const int wholeDigits = std::max(d, 15 - d);
        bounds[d] = {static_cast<float>(std::pow(10.0L, static_cast<Extended>(wholeDigits))),
                     static_cast<float>(std::pow(10.0L, static_cast<Extended>(-d)))};
        known[d] = true;
    }
    return bounds[d];
}

} // namespace

std::string TrimNumberText(std::string text) {
    if (text.empty() || text.find('E') != std::string::npos) return text;
    if (text.find('.') != std::string::npos)
        while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

namespace {

// The rounding as the text path does it, step by step on extended values: for what the integer path
// below leaves out (beyond 1e18, below 1e-10, zero, subnormal, infinite, NaN).
Extended RoundToInternalFormOnExtended(const Extended& x) {
    if (!std::isfinite(x) || x == 0) return ParseNumber(InternalForm(x));
    const Extended m = std::fabs(x);
    uint64_t n;
    int e;
    Digits18(m, n, e);
    uint64_t q = n / 1000;
    if (n % 1000 >= 500) ++q;
    return DecimalToExtended(q, e - 14, std::signbit(x));
}

// 10^k = mantissa * 2^exponent for 0 <= k <= 27, exact, the mantissa's top bit set: the same values as
// kSmallPowers, as integers.
struct PowerBits {
    uint64_t mantissa[28];
    int exponent[28];
    constexpr PowerBits() : mantissa(), exponent() {
        uint64_t five = 1;
        for (int k = 0; k < 28; ++k) {
            const int shift = std::countl_zero(five);
            mantissa[k] = five << shift;
            exponent[k] = k - shift;
            five *= 5;
        }
    }
};
constexpr PowerBits kPowerBits;

// 10^-j = mantissa * 2^exponent for 1 <= j <= 10, correctly rounded as Pow10Negative's: 2^127 / 5^j
// cut to 64 bits, rounded by the next bit (no quotient of these lies halfway).
struct NegativePowerBits {
    uint64_t mantissa[11];
    int exponent[11];
    constexpr NegativePowerBits() : mantissa(), exponent() {
        unsigned __int128 five = 1;
        for (int j = 1; j <= 10; ++j) {
            five *= 5;
            const unsigned __int128 q = (static_cast<unsigned __int128>(1) << 127) / five;
            const int bits = 128 - std::countl_zero(static_cast<uint64_t>(q >> 64));
            const int drop = bits - 64;
            uint64_t m = static_cast<uint64_t>(q >> drop) + static_cast<uint64_t>((q >> (drop - 1)) & 1);
            int exponent2 = drop - 127 - j;
            if (m == 0) { // rounded up to 2^64
                m = uint64_t{1} << 63;
                ++exponent2;
            }
            mantissa[j] = m;
            exponent[j] = exponent2;
        }
    }
};
constexpr NegativePowerBits kNegativePowerBits;

// The product of two mantissas with their top bits set (so 2^126 <= a * b < 2^128) rounded to 64
// significant bits, halves to even, as the x87 rounds it; exponent grows by the bits dropped.
inline uint64_t RoundProduct(uint64_t a, uint64_t b, int& exponent) {
    const unsigned __int128 m = static_cast<unsigned __int128>(a) * b;
    const uint64_t high = static_cast<uint64_t>(m >> 64), low = static_cast<uint64_t>(m);
    uint64_t kept, rest, half;
    if (high >> 63) {
        kept = high;
        rest = low;
        half = uint64_t{1} << 63;
        exponent += 64;
    } else {
        kept = (high << 1) | (low >> 63);
        rest = low & ~(uint64_t{1} << 63);
        half = uint64_t{1} << 62;
        exponent += 63;
    }
    if (rest > half || (rest == half && (kept & 1))) {
        if (++kept == 0) {
            kept = uint64_t{1} << 63;
            ++exponent;
        }
    }
    return kept;
}

// The nearest integer, halves to even, of mantissa * 2^exponent with exponent < 0.
inline uint64_t RoundScaled(uint64_t mantissa, int exponent) {
    const int r = -exponent;
    if (r >= 64) return 0; // below 1: the caller only needs to see it is small
    const uint64_t n = mantissa >> r;
    const uint64_t rest = mantissa & ((uint64_t{1} << r) - 1);
    const uint64_t half = uint64_t{1} << (r - 1);
    return n + (rest > half || (rest == half && (n & 1)));
}

// q * 10^(e - 14), negated when negative: e - 14 lies in -24..3 here, where one multiplication or
// division by an exact power rounds correctly. q < 2^63: the conversion needs no unsigned correction.
// Down to 10^-22 the divisor is read as a double, where it is exact too: an 80-bit load costs more.
inline Extended FromDigits(uint64_t q, int e, bool negative) {
    static constexpr double kDoublePowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int p = e - 14;
    const Extended digits = static_cast<Extended>(static_cast<int64_t>(q));
    const Extended v = p >= 0     ? digits * kSmallPowers.p[p]
                       : p >= -22 ? digits / kDoublePowers[-p]
                                  : digits / kSmallPowers.p[-p];
    return negative ? -v : v;
}

// The digit loop of Digits18 from the estimate e, its roundings done exactly in integers: for the values
// the shortcut of RoundToInternalForm leaves. Apart, so that the shortcut needs few registers.
[[gnu::noinline]] Extended RoundByDigitLoop(const Extended& x, uint64_t mantissa, int exponent, int e, bool negative) {
    uint64_t n = 0;
    for (int guard = 0;; ++guard) {
        const int k = 17 - e;
        if (guard == 4 || k < 0 || k > 27) return RoundToInternalFormOnExtended(x);
        int se = exponent + kPowerBits.exponent[k];
        const uint64_t s = RoundProduct(mantissa, kPowerBits.mantissa[k], se);
        // s >= 1e18 - 0.5 exactly when it rounds to 10^18 or more; s < 1e17 - 0.5 when below 10^17.
        n = se >= 0 ? ~uint64_t{0} : RoundScaled(s, se);
        if (n >= 1000000000000000000ULL)
            ++e;
        else if (n < 100000000000000000ULL)
            --e;
        else
            break;
    }
    uint64_t q = n / 1000;
    if (n % 1000 >= 500) ++q;
    return FromDigits(q, e, negative);
}

} // namespace

// The same steps as Digits18 and DecimalToExtended, with the digit loop's product and its rounding to
// an integer done exactly in integers: the x87 product of two extended values is their exact product
// rounded once to 64 bits, and so is RoundProduct's. No value goes through memory as 80 bits.
namespace {

// Mostly the 15 digits follow from the product x * 10^k = m / 2^(shift + 64) by its integer part t alone,
// with no rounding done: the 18-digit n is t or t + 1 (rounding to 64 bits and then to an integer never
// passes the next integer), and both give the same 15 digits q unless t ends in 499. False where that
// does not settle it. The rounding's compares on random bits would be mispredicted branches, each
// dearer than this whole step.
inline bool DigitsFromProduct(uint64_t mantissa, uint64_t power, int shift, uint64_t& q) {
    const unsigned __int128 m = static_cast<unsigned __int128>(mantissa) * power;
    const uint64_t t = static_cast<uint64_t>(m >> 64) >> shift;
    q = (t + 500) / 1000;
    return t >= 100000000000000000ULL && t <= 999999999999999998ULL && t + 500 - q * 1000 != 999;
}

// The steps of RoundToInternalForm up to the product, done ahead for each binary exponent of the values
// loops meet (about 1e-11 to 1e18): the digit exponent e is the entry's or one more when the mantissa
// reaches the threshold (10^(e+1) in the same binade), and with it the power and the shift of the product.
// Not for the mantissas just below a power of two, which Digits18 reads one binade up.
struct DigitSteps {
    static constexpr int kLowest = 16383 - 40, kCount = 104; // biased exponents
    struct Step {
        uint64_t power = 0;
        int8_t shift = 0, e = 0;
        bool ok = false;
    };
    uint64_t threshold[kCount];
    Step step[kCount][2];
    constexpr DigitSteps() : threshold(), step() {
        for (int i = 0; i < kCount; ++i) {
            const int exponent = kLowest + i - 16383 - 63;
            const long long b = exponent + 63;
            const int e = static_cast<int>((b * 315653) >> 20);
            const int above = e + 1;
            if (above < -10 || above > 27) continue;
            const uint64_t boundMantissa =
                above >= 0 ? kPowerBits.mantissa[above] : kNegativePowerBits.mantissa[-above];
            const int boundExponent = above >= 0 ? kPowerBits.exponent[above] : kNegativePowerBits.exponent[-above];
            threshold[i] = exponent > boundExponent ? 0 : exponent == boundExponent ? boundMantissa : ~uint64_t{0};
            for (int up = 0; up < 2; ++up) {
                const int k = 17 - (e + up);
                if (k < 0 || k > 27) continue;
                const int shift = -(exponent + kPowerBits.exponent[k]) - 64;
                if (shift < 1 || shift > 63) continue;
                step[i][up] = {kPowerBits.mantissa[k], static_cast<int8_t>(shift), static_cast<int8_t>(e + up), true};
            }
        }
    }
};
constexpr DigitSteps kDigitSteps;

__attribute__((always_inline)) inline Extended RoundOne(const Extended& x) {
    uint64_t mantissa;
    uint16_t signAndExponent;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7FFF;
    if (biased == 0 || biased == 0x7FFF) return RoundToInternalFormOnExtended(x);
    const int exponent = biased - 16383 - 63; // |x| = mantissa * 2^exponent
    // An integer of at most 15 digits is written exactly, so it reads back as itself.
    if (exponent < 0 && exponent > -64) {
        const int r = -exponent;
        if ((mantissa & ((uint64_t{1} << r) - 1)) == 0 && (mantissa >> r) < 1000000000000000ULL) return x;
    }
    if (const unsigned i = static_cast<unsigned>(biased - DigitSteps::kLowest);
        i < DigitSteps::kCount && mantissa < 0xFFFFFFFFFFFFFC00ULL) {
        const DigitSteps::Step& step = kDigitSteps.step[i][mantissa >= kDigitSteps.threshold[i]];
        uint64_t q;
        if (step.ok && DigitsFromProduct(mantissa, step.power, step.shift, q))
            return FromDigits(q, step.e, signAndExponent & 0x8000);
    }
    // Digits18's first estimate: its binary exponent is read through a double, which rounds a mantissa
    // just below a power of two up to it.
    const long long b = exponent + 63 + (mantissa >= 0xFFFFFFFFFFFFFC00ULL);
    int e = static_cast<int>((b * 315653) >> 20);
    const int above = e + 1; // is |x| >= 10^(e+1)?
    if (above < -10 || above > 27) return RoundToInternalFormOnExtended(x);
    const uint64_t boundMantissa = above >= 0 ? kPowerBits.mantissa[above] : kNegativePowerBits.mantissa[-above];
    const int boundExponent = above >= 0 ? kPowerBits.exponent[above] : kNegativePowerBits.exponent[-above];
    if (exponent > boundExponent || (exponent == boundExponent && mantissa >= boundMantissa)) ++e;
    if (const int k = 17 - e; k >= 0 && k <= 27) {
        const int shift = -(exponent + kPowerBits.exponent[k]) - 64;
        uint64_t q;
        if (shift >= 1 && shift <= 63 && DigitsFromProduct(mantissa, kPowerBits.mantissa[k], shift, q))
            return FromDigits(q, e, signAndExponent & 0x8000);
    }
    return RoundByDigitLoop(x, mantissa, exponent, e, signAndExponent & 0x8000);
}
} // namespace

Extended RoundToInternalForm(const Extended& x) {
    return RoundOne(x);
}

void RoundToInternalForm(Extended* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = RoundOne(values[i]);
}

std::string FormatNumber(bool useDecimals, Extended x) {
    if (!useDecimals) return InternalForm(x);
    const int d = Decimals();
    const Bound& bound = BoundFor(d);
    const Extended m = std::fabs(x);
    if (m >= static_cast<Extended>(bound.upper)) {
        // An integer that the internal form holds is shown whole, whatever the decimals.
        if (m < 1e15L) {
            const Extended r = RoundToInternalForm(x);
            if (r == std::rint(r)) return std::to_string(static_cast<long long>(r));
        }
        return InternalForm(x);
    }
    if (m > static_cast<Extended>(bound.lower) || m == 0 || std::isnan(x)) {
        if (std::isnan(x)) return "Nan";
        return TrimNumberText(FixedText(x, d));
    }
    return InternalForm(x);
}

Extended RoundHalfEven(Extended x) {
    return std::rint(x); // as nearbyint in the default rounding mode, without saving the FP environment
}

} // namespace drovane
