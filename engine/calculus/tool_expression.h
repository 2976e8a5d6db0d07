// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"

namespace drovane {

// The expression of a solving tool, compiled once for sampling in `variable`: every stored variable but
// that one is read from Memory (a missing one is asked for when asking is on), and a text that does not
// parse is reported as its syntax error before any sample is taken.
CompiledExpression CompileToolExpression(const std::string& text, const std::string& variable = "x");

// Whether an error says that the text does not parse, whatever value the variable has.
bool IsSyntaxError(const EngineError& e);

} // namespace drovane
