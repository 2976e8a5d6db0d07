// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/calculus_args.h"
#include "cli/commands.h"
#include "engine/calculus/calculus_reports.h"

namespace drovane::cli {

// Prints the derivative report of the joined words; with both option sets empty, a word starting
// with "--" gets the usage.
int CmdDerive(const std::vector<std::string>& args, Io& io) {
    calculus::Parsed p;
    if (!calculus::Parse("derive", args, {}, {}, p, io)) return kUsage;
    io.out << DerivativeReport(p.expression) << "\n";
    return kOk;
}

} // namespace drovane::cli
