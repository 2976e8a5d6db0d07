// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <ostream>

#include "cli/commands.h"
#include "engine/numtools/base_convert.h"

namespace drovane::cli {

namespace {

// The window offers the bases 2 to 16.
bool ReadBase(const std::string& text, int& base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), base);
    // The whole word must be used up: "16x" stops at the x and is refused, as are "1" and "17" by
    // the range.
    return error == std::errc() && end == text.data() + text.size() && base >= 2 && base <= 16;
}

} // namespace

int CmdBase(const std::vector<std::string>& args, Io& io) {
    int from = 0;
    int to = 0;
    // The count is tested first, so args[1] and args[2] exist when read. args[0] goes to
    // BaseConversionText unchecked.
    if (args.size() != 3 || !ReadBase(args[1], from) || !ReadBase(args[2], to)) {
        io.err << "Cách dùng: drovane-calc base SỐ CƠ_SỐ_CŨ CƠ_SỐ_MỚI (cơ số từ 2 đến 16)\n";
        return kUsage;
    }
    io.out << BaseConversionText(args[0], from, to) << '\n';
    return kOk;
}

} // namespace drovane::cli
