// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/number_text.h"

namespace drovane {

// Applies the function `name` to an argument whose TokenKind is number (isList false) or list.
// Built-ins first; other names go to the user-function store.
std::string ApplyFunction(const std::string& name, const std::string& argument, bool isList);

// Whether `name`, as the tokenizer writes a call (capital first letter), calls a built-in or a user function.
bool IsFunctionName(std::string_view name);

// The single-number rule of a built-in, for evaluators that keep numbers as values and apply a rule
// many times: nullptr when the name has no such rule (user functions, list-only names), so the caller
// goes by text. ApplyNumberRule raises the errors ApplyFunction raises for `name`; its result still
// wants rounding to the internal form.
using NumberRule = Extended (*)(Extended);
NumberRule FindNumberRule(std::string_view name);
Extended ApplyNumberRule(NumberRule rule, const std::string& name, Extended x);
// False for a rule whose value is not the argument's alone (Random draws): its calls may be neither
// reordered nor made ahead of need.
bool IsPureNumberRule(NumberRule rule);
// Whether the rule's value at x is an integer from 10^15 on, which only its digits hold (n!, Fib(n), the
// square of an integer): the evaluators on numbers leave that call to the texts. MayBeExactRule: whether
// the rule can ever answer yes, so that others need not ask.
bool MayBeExactRule(NumberRule rule);
bool RuleNeedsExactText(NumberRule rule, Extended x);
// Whether the rule's value at x is an integer from 10^15 on, which only its digits hold (n!, Fib(n), the
// square of an integer): the evaluators on numbers leave that call to the texts. MayBeExactRule: whether
// the rule can ever answer yes, so that others need not ask.
bool MayBeExactRule(NumberRule rule);
bool RuleNeedsExactText(NumberRule rule, Extended x);

// Every name the user can call without defining it: the built-ins with their aliases and the aggregate
// forms (Sum, Eqn, ...), in the order of the table, each with its argument form and a description.
struct FunctionDescription {
    std::string_view name;
    std::string form; // "Nck(n,k)"
    std::string_view description;
    // "Nck(n,k) — số tổ hợp chập k của n"
    std::string Line() const;
};
const std::vector<FunctionDescription>& FunctionDescriptions();

// Code 0 radians, 1 degrees, 2 grads; any other code leaves the unit alone.
void SetAngleUnit(int code);

// The nearest integer (halves to even) as a whole number; EInvalidOp when it does not fit.
int64_t RoundToInt64(Extended x);

} // namespace drovane
