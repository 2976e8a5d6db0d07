// SPDX-License-Identifier: GPL-3.0-or-later
// Any text on the linear-system window's text page, and the same bytes as a grid: result lines or an
// EngineError.
#include "engine/calculus/linear_system.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
// Rows at line breaks, cells at tabs.
std::vector<std::vector<std::string>> Cells(std::string_view text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    for (char c : text) {
        if (c == '\n')
            rows.emplace_back(1);
        else if (c == '\t')
            rows.back().emplace_back();
        else
            rows.back().back() += c;
    }
    return rows;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fuzz::Input input(size);
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    try {
        SolveSystemText(text);
    } catch (const EngineError&) {
    }
    // The grid's sizes come from digits-only fields: 0..255 each, here 0..15.
    try {
        SolveSystemGrid(Cells(text), data[0] & 15, data[0] >> 4);
    } catch (const EngineError&) {
    }
    return 0;
}
