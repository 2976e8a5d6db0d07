// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of the built-in functions, which the table of functions.cpp names: a rule on one number
// for each function that takes one, a rule on the elements of a list for those that take lists.

#include <cmath>
#include <string>

#include "engine/core/list_text.h"
#include "engine/core/number_text.h"

namespace drovane {
struct RandomSource;
}

namespace drovane::builtin {

inline constexpr Extended kPi = 3.141592653589793238462643383279502884L;

[[noreturn]] void InvalidOp();
[[noreturn]] void Overflow();

// The arithmetic traps: a NaN result is an invalid operation, an infinite one an overflow. Rules whose
// result is infinite at a pole (logarithms, cotangent) raise the division error themselves first.
inline Extended Checked(Extended r) {
    if (std::isnan(r)) InvalidOp();
    if (std::isinf(r)) Overflow();
    return r;
}

RandomSource& Random();

// ---- single-number rules ----

Extended Sin(Extended x);
Extended Cos(Extended x);
Extended Tan(Extended x);
Extended Cotg(Extended x);
Extended Arcsin(Extended x);
Extended Arccos(Extended x);
Extended Arctan(Extended x);
Extended Arccot(Extended x);
Extended ArccotEach(Extended x);
Extended Sinh(Extended x);
Extended Cosh(Extended x);
Extended Tanh(Extended x);
Extended Asinh(Extended x);
Extended Acosh(Extended x);
Extended Atanh(Extended x);
Extended Sqr(Extended x);
Extended Sqrt(Extended x);
Extended Exp(Extended x);
Extended Ln(Extended x);
Extended Log10(Extended x);
Extended Log2(Extended x);
Extended Abs(Extended x);
Extended Trunc(Extended x);
Extended Round(Extended x);
Extended Fac(Extended x);
Extended One(Extended x);
Extended Fib(Extended x);
Extended RandomBelow(Extended x);
Extended Prime(Extended x);
Extended IsPrime(Extended x);

// The exact result of a rule whose value is an integer beyond the internal form (n!, Fib(n), the square of
// an integer; the square, |x|, Round and Trunc of a longer integer text); false where the rule's value stands.
bool ExactRule(Extended (*f)(Extended), std::string_view argument, std::string& result);

// ---- list rules ----

// A list rule answers false when its condition on the number of elements does not hold; the name
// then goes on to the user functions.
using ListRule = bool (*)(const ListItems& items, std::string& result);

Extended Item(const ListItems& items, int i);
// A result in the internal form, through the arithmetic traps.
std::string Internal(Extended x);

bool MaxRule(const ListItems& items, std::string& result);
bool MinRule(const ListItems& items, std::string& result);
bool IfRule(const ListItems& items, std::string& result);
bool LogarithmRule(const ListItems& items, std::string& result);
bool NckRule(const ListItems& items, std::string& result);
bool NpkRule(const ListItems& items, std::string& result);
bool RandomRule(const ListItems& items, std::string& result);
bool CountRule(const ListItems& items, std::string& result);
bool RoundtoRule(const ListItems& items, std::string& result);
bool RangeRule(const ListItems& items, std::string& result);
bool FindFirstRule(const ListItems& items, std::string& result);
bool FindLastRule(const ListItems& items, std::string& result);
bool GcdRule(const ListItems& items, std::string& result);
bool LcmRule(const ListItems& items, std::string& result);

} // namespace drovane::builtin
