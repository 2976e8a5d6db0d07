// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/number_read.h"

// The rules of the language's operators, once for every evaluator (on texts, on value slots, on bare
// numbers): each evaluator only decides how a value is held.
namespace drovane {

enum class Op : uint8_t {
    None,
    Plus,
    Minus,
    Times,
    Divide,
    Power,
    Comma,
    Colon,
    Equal, // assignment when the left operand is a variable
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    NotEqual,
    Index,
};

// The binary operator of a token: its first character decides, ">=" and "<=" by the whole token.
Op BinaryOp(std::string_view token);

// What a binary operator makes of two numbers: a computed value, the right operand itself (":"), or a
// truth value "1"/"0" (comparisons, and "=" between values).
struct NumericResult {
    enum class Is : uint8_t { Value, Right, Truth } is;
    Extended value = 0; // Value: the result; Truth: 1 or 0
};
// a^b as the language defines it: exact repeated multiplication for whole exponents; for an exponent
// that is a fraction p/q of a small q to the internal form's digits, the power of p/q itself, and of a
// negative base the real root when q is odd ((-8)^(1/3) = -2); EMathError where it fails or leaves the
// range.
Extended Power(Extended a, Extended b);
[[noreturn]] void RaiseFloatOverflow();
[[noreturn]] void RaiseDivideByZero();
[[noreturn]] void RaisePowerError();

// Which operands of a sum or a difference carry the rounding of the internal form: the results of
// operators and functions, and the texts of that form. A sum whose value lies below what those roundings
// leave known is 0 (Sin(0.6)-2Sin(0.3)Cos(0.3)); numbers given as they are keep every digit.
inline constexpr unsigned kLeftRounded = 1, kRightRounded = 2;
// a + b (or a - b) when it cancels most digits: exact in decimal where both are numbers of at most 15
// digits (1-0.9999999999 is 1E-10, not the binary difference), and 0 below the operands' rounding.
Extended CancellingSum(Extended a, Extended b, bool minus, unsigned rounded);

// Not for "," and "[", which work on texts, nor for "=" as an assignment. Inline: every step of a
// compiled loop goes through it. rounded: kLeftRounded, kRightRounded.
[[gnu::always_inline]] inline NumericResult ApplyNumeric(Op op, Extended a, Extended b, unsigned rounded) {
    auto value = [](Extended r) {
        if (!std::isfinite(r)) RaiseFloatOverflow();
        return NumericResult{NumericResult::Is::Value, r};
    };
    auto truth = [](bool t) { return NumericResult{NumericResult::Is::Truth, t ? 1.0L : 0.0L}; };
    switch (op) {
    case Op::Plus: {
        const Extended r = a + b;
        if (std::fabs(r) < 1e-3L * std::fabs(a)) [[unlikely]]
            return value(CancellingSum(a, b, false, rounded));
        return value(r);
    }
    case Op::Minus: {
        const Extended r = a - b;
        if (std::fabs(r) < 1e-3L * std::fabs(a)) [[unlikely]]
            return value(CancellingSum(a, b, true, rounded));
        return value(r);
    }
    case Op::Times:
        return value(a * b);
    case Op::Divide:
        if (b == 0) RaiseDivideByZero();
        return value(a / b);
    case Op::Power:
        // The small whole powers (x^2 … x^8), the most common ones, by the same products as Power and so
        // to the same bits, without the call. A partial product that overflows leaves the result infinite.
        if (b >= 2 && b <= 8 && b == static_cast<int>(b)) {
            unsigned n = static_cast<unsigned>(b);
            Extended r = 1, base = a;
            while (n) {
                if (n & 1) r *= base;
                n >>= 1;
                if (n) base *= base;
            }
            if (!std::isfinite(r)) RaisePowerError();
            return {NumericResult::Is::Value, r};
        }
        return {NumericResult::Is::Value, Power(a, b)};
    case Op::Colon:
        return {NumericResult::Is::Right, b};
    case Op::Equal:
        return truth(a == b);
    case Op::Greater:
        return truth(a > b);
    case Op::GreaterEqual:
        return truth(a >= b);
    case Op::Less:
        return truth(a < b);
    case Op::LessEqual:
        return truth(a <= b);
    case Op::NotEqual:
        return truth(a != b);
    default:
        return truth(false);
    }
}

// An operator that finds at most one value: "-" negates it, "," keeps it; any other is a syntax error
// naming the token.
enum class Lone : uint8_t { Negate, Keep };
Lone LoneOperator(std::string_view token);
// The same without the error: nothing for any other token.
std::optional<Lone> FindLoneOperator(std::string_view token);

// "!" (the factorial product) or "%" (hundredths) of v; first is the token's first character.
bool IsPostfixOperator(char first);
Extended PostfixOperator(char first, Extended v);

// v! : v * (v-1) * ... * 1 for a whole v >= 0, Γ(v + 1) between the integers; EMathError for a negative
// integer, EOverflow past the extended range.
Extended FactorialProduct(Extended v);

} // namespace drovane
