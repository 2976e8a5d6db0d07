// libFuzzer harness: any text through the evaluation entry points; only engine errors may come out, and
// the compiled form must agree with the text evaluator.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors.h"
#include "evaluator.h"
#include "number_text.h"
#include "state.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ResetEngineState();
    AskForMissingVariables() = false;
    try {
        EvalToText(text, true);
    } catch (const EngineError&) {
    }
    try {
        const CompiledExpression c = CompileExpression(text, false, "x");
        for (Extended x : {0.0L, 2.5L, -1.0L}) {
            std::string compiled, plain;
            try {
                compiled = EvalCompiledText(c, "x", x);
            } catch (const EngineError& e) {
                compiled = e.Report();
            }
            stack program = c.program();
            for (int i = 1; i <= program.count(); ++i)
                if (program[i] == "x") program[i] = FormatNumber(false, x);
            try {
                plain = EvalPostfix(program);
            } catch (const EngineError& e) {
                plain = e.Report();
            }
            // Random numbers differ from run to run by design.
            if (compiled != plain && text.find("an(") == std::string::npos) std::abort();
        }
    } catch (const EngineError&) {
    }
    return 0;
}
