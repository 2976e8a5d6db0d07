// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/commands.h"
#include "engine/calculus/linear_system.h"

namespace drovane::cli {

// The text page of the linear-system window: one result line per output line.
int CmdSystem(const std::vector<std::string>& args, Io& io) {
    if (args.empty()) {
        io.err << "Cách dùng: drovane-calc system VĂN_BẢN (ví dụ \"[1,2,3,4][3,2,1,4]\")\n";
        return kUsage;
    }
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    for (const std::string& line : SolveSystemText(text)) io.out << line << '\n';
    return kOk;
}

} // namespace drovane::cli
