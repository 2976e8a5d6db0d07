// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

namespace drovane::cli {

// Ties each command word to its function and its usage text. FindCommand in run.cpp searches the
// names and calls the function found, while PrintUsage lists the usage texts in the order of this
// table.
const std::vector<Command>& Commands() {
    // Built on the first call and kept for the whole run, so the pointer FindCommand returns into
    // it stays valid.
    static const std::vector<Command> table = {
        {"base", CmdBase, "base SỐ CƠ_SỐ_CŨ CƠ_SỐ_MỚI"},
        {"fraction", CmdFraction, "fraction BIỂU_THỨC"},
        {"factorial", CmdFactorial, "factorial N"},
        {"derive", CmdDerive, "derive BIỂU_THỨC"},
        {"extrema", CmdExtrema,
         "extrema BIỂU_THỨC [--max|--min] [--from A] [--to B] [--n N]   (mặc định tìm trên đoạn [-10; 10], n = 100)"},
        {"roots", CmdRoots,
         "roots BIỂU_THỨC [--from A] [--to B] [--n N] [--no-sign-change] [--no-domain-edge] [--stationary] "
         "[--no-extremum]   (mặc định tìm trên đoạn [-10; 10], n = 100)"},
        {"integrate", CmdIntegrate, "integrate BIỂU_THỨC [--from A] [--to B] [--n N]"},
        {"limit", CmdLimit, "limit BIỂU_THỨC [--at X0|+inf|-inf] [--side left|right|both]"},
        {"system", CmdSystem, "system VĂN_BẢN"},
        {"script", CmdScript, "script TỆP"},
        {"plot", CmdPlot,
         "plot CÔNG_THỨC [--parametric] [--t1 T] [--t2 T] [--x1 A] [--x2 B] [--y1 C] [--y2 D] [--n N] "
         "[--join-all] [--size RxC] --output TỆP"},
    };
    return table;
}

} // namespace drovane::cli
