// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/calculus_args.h"
#include "cli/commands.h"
#include "engine/calculus/calculus_reports.h"

namespace drovane::cli {

// Defaults of the equation window: [-10, 10], 100 subdivisions, every pass but the stationary one.
int CmdRoots(const std::vector<std::string>& args, Io& io) {
    calculus::Parsed p;
    // The first list holds the options read back as values, the second the switches tested with
    // Has.
    if (!calculus::Parse("roots", args, {"--from", "--to", "--n"},
                         {"--no-sign-change", "--no-domain-edge", "--stationary", "--no-extremum"}, p, io))
        return kUsage;
    // Three passes are on unless a "--no-" switch is given, hence the negations; only the
    // stationary pass has to be asked for.
    RootSearchOptions options;
    options.signChange = !p.Has("--no-sign-change");
    options.domainEdge = !p.Has("--no-domain-edge");
    options.stationary = p.Has("--stationary");
    options.extremum = !p.Has("--no-extremum");
    // No handler here: an EngineError passes up to RunWithLineBreaks, which reports it and returns
    // kFailed.
    for (const std::string& line : SolveEquationReport(p.expression, p.Value("--from", "-10"), p.Value("--to", "10"),
                                                       p.Value("--n", "100"), options))
        io.out << line << "\n";
    return kOk;
}

} // namespace drovane::cli
