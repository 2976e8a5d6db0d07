// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of the equation window and of the tools window's extremum, limit and integral tabs, as typed:
// the first byte picks the report and its ticks, the lines after it are the fields (expression first).
// Every report ends in its lines or an EngineError.
#include <vector>

#include "engine/calculus/calculus_reports.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fuzz::Input input(size);
    const uint8_t pick = data[0];
    const std::vector<std::string> f = fuzz::Fields(fuzz::AsText(data + 1, size - 1), 4);
    try {
        switch (pick % 4) {
        case 0:
            SolveEquationReport(
                f[0], f[1], f[2], f[3],
                RootSearchOptions{(pick & 4) != 0, (pick & 8) != 0, (pick & 16) != 0, (pick & 32) != 0});
            break;
        case 1:
            ExtremumSearchReport(f[0], (pick & 4) != 0, f[1], f[2], f[3]);
            break;
        case 2:
            LimitReport(f[0], static_cast<LimitTarget>((pick >> 2) % 3), static_cast<LimitSide>((pick >> 4) % 3), f[1]);
            break;
        default:
            IntegralReport(f[0], f[1], f[2], f[3]);
            break;
        }
    } catch (const EngineError&) {
    }
    return 0;
}
