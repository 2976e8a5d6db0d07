// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/operators.h"

#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/messages.h"

namespace drovane {
namespace {

// Whether b is a whole number of at most 31 bits, and which. Through a double and the SSE conversion:
// the x87 truncation changes the rounding mode, which costs more than the whole power.
bool WholeExponent(Extended b, uint64_t& n) {
    const double d = static_cast<double>(b);
    if (!(std::fabs(d) <= 2147483647.0)) return false;
    const int64_t whole = static_cast<int64_t>(d);
    if (static_cast<Extended>(whole) != b) return false;
    n = static_cast<uint64_t>(whole < 0 ? -whole : whole);
    return true;
}

} // namespace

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

Lone LoneOperator(std::string_view token) {
    if (!token.empty() && token[0] == '-') return Lone::Negate;
    if (!token.empty() && token[0] == ',') return Lone::Keep;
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
