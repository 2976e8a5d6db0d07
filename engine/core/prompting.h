// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/text_stack.h"

namespace drovane {

// Replaces variable tokens by their values, asking the host for missing ones.
void AskMissingVariables(TextStack& tokens, const std::string& excludedName);

// While a tool runs (a solver, the plotter, a linear system, a window's bound or step), a name that has no
// value never stands for 0: it is asked for when asking is on, and is an error when asking is off or the
// question is declined. The error is raised where the name is met and again by Check(), for a tool whose
// samples take every failure for a gap in the function's domain.
class ToolScope {
public:
    ToolScope();
    ~ToolScope();
    ToolScope(const ToolScope&) = delete;
    ToolScope& operator=(const ToolScope&) = delete;
    // Raises the error of the first name without a value met so far.
    static void Check();
};

} // namespace drovane
