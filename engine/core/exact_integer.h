// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/list_text.h"
#include "engine/core/number_read.h"
#include "engine/core/operators.h"

// Integers computed exactly. The internal form holds every integer below 10^15; from there an integer
// result of integers is written as its digits, "18446744073709551616", a second number form that the
// number grammar already reads. Only the texts carry such a value: the evaluators on numbers hand a step
// that makes one over to the texts.
namespace drovane {

inline constexpr Extended kExactFrom = 1e15L;
// Integers of more digits are left to the extended range, as all arithmetic was before.
inline constexpr std::size_t kExactDigitLimit = 100000;

// An optional "-" and at least one digit, nothing else.
bool IsIntegerText(std::string_view text);
// An integer text that may lie beyond the internal form's digits: the evaluators on numbers leave it to texts.
inline bool IsLongIntegerText(std::string_view text) {
    return text.size() > 15 && IsIntegerText(text);
}

// A text of the internal form: a computed value, rounded to its 15 digits.
inline bool IsInternalFormText(std::string_view text) {
    return text.size() == 23 && text[17] == 'E';
}

// A number given as it stands, not computed, whose value v is a whole number from 10^15 to 2^63 that its
// digits say exactly ("1E15", "2.5E17"): exact like an integer text, and like one held only as text.
bool GivenLongInteger(std::string_view text, Extended v);
inline bool IsGivenLongInteger(std::string_view text, Extended v) {
    return !(std::fabs(v) < kExactFrom) && GivenLongInteger(text, v);
}

// A whole number that the internal form writes exactly.
inline bool IsExactValue(Extended v) {
    return std::fabs(v) < kExactFrom && v == std::rint(v);
}

// Whether "+", "-", "*" or "^" on the values a and b, both exact, makes an integer from 10^15 on, which
// only its digits hold. Cheap where it answers no, as it nearly always does.
bool NeedsExactPower(Extended a, Extended b);
inline bool NeedsExactText(Op op, Extended a, Extended b) {
    switch (op) {
    case Op::Plus:
        return !(std::fabs(a + b) < kExactFrom) && IsExactValue(a) && IsExactValue(b);
    case Op::Minus:
        return !(std::fabs(a - b) < kExactFrom) && IsExactValue(a) && IsExactValue(b);
    case Op::Times:
        return !(std::fabs(a * b) < kExactFrom) && IsExactValue(a) && IsExactValue(b);
    case Op::Power:
        if (b == 2) return !(a * a < kExactFrom) && IsExactValue(a);
        return b > 2 && !(std::fabs(a) < 2) && NeedsExactPower(a, b);
    default:
        return false;
    }
}

// x op y for "+ - * / ^" when both texts are exact integers (integer texts, or numbers whose value is
// exact) and the result is an integer: its text, the internal form below 10^15 and the digits from
// there. False otherwise (a fraction, a negative power, beyond kExactDigitLimit): the extended way.
bool ExactBinary(Op op, std::string_view x, std::string_view y, std::string& result);
// The order of two exact integers (-1, 0, 1); false when either is not one.
bool ExactCompare(std::string_view x, std::string_view y, int& order);
// -x, |x| of an integer text, as an exact result text.
std::string NegateInteger(std::string_view x);
std::string AbsInteger(std::string_view x);
// The display form of an integer text: its digits without leading zeros, "0" for any zero.
std::string IntegerDisplay(std::string_view x);

// The greatest common divisor or least common multiple of a list whose elements are all exact integers and
// one of them beyond the internal form, as its digits; false for other lists (the fixed-point way).
bool ExactGcdOrLcm(const ListItems& items, bool lcm, std::string& result);

// n!, the n-th Fibonacci number, C(n, k) and n!/(n-k)! as exact result texts, for whole n and k that
// the caller has checked (n >= 0, 0 <= k <= n); false beyond kExactDigitLimit.
bool ExactFactorialText(long n, std::string& result);
bool ExactFibonacciText(long n, std::string& result);
bool ExactChooseText(unsigned long n, unsigned long k, std::string& result);
bool ExactArrangeText(unsigned long n, unsigned long k, std::string& result);
// Whether n! or Fib(n) of the exact value v reaches 10^15: the number evaluators hand those over.
inline bool FactorialNeedsText(Extended v) {
    return v >= 18 && IsExactValue(v);
}
inline bool FibonacciNeedsText(Extended v) {
    return v >= 73.5L && v < 2147483647.5L;
}

} // namespace drovane
