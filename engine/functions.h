#pragma once

#include <string>

namespace drovane {

// Applies the function `name` to an argument whose TokenKind is number (isList false) or list.
// Built-ins first; other names go to the user-function store.
std::string ApplyFunction(const std::string& name, const std::string& argument, bool isList);

void SetAngleUnit(int code);

} // namespace drovane
