// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <cstdint>
#include <ostream>

#include "cli/commands.h"
#include "engine/numtools/factorial.h"

namespace drovane::cli {

// Accepts exactly one whole number and prints the line FactorialLine makes of it. from_chars takes
// no leading plus, so one is skipped first; trailing characters, as in "5x", or a value too large
// for int32_t give the usage.
int CmdFactorial(const std::vector<std::string>& args, Io& io) {
    int32_t n = 0;
    const std::string text = args.size() == 1 ? args[0] : std::string();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, n);
    if (args.size() != 1 || first == last || error != std::errc() || end != last) {
        io.err << "Cách dùng: drovane-calc factorial N (N là số nguyên)\n";
        return kUsage;
    }
    io.out << FactorialLine(n) << '\n';
    return kOk;
}

} // namespace drovane::cli
