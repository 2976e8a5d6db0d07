// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/exact_integer.h"

#include <gmp.h>

#include "engine/core/big_integer.h"
#include "engine/core/gmp_library.h"
#include "engine/core/number_write.h"
#include "engine/core/stop.h"

namespace drovane {
namespace {

// The integer a text stands for, when it is exact: false for a fraction, a name, or a value of the
// internal form from 10^15 on (its digits beyond the fifteenth are not known).
bool ReadExact(std::string_view text, mpz_ptr out) {
    if (IsIntegerText(text)) {
        // The copy supplies the terminating zero that mpz_set_str needs and a string_view does not
        // promise.
        const std::string digits(text);
        return DROVANE_GMP(mpz_set_str)(out, digits.c_str(), 10) == 0;
    }
    Extended v;
    // Reached by number texts that are not bare digits, such as one with an exponent. They pass
    // only if the value read is known to be the exact integer.
    if (!ReadNumberToken(text, v) || !(IsExactValue(v) || IsGivenLongInteger(text, v))) return false;
    DROVANE_GMP(mpz_set_si)(out, static_cast<long>(v));
    return true;
}

std::string ResultText(mpz_srcptr r) {
    // Below 10^15 the result takes the same form as an ordinary computed number, and the value
    // fits a long. From there on all digits are written out.
    if (DROVANE_GMP(mpz_cmpabs_ui)(r, 1000000000000000UL) < 0)
        return FormatNumber(false, static_cast<Extended>(DROVANE_GMP(mpz_get_si)(r)));
    // mpz_sizeinbase leaves out the sign and may be one too high in base 10. The two extra
    // characters hold a minus and the terminating zero, and the resize below cuts the text at that
    // zero.
    std::string digits(DROVANE_GMP(mpz_sizeinbase)(r, 10) + 2, '\0');
    DROVANE_GMP(mpz_get_str)(digits.data(), 10, r);
    digits.resize(digits.find('\0'));
    return digits;
}

bool WithinLimit(std::size_t bits) {
    // Dividing by 3 overestimates the digits, so the limit is applied slightly early: 300 bits
    // count as 100 digits, though such a number has at most 91.
    return bits / 3 < kExactDigitLimit; // 3 bits are a little less than a decimal digit
}

} // namespace

bool IsIntegerText(std::string_view text) {
    // A lone "-" and an empty text both end up with i at the end and are refused. A leading "+" is
    // refused as well.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool GivenLongInteger(std::string_view text, Extended v) {
    // The bound lies just under 2^63, about 9.223e18, and the negated comparison also rejects NaN.
    if (!(std::fabs(v) < 9.2e18L) || v != std::rint(v) || IsInternalFormText(text)) return false;
    // Up to 19 significant digits the value is the decimal's own, rounded once: an integer below 2^63 exactly.
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'E' || c == 'e') break;
        if (c < '0' || c > '9') continue;
        // Zeros count only after the first nonzero digit: "00120" has 3 digits. The exponent is
        // not counted, as the loop stops at E.
        leading = leading && c == '0';
        digits += !leading;
    }
    return digits <= 19;
}

bool NeedsExactPower(Extended a, Extended b) {
    // b > 64 is tested first, so Power is not run for such exponents. 2^10 = 1024 stays with the
    // extended way, while 3^40, about 1.2e19, needs the exact one.
    if (!IsExactValue(a) || !IsExactValue(b)) return false;
    // Every power of 2 or more above 2^64 is past 10^15; below, the extended power is exact.
    return b > 64 || !(std::fabs(Power(a, b)) < kExactFrom);
}

// False means that the caller has to use the extended way, and result is then unchanged. Both
// operands must be exact integers; one fraction or name is enough to decline.
bool ExactBinary(Op op, std::string_view x, std::string_view y, std::string& result) {
    if (op != Op::Plus && op != Op::Minus && op != Op::Times && op != Op::Divide && op != Op::Power) return false;
    BigInteger a, b, r;
    if (!ReadExact(x, a.get()) || !ReadExact(y, b.get())) return false;
    switch (op) {
    case Op::Plus:
        DROVANE_GMP(mpz_add)(r.get(), a.get(), b.get());
        break;
    case Op::Minus:
        DROVANE_GMP(mpz_sub)(r.get(), a.get(), b.get());
        break;
    case Op::Times:
        // A product has at most as many bits as its factors together, so its size is checked
        // before multiplying: 3 * 5 is allowed 2 + 3 bits and 15 takes 4.
        if (!WithinLimit(DROVANE_GMP(mpz_sizeinbase)(a.get(), 2) + DROVANE_GMP(mpz_sizeinbase)(b.get(), 2)))
            return false;
        DROVANE_GMP(mpz_mul)(r.get(), a.get(), b.get());
        break;
    case Op::Divide:
        // Division by zero and quotients with a remainder, such as 7 / 2, are declined.
        // mpz_divexact is correct only when the division comes out even, so the test must precede
        // it.
        if (mpz_sgn(b.get()) == 0 || !DROVANE_GMP(mpz_divisible_p)(a.get(), b.get())) return false;
        DROVANE_GMP(mpz_divexact)(r.get(), a.get(), b.get());
        break;
    default: {
        // Negative powers are fractions except of 1 and -1, which the extended way gets right.
        if (mpz_sgn(b.get()) < 0 || !DROVANE_GMP(mpz_fits_ulong_p)(b.get())) return false;
        const unsigned long n = DROVANE_GMP(mpz_get_ui)(b.get());
        // Bases 0, 1 and -1 skip the size limit because their powers do not grow, whatever the
        // exponent.
        if (DROVANE_GMP(mpz_cmpabs_ui)(a.get(), 1) > 0 && !WithinLimit(DROVANE_GMP(mpz_sizeinbase)(a.get(), 2) * n))
            return false;
        DROVANE_GMP(mpz_pow_ui)(r.get(), a.get(), n);
        break;
    }
    }
    // Sums, differences and quotients have had no size check so far, so this one applies the limit
    // to them.
    if (!WithinLimit(DROVANE_GMP(mpz_sizeinbase)(r.get(), 2))) return false;
    result = ResultText(r.get());
    return true;
}

