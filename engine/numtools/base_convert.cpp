#include "engine/numtools/base_convert.h"

#include <cmath>
#include <cstdint>
#include <gmp.h>

#include "engine/core/errors.h"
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
    const auto position = kDigits.find(c);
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
    mpz_init(value);
    mpz_import(value, 1, 1, sizeof bits, 0, 0, &bits);
    mpz_mul_2exp(value, value, static_cast<mp_bitcnt_t>(exponent - 64));
    std::string digits(mpz_sizeinbase(value, base) + 2, '\0');
    mpz_get_str(digits.data(), -base, value); // negative base: upper-case letters
    mpz_clear(value);
    digits.resize(digits.find('\0'));
    return digits;
}

} // namespace

std::string FromBase(std::string_view text, int base) {
    CheckBase(base);
    const auto point = text.find('.');
    const std::string_view integerPart = text.substr(0, point);
    const std::string_view fractionPart = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    Extended whole = 0;
    for (char c : integerPart) {
        const int d = DigitValue(c, base);
        if (d < 0) RaiseBadDigit(base);
        whole = whole * base + d;
    }
    Extended fraction = 0;
    for (auto it = fractionPart.rbegin(); it != fractionPart.rend(); ++it) {
        const int d = DigitValue(*it, base);
        if (d < 0) RaiseBadDigit(base);
        fraction = (d + fraction) / base;
    }
    if (base == 10) return std::string(text);
    const Extended value = whole + fraction;
    if (std::isinf(value)) Raise(kind::Overflow, msg::FloatOverflow);
    return FormatNumber(true, value);
}

std::string ToBase(std::string_view text, int base) {
    CheckBase(base);
    Extended x = ParseNumber(text);
    std::string sign;
    // The converter's own texts carry no sign; a negative value keeps its magnitude's digits.
    if (std::signbit(x) && x != 0) {
        sign = "-";
        x = -x;
    }
    if (!std::isfinite(x)) return sign + std::string(text);
    const Extended whole = std::trunc(x);
    Extended rest = x - whole;
    std::string s = sign + IntegerDigits(whole, base) + ".";
    for (int i = 0; i < kFractionDigits; ++i) {
        const Extended scaled = base * rest;
        const int d = static_cast<int>(std::trunc(scaled));
        s += kDigits[d];
        rest = scaled - d;
    }
    return TrimNumberText(s);
}

std::string ConvertBase(std::string_view text, int oldBase, int newBase) {
    return ToBase(FromBase(text, oldBase), newBase);
}

std::string BaseConversionText(std::string_view text, int fromBase, int toBase) {
    if (fromBase == toBase) return std::string(text);
    return ConvertBase(text, fromBase, toBase);
}

} // namespace drovane
