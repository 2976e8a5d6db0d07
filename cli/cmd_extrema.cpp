// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/calculus_args.h"
#include "cli/commands.h"
#include "engine/calculus/calculus_reports.h"

namespace drovane::cli {

// Defaults of the tools window's extremum tab: minimum on [-10, 10] with 100 subdivisions.
int CmdExtrema(const std::vector<std::string>& args, Io& io) {
    calculus::Parsed p;
    if (!calculus::Parse("extrema", args, {"--from", "--to", "--n"}, {"--max", "--min"}, p, io)) return kUsage;
    // Parse accepts each switch on its own and so lets both through; the contradiction is caught
    // here.
    if (p.Has("--max") && p.Has("--min")) return calculus::Usage("extrema", io);
    // Only --max is passed on: without it the flag is false, so --min merely spells out the
    // default. The limits and the count stay text.
    const ExtremaReport report = ExtremumSearchReport(p.expression, p.Has("--max"), p.Value("--from", "-10"),
                                                      p.Value("--to", "10"), p.Value("--n", "100"));
    io.out << report.text << "\n";
    return kOk;
}

} // namespace drovane::cli
