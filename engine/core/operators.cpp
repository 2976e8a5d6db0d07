#include "engine/core/operators.h"

#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/messages.h"

namespace drovane {
namespace {

Extended CheckedArithmetic(Extended r) {
    if (!std::isfinite(r)) Raise(kind::Overflow, msg::FloatOverflow);
    return r;
}

[[noreturn]] void PowerFailure() {
    Raise(kind::MathError, msg::PowerError);
}

Extended Power(Extended a, Extended b) {
    Extended r;
    if (b == std::trunc(b) && std::fabs(b) <= 2147483647.0L) {
        uint64_t n = static_cast<uint64_t>(std::fabs(b));
        r = 1;
        Extended base = a;
        while (n) {
            if (n & 1) r *= base;
            n >>= 1;
            if (n) base *= base;
            if (!std::isfinite(r) || !std::isfinite(base)) PowerFailure();
        }
        if (b < 0) {
            if (r == 0) PowerFailure();
            r = 1 / r;
        }
    } else if (a == 0) {
        r = 0;
    } else if (a > 0) {
        r = std::exp(b * std::log(a));
    } else {
        PowerFailure();
    }
    if (!std::isfinite(r)) PowerFailure();
    return r;
}

NumericResult Value(Extended v) {
    return {NumericResult::Is::Value, v};
}
NumericResult Truth(bool t) {
    return {NumericResult::Is::Truth, t ? 1.0L : 0.0L};
}

} // namespace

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

NumericResult ApplyNumeric(Op op, Extended a, Extended b) {
    switch (op) {
    case Op::Plus:
        return Value(CheckedArithmetic(a + b));
    case Op::Minus:
        return Value(CheckedArithmetic(a - b));
    case Op::Times:
        return Value(CheckedArithmetic(a * b));
    case Op::Divide:
        if (b == 0) Raise(kind::DivByZero, msg::DivideByZero);
        return Value(CheckedArithmetic(a / b));
    case Op::Power:
        return Value(Power(a, b));
    case Op::Colon:
        return {NumericResult::Is::Right, b};
    case Op::Equal:
        return Truth(a == b);
    case Op::Greater:
        return Truth(a > b);
    case Op::GreaterEqual:
        return Truth(a >= b);
    case Op::Less:
        return Truth(a < b);
    case Op::LessEqual:
        return Truth(a <= b);
    case Op::NotEqual:
        return Truth(a != b);
    default:
        return Truth(false);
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
    Extended r = 1;
    for (Extended f = v; f > 1; f -= 1) {
        r *= f;
        if (!std::isfinite(r)) Raise(kind::Overflow, msg::FloatOverflow);
    }
    return r;
}

} // namespace drovane
