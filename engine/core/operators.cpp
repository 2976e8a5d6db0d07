// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/operators.h"

#include <cmath>
#include <string>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/number_write.h"

namespace drovane {
namespace {

// Whether b is a whole number of at most 31 bits, and which. Through a double and the SSE conversion:
// the x87 truncation changes the rounding mode, which costs more than the whole power.
bool WholeExponent(Extended b, uint64_t& n) {
    const double d = static_cast<double>(b);
    // Negated so that NaN is refused too; the bound keeps the integer cast in range.
    if (!(std::fabs(d) <= 2147483647.0)) return false;
    const int64_t whole = static_cast<int64_t>(d);
    // Compared with b itself, as the double may have rounded: 3 + 2^-60 becomes 3.0 and is refused
    // here.
    if (static_cast<Extended>(whole) != b) return false;
    n = static_cast<uint64_t>(whole < 0 ? -whole : whole);
    return true;
}

// b = p/q with 1 < q <= 1000 to the fifteen digits of the internal form: 1/3 written as
// 0.333333333333333 is a third. By the convergents of b's continued fraction.
bool SmallFraction(Extended b, int64_t& p, int64_t& q) {
    const Extended m = std::fabs(b);
    if (!(m < 1e6L)) return false;
    int64_t h0 = 0, h1 = 1, k0 = 1, k1 = 0;
    Extended x = m;
    for (int i = 0; i < 40; ++i) {
        const Extended whole = std::floor(x);
        if (i > 0 && whole > 1000) return false; // the next denominator would pass 1000
        const auto c = static_cast<int64_t>(whole);
        const int64_t h = c * h1 + h0, k = c * k1 + k0;
        if (k > 1000) return false;
        h0 = h1;
        h1 = h;
        k0 = k1;
        k1 = k;
        if (std::fabs(m - static_cast<Extended>(h) / static_cast<Extended>(k)) <= 5e-15L * m) {
            if (k == 1) return false;
            p = b < 0 ? -h : h;
            q = k;
            return true;
        }
        const Extended rest = x - whole;
        if (rest == 0) return false;
        x = 1 / rest;
    }
    return false;
}

Extended Pow10Any(int k) {
    if (k >= 0) return Pow10(k);
    return k >= -4951 ? Pow10Negative(-k) : 0;
}

// The decimal exponent and the 15 digits of v's internal form.
void InternalDigits(Extended v, int64_t& digits, int& exponent) {
    const std::string t = FormatNumber(false, v);
    digits = 0;
    for (int i = 1; i < 17; ++i)
        if (i != 2) digits = digits * 10 + (t[static_cast<std::size_t>(i)] - '0');
    exponent = std::stoi(t.substr(19)) * (t[18] == '-' ? -1 : 1);
    if (t[0] == '-') digits = -digits;
}

} // namespace

Extended CancellingSum(Extended a, Extended b, bool minus, unsigned rounded) {
    Extended r = minus ? a - b : a + b;
    if (!std::isfinite(r)) return r;
    int64_t qa, qb;
    int ea, eb;
    InternalDigits(a, qa, ea);
    InternalDigits(b, qb, eb);
    if (minus) qb = -qb;
    // Both numbers of at most 15 digits: their sum in decimal, exactly, on the finer digit of the two.
    if (RoundToInternalForm(a) == a && RoundToInternalForm(b) == b && std::abs(ea - eb) <= 3) {
        const int low = std::min(ea, eb);
        const int64_t sum =
            qa * static_cast<int64_t>(kSmallPowers.p[ea - low]) + qb * static_cast<int64_t>(kSmallPowers.p[eb - low]);
        r = DecimalToExtended(static_cast<uint64_t>(sum < 0 ? -sum : sum), low - 14, sum < 0);
    }
    // Below two units of the last digit of each rounded operand nothing of the value is known.
    Extended known = 0;
    if ((rounded & kLeftRounded) && qa != 0) known += 2 * Pow10Any(ea - 14);
    if ((rounded & kRightRounded) && qb != 0) known += 2 * Pow10Any(eb - 14);
    return std::fabs(r) <= known ? 0.0L : r;
}

Extended Power(Extended a, Extended b) {
    Extended r;
    if (uint64_t n = 0; WholeExponent(b, n)) {
        r = 1;
        Extended base = a;
        while (n) {
            if (n & 1) r *= base;
            n >>= 1;
            if (n) base *= base;
            if (!std::isfinite(r) || !std::isfinite(base)) RaisePowerError();
        }
        if (b < 0) {
            if (r == 0) RaisePowerError();
            r = 1 / r;
        }
    } else if (a == 0) {
        r = 0;
    } else if (int64_t p = 0, q = 0; SmallFraction(b, p, q)) {
        if (a < 0 && q % 2 == 0) RaisePowerError();
        r = std::exp(std::log(std::fabs(a)) * static_cast<Extended>(p) / static_cast<Extended>(q));
        if (a < 0 && p % 2 != 0) r = -r;
    } else if (a > 0) {
        r = std::exp(b * std::log(a));
    } else {
        RaisePowerError();
    }
    if (!std::isfinite(r)) RaisePowerError();
    return r;
}

void RaiseFloatOverflow() {
    Raise(kind::Overflow, msg::FloatOverflow);
}

void RaisePowerError() {
    Raise(kind::MathError, msg::PowerError);
}

void RaiseDivideByZero() {
    Raise(kind::DivByZero, msg::DivideByZero);
}

Op BinaryOp(std::string_view t) {
    switch (t.empty() ? '\0' : t[0]) {
    case '+':
        return Op::Plus;
    case '-':
        return Op::Minus;
    case '*':
        return Op::Times;
    case '/':
        return Op::Divide;
    case '^':
        return Op::Power;
    case ',':
        return Op::Comma;
    case ':':
        return Op::Colon;
    case '=':
        return Op::Equal;
    case '>':
        return t == ">=" ? Op::GreaterEqual : Op::Greater;
    case '<':
        return t == "<=" ? Op::LessEqual : Op::Less;
    case '#':
        return Op::NotEqual;
    case '[':
        return Op::Index;
    default:
        return Op::None;
    }
}

std::optional<Lone> FindLoneOperator(std::string_view token) {
    if (!token.empty() && token[0] == '-') return Lone::Negate;
    if (!token.empty() && token[0] == ',') return Lone::Keep;
    return std::nullopt;
}

Lone LoneOperator(std::string_view token) {
    if (const std::optional<Lone> lone = FindLoneOperator(token)) return *lone;
    Raise(kind::InOutError, std::string(msg::SyntaxNotUnderstood) + std::string(token));
}

bool IsPostfixOperator(char first) {
    return first == '!' || first == '%';
}

Extended PostfixOperator(char first, Extended v) {
    return first == '!' ? FactorialProduct(v) : v / 100;
}

Extended FactorialProduct(Extended v) {
    if (std::isnan(v)) return v;
    if (v != std::floor(v)) {
        // Between the integers the factorial is Γ(v + 1), as in every other calculator; its poles are the
        // negative integers, which have none.
        const Extended g = std::tgamma(v + 1);
        if (!std::isfinite(g)) Raise(kind::Overflow, msg::FloatOverflow);
        return g;
    }
    if (v < 0) Raise(kind::MathError, msg::FactorialOfNegative);
    Extended r = 1;
    for (Extended f = v; f > 1; f -= 1) {
        r *= f;
        if (!std::isfinite(r)) Raise(kind::Overflow, msg::FloatOverflow);
    }
    return r;
}

} // namespace drovane
