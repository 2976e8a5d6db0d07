// SPDX-License-Identifier: GPL-3.0-or-later
// Any text in the tools window's derivative field (and drovane-calc derive): a derivative text or an
// EngineError; a derivative text that compiles evaluates to a number or an EngineError.
#include "engine/calculus/calculus_reports.h"
#include "engine/core/evaluator.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    std::string derivative;
    try {
        derivative = DerivativeReport(std::string(fuzz::AsText(data, size)));
    } catch (const EngineError&) {
        return 0;
    }
    if (fuzz::BudgetSpent()) return 0;
    try {
        const CompiledExpression c = CompileExpression(derivative, false, "x");
        for (Extended x : {0.5L, -2.0L}) {
            if (fuzz::BudgetSpent()) return 0;
            try {
                EvalCompiledText(c, "x", x);
            } catch (const EngineError&) {
            }
        }
    } catch (const EngineError&) {
    }
    return 0;
}
