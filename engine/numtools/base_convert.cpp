// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numtools/base_convert.h"

#include <cmath>
#include <cstdint>
#include <gmp.h>

#include "engine/core/big_integer.h"
#include "engine/core/errors.h"
#include "engine/core/gmp_library.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"

namespace drovane {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGH";
constexpr int kFractionDigits = 30;

void CheckBase(int base) {
    if (base < 2 || base > static_cast<int>(kDigits.size())) Raise(kind::Exception, msg::BaseOutOfRange);
}

// The digit's value, or -1 when it is no digit of the base.
int DigitValue(char c, int base) {
    // Digits above 9 are read in either case: ff is FF.
    const auto position = kDigits.find(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    if (position == std::string_view::npos || static_cast<int>(position) >= base) return -1;
    return static_cast<int>(position);
}

[[noreturn]] void RaiseBadDigit(int base) {
    Raise(kind::Exception, std::string(msg::BaseBadDigit) + std::to_string(base));
}

// The integer digits of a non-negative whole value. Every extended value from 2^64 up is whole and
// exactly m·2^e, so a big integer writes it without loss.
std::string IntegerDigits(Extended whole, int base) {
    if (whole < 18446744073709551616.0L) {
        auto n = static_cast<uint64_t>(whole);
        if (n == 0) return "0";
        std::string digits;
        for (; n > 0; n /= static_cast<uint64_t>(base)) digits.insert(digits.begin(), kDigits[n % base]);
        return digits;
    }
    int exponent = 0;
    const Extended mantissa = std::frexp(whole, &exponent); // whole = mantissa·2^exponent, mantissa in [0.5, 1)
    const auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 64));
    mpz_t value;
    DROVANE_GMP(mpz_init)(value);
    DROVANE_GMP(mpz_import)(value, 1, 1, sizeof bits, 0, 0, &bits);
    DROVANE_GMP(mpz_mul_2exp)(value, value, static_cast<mp_bitcnt_t>(exponent - 64));
    std::string digits(DROVANE_GMP(mpz_sizeinbase)(value, base) + 2, '\0');
    DROVANE_GMP(mpz_get_str)(digits.data(), -base, value); // negative base: upper-case letters
    DROVANE_GMP(mpz_clear)(value);
    digits.resize(digits.find('\0'));
    return digits;
}

// d / p (0 <= d < p) correctly rounded to extended, to nearest with ties to even.
Extended ExactRatio(mpz_srcptr d, mpz_srcptr p) {
    if (mpz_sgn(d) == 0) return 0;
    // Scale so that the quotient has 66 or 67 bits, then round it to the 64 of the mantissa.
    const long shift = 66 - static_cast<long>(DROVANE_GMP(mpz_sizeinbase)(d, 2)) +
                       static_cast<long>(DROVANE_GMP(mpz_sizeinbase)(p, 2));
    BigInteger num, quotient, remainder;
    mpz_ptr q = quotient.get(), r = remainder.get();
    DROVANE_GMP(mpz_mul_2exp)(num.get(), d, static_cast<mp_bitcnt_t>(shift));
    DROVANE_GMP(mpz_tdiv_qr)(q, r, num.get(), p);
    const bool sticky = mpz_sgn(r) != 0;
    const long drop = static_cast<long>(DROVANE_GMP(mpz_sizeinbase)(q, 2)) - 64;
    const bool half = DROVANE_GMP(mpz_tstbit)(q, static_cast<mp_bitcnt_t>(drop - 1));
    DROVANE_GMP(mpz_fdiv_r_2exp)(r, q, static_cast<mp_bitcnt_t>(drop - 1)); // the bits below the half bit
    const bool below = mpz_sgn(r) != 0 || sticky;
    DROVANE_GMP(mpz_fdiv_q_2exp)(q, q, static_cast<mp_bitcnt_t>(drop));
    if (half && (below || mpz_odd_p(q))) DROVANE_GMP(mpz_add_ui)(q, q, 1);
    uint64_t bits = 0;
    DROVANE_GMP(mpz_export)(&bits, nullptr, 1, sizeof bits, 0, 0, q); // at most 2^64, which halves below
    if (DROVANE_GMP(mpz_sizeinbase)(q, 2) > 64) return std::ldexp(1.0L, static_cast<int>(64 + drop - shift));
    return std::ldexp(static_cast<Extended>(bits), static_cast<int>(drop - shift));
}

