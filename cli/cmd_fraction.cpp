// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/calculus_args.h"
#include "cli/commands.h"
#include "engine/core/evaluator.h"
#include "engine/numtools/fraction.h"

namespace drovane::cli {

// As "Chuyển về phân số": the value without substitution, written as a fraction.
int CmdFraction(const std::vector<std::string>& args, Io& io) {
    std::string expression;
    for (const std::string& arg : args) expression += (expression.empty() ? "" : " ") + arg;
    if (expression.empty()) return calculus::Usage("fraction", io);
    io.out << ToFraction(EvalToNumber(expression, false)) << '\n';
    return kOk;
}

} // namespace drovane::cli