bool ExactCompare(std::string_view x, std::string_view y, int& order) {
    BigInteger a, b;
    if (!ReadExact(x, a.get()) || !ReadExact(y, b.get())) return false;
    const int c = DROVANE_GMP(mpz_cmp)(a.get(), b.get());
    // mpz_cmp promises only a sign, so the result is brought to -1, 0 or 1.
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
    return true;
}

// x must already be known as an exact integer, as TextStep checks with IsLongIntegerText, because
// the outcome of ReadExact is not looked at.
std::string NegateInteger(std::string_view x) {
    BigInteger a;
    ReadExact(x, a.get());
    DROVANE_GMP(mpz_neg)(a.get(), a.get());
    return ResultText(a.get());
}

// Has the same precondition on x as NegateInteger.
std::string AbsInteger(std::string_view x) {
    BigInteger a;
    ReadExact(x, a.get());
    DROVANE_GMP(mpz_abs)(a.get(), a.get());
    return ResultText(a.get());
}

// Works on the characters alone, so length does not matter. Leading zeros go but the last digit
// stays: "-007" becomes "-7", and "-000" becomes "0" without its sign.
std::string IntegerDisplay(std::string_view x) {
    const bool negative = !x.empty() && x[0] == '-';
    std::size_t i = negative ? 1 : 0;
    while (i + 1 < x.size() && x[i] == '0') ++i;
    if (x.substr(i) == "0") return "0";
    return (negative ? "-" : "") + std::string(x.substr(i));
}

bool ExactGcdOrLcm(const ListItems& items, bool lcm, std::string& result) {
    bool anyLong = false;
    // Without a long integer in the list the exact way is not needed and the function declines.
    // Finding one also proves that items[1] exists.
    for (int i = 1; i <= items.count(); ++i) anyLong = anyLong || IsLongIntegerText(items[i]);
    if (!anyLong) return false;
    BigInteger acc, next;
    if (!ReadExact(items[1], acc.get())) return false;
    for (int i = 2; i <= items.count(); ++i) {
        if (!ReadExact(items[i], next.get())) return false;
        if (lcm)
            DROVANE_GMP(mpz_lcm)(acc.get(), acc.get(), next.get());
        else
            DROVANE_GMP(mpz_gcd)(acc.get(), acc.get(), next.get());
        // Checked after each item, because an lcm can grow with every step.
        if (!WithinLimit(DROVANE_GMP(mpz_sizeinbase)(acc.get(), 2))) return false;
    }
    // A list of one item skips the loop and may still be negative here.
    DROVANE_GMP(mpz_abs)(acc.get(), acc.get());
    // The digits are written directly rather than through ResultText, so a small result is plain
    // digits too.
    std::string digits(DROVANE_GMP(mpz_sizeinbase)(acc.get(), 10) + 2, '\0');
    DROVANE_GMP(mpz_get_str)(digits.data(), 10, acc.get());
    digits.resize(digits.find('\0'));
    result = digits;
    return true;
}

bool ExactFactorialText(long n, std::string& result) {
    // 25206! has 100,000 digits.
    if (n > 25205) return false;
    BigInteger r;
    // A negative n is treated as 0, which gives 1.
    DROVANE_GMP(mpz_fac_ui)(r.get(), static_cast<unsigned long>(n < 0 ? 0 : n));
    result = ResultText(r.get());
    return true;
}

bool ExactFibonacciText(long n, std::string& result) {
    // Fib(478,500) has about 100,000 digits.
    if (n > 478000) return false;
    BigInteger r;
    // A negative n is treated as 0, which gives 0.
    DROVANE_GMP(mpz_fib_ui)(r.get(), static_cast<unsigned long>(n < 0 ? 0 : n));
    result = ResultText(r.get());
    return true;
}

bool ExactChooseText(unsigned long n, unsigned long k, std::string& result) {
    // C(n, k) is at most 2^n, so this keeps the result within about 400,000 bits before it is
    // computed and measured.
    if (n > 400000) return false;
    BigInteger r;
    DROVANE_GMP(mpz_bin_uiui)(r.get(), n, k);
    if (!WithinLimit(DROVANE_GMP(mpz_sizeinbase)(r.get(), 2))) return false;
    result = ResultText(r.get());
    return true;
}

// 64 minus the leading zeros is the bit length of n; n | 1 avoids __builtin_clzl(0), which is
// undefined. For n = 10 and k = 3 the estimate is 3 * 4 = 12 bits, and 10 * 9 * 8 = 720 takes 10.
bool ExactArrangeText(unsigned long n, unsigned long k, std::string& result) {
    // n (n-1) ... (n-k+1) has at most k times the digits of n.
    if (!WithinLimit(static_cast<std::size_t>(k) * (64 - static_cast<std::size_t>(__builtin_clzl(n | 1)))))
        return false;
    BigInteger r(1);
    // Multiplies upwards: n = 5, k = 2 gives 4 * 5. If n is the largest unsigned long, f <= n
    // cannot fail, and f != 0 ends the loop once f wraps.
    for (unsigned long f = n - k + 1; f <= n && f != 0; ++f) {
        DROVANE_GMP(mpz_mul_ui)(r.get(), r.get(), f);
        if ((f & 1023) == 0) CheckStop();
    }
    result = ResultText(r.get());
    return true;
}

} // namespace drovane