// The value of a number text in base b; the fraction digits are read exactly and rounded once.
Extended ValueInBase(std::string_view text, int base) {
    const auto point = text.find('.');
    const std::string_view integerPart = text.substr(0, point);
    const std::string_view fractionPart = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    Extended whole = 0;
    for (char c : integerPart) {
        const int d = DigitValue(c, base);
        if (d < 0) RaiseBadDigit(base);
        whole = whole * base + d;
    }
    BigInteger digits, scale(1);
    for (char c : fractionPart) {
        const int d = DigitValue(c, base);
        if (d < 0) RaiseBadDigit(base);
        DROVANE_GMP(mpz_mul_ui)(digits.get(), digits.get(), static_cast<unsigned long>(base));
        DROVANE_GMP(mpz_add_ui)(digits.get(), digits.get(), static_cast<unsigned long>(d));
        DROVANE_GMP(mpz_mul_ui)(scale.get(), scale.get(), static_cast<unsigned long>(base));
    }
    const Extended value = whole + ExactRatio(digits.get(), scale.get());
    if (std::isinf(value)) Raise(kind::Overflow, msg::FloatOverflow);
    return value;
}

// How many digits of base b carry as much as 15 significant decimal digits.
int SignificantDigits(int base) {
    return static_cast<int>(std::ceil(15 * std::log(10.0) / std::log(static_cast<double>(base)) - 1e-9));
}

// The fraction digits of 0 <= rest < 1 in base b, exactly (rest is m·2^-k), rounded to nearest at the
// last digit written: at most 30 digits and no more than `significant` counted from the first non-zero
// one when there is no whole part. Returns whether the rounding carried into the whole part.
bool FractionDigits(Extended rest, int base, int significant, bool haveWhole, std::string& out) {
    if (rest == 0) return false;
    int exponent = 0;
    const Extended mantissa = std::frexp(rest, &exponent);
    const auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 64));
    const auto k = static_cast<mp_bitcnt_t>(64 - exponent);
    BigInteger numerator, quotient;
    mpz_ptr m = numerator.get(), d = quotient.get();
    DROVANE_GMP(mpz_import)(m, 1, 1, sizeof bits, 0, 0, &bits);
    int counted = 0;
    for (int i = 0; i < kFractionDigits && counted < significant; ++i) {
        DROVANE_GMP(mpz_mul_ui)(m, m, static_cast<unsigned long>(base));
        DROVANE_GMP(mpz_fdiv_q_2exp)(d, m, k);
        const auto digit = DROVANE_GMP(mpz_get_ui)(d);
        DROVANE_GMP(mpz_fdiv_r_2exp)(m, m, k);
        out += kDigits[digit];
        if (haveWhole || digit != 0 || counted > 0) ++counted;
    }
    // Round: the rest left is at least a half of the last digit's unit.
    DROVANE_GMP(mpz_mul_2exp)(m, m, 1);
    DROVANE_GMP(mpz_set_ui)(d, 1);
    DROVANE_GMP(mpz_mul_2exp)(d, d, k);
    if (DROVANE_GMP(mpz_cmp)(m, d) < 0) return false;
    for (std::size_t i = out.size(); i-- > 0;) {
        const auto v = kDigits.find(out[i]) + 1;
        if (static_cast<int>(v) < base) {
            out[i] = kDigits[v];
            return false;
        }
        out[i] = '0';
    }
    return true;
}

std::string Written(Extended x, int base) {
    std::string sign;
    // The converter's own texts carry no sign; a negative value keeps its magnitude's digits.
    if (std::signbit(x) && x != 0) {
        sign = "-";
        x = -x;
    }
    Extended whole = std::trunc(x);
    const std::string integer = IntegerDigits(whole, base);
    const int wholeDigits = whole == 0 ? 0 : static_cast<int>(integer.size());
    std::string fraction;
    const bool carried = FractionDigits(x - whole, base, SignificantDigits(base) - wholeDigits, whole != 0, fraction);
    std::string s = sign + (carried ? IntegerDigits(whole + 1, base) : integer);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) s += "." + fraction;
    return s;
}

} // namespace

std::string FromBase(std::string_view text, int base) {
    CheckBase(base);
    const Extended value = ValueInBase(text, base);
    if (base == 10) return std::string(text);
    return FormatNumber(true, value);
}

std::string ToBase(std::string_view text, int base) {
    CheckBase(base);
    const Extended x = ParseNumber(text);
    if (!std::isfinite(x)) return (std::signbit(x) ? "-" : "") + std::string(text);
    return Written(x, base);
}

// Through the full value: the decimals shown never cut the fraction on its way.
std::string ConvertBase(std::string_view text, int oldBase, int newBase) {
    CheckBase(oldBase);
    CheckBase(newBase);
    // A sign is no digit of any base: "-10" is the negative of "10" in every base.
    if (text.size() > 1 && text[0] == '-' && text[1] != '-') {
        std::string magnitude = ConvertBase(text.substr(1), oldBase, newBase);
        return magnitude == "0" || magnitude.starts_with('-') ? magnitude : "-" + magnitude;
    }
    const Extended value = ValueInBase(text, oldBase);
    return Written(oldBase == 10 ? ParseNumber(text) : value, newBase);
}

std::string BaseConversionText(std::string_view text, int fromBase, int toBase) {
    if (fromBase == toBase) return std::string(text);
    return ConvertBase(text, fromBase, toBase);
}

} // namespace drovane
