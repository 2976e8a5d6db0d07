#pragma once

#include <cstdint>
#include <string>

#include "number_text.h"

namespace drovane {

// Applies the function `name` to an argument whose TokenKind is number (isList false) or list.
// Built-ins first; other names go to the user-function store.
std::string ApplyFunction(const std::string& name, const std::string& argument, bool isList);

// Code 0 radians, 1 degrees, 2 grads; any other code leaves the unit alone.
void SetAngleUnit(int code);

// v·(v−1)·(v−2)·… over the factors above 1; 1 for v ≤ 1. EOverflow past the extended range.
// Shared by Fac, Nck, Npk and the postfix "!".
Extended FactorialProduct(Extended v);

// The nearest integer (halves to even) as a whole number; EInvalidOp when it does not fit.
int64_t RoundToInt64(Extended x);

} // namespace drovane
