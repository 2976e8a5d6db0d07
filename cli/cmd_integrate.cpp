// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/calculus_args.h"
#include "cli/commands.h"
#include "engine/calculus/calculus_reports.h"

namespace drovane::cli {

// Defaults of the tools window's integral tab: from 1 to 2, first cut into 10 pieces.
int CmdIntegrate(const std::vector<std::string>& args, Io& io) {
    calculus::Parsed p;
    if (!calculus::Parse("integrate", args, {"--from", "--to", "--n"}, {}, p, io)) return kUsage;
    io.out << IntegralReport(p.expression, p.Value("--from", "1"), p.Value("--to", "2"), p.Value("--n", "10")) << "\n";
    return kOk;
}

} // namespace drovane::cli
