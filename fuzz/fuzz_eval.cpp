// SPDX-License-Identifier: GPL-3.0-or-later
// Any text typed into the input line: the engine answers with a result or an EngineError, nothing else,
// and a compiled program agrees with the evaluation of its postfix form on texts.
#include <cctype>
#include <cstdlib>

#include "engine/core/evaluator.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
void CompiledAgreesWithPlain(const std::string& text) {
    // Random numbers differ from run to run by design.
    std::string lower = text;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool random = lower.find("ran") != std::string::npos || lower.find("rnd") != std::string::npos;
    try {
        const CompiledExpression c = CompileExpression(text, false, "x");
        for (Extended x : {0.0L, 2.5L, -1.0L}) {
            if (fuzz::BudgetSpent()) return;
            std::string compiled, plain;
            try {
                compiled = EvalCompiledText(c, "x", x);
            } catch (const EngineError& e) {
                compiled = e.Report();
            }
            if (fuzz::BudgetSpent()) return;
            TextStack program = c.program();
            for (int i = 1; i <= program.count(); ++i)
                if (program[i] == "x") program[i] = FormatNumber(false, x);
            try {
                plain = EvalPostfixOnTexts(program);
            } catch (const EngineError& e) {
                plain = e.Report();
            }
            // A stop request lands wherever the budget runs out; only finished runs compare.
            if (compiled != plain && compiled.find("EAbort") == std::string::npos &&
                plain.find("EAbort") == std::string::npos && !random)
                std::abort();
        }
    } catch (const EngineError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(size);
    Memory().Set("a", "1,3,4");
    Memory().Set("pi", "3.1415926535897932384626433");
    Memory().Set("ans", "7,2");
    const std::string text(fuzz::AsText(data, size));
    try {
        EvalToText(text, true);
    } catch (const EngineError&) {
    }
    if (fuzz::BudgetSpent()) return 0;
    try {
        EvalToNumber(text, false);
    } catch (const EngineError&) {
    }
    if (fuzz::BudgetSpent()) return 0;
    CompiledAgreesWithPlain(text);
    return 0;
}
