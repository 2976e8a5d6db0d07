// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/calculus_args.h"
#include "cli/commands.h"
#include "engine/calculus/calculus_reports.h"

namespace drovane::cli {

// Defaults of the tools window's limit tab: at 2, from both sides.
int CmdLimit(const std::vector<std::string>& args, Io& io) {
    calculus::Parsed p;
    if (!calculus::Parse("limit", args, {"--at", "--side"}, {}, p, io)) return kUsage;
    const std::string at = p.Value("--at", "2"), side = p.Value("--side", "both");
    // Any text but the spellings of infinity below stays a point. It is not checked here, since
    // LimitReport receives at itself as text.
    LimitTarget target = LimitTarget::Point;
    if (at == "+inf" || at == "inf") target = LimitTarget::PlusInfinity;
    if (at == "-inf") target = LimitTarget::MinusInfinity;
    LimitSide limitSide = LimitSide::Both;
    if (side == "left") {
        limitSide = LimitSide::Left;
    } else if (side == "right") {
        limitSide = LimitSide::Right;
    } else if (side != "both") {
        // An unknown side such as "up" is refused before any report is made, while "both" falls
        // through with the value set above.
        return calculus::Usage("limit", io);
    }
    io.out << LimitReport(p.expression, target, limitSide, at) << "\n";
    return kOk;
}

} // namespace drovane::cli
