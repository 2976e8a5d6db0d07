// Any text typed into the input line: the engine answers with a result or an EngineError, nothing else.
#include "evaluator.h"
#include "fuzz_support.h"

using namespace drovane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshEngine();
    Memory().Set("a", "1,3,4");
    Memory().Set("pi", "3.1415926535897932384626433");
    Memory().Set("ans", "7,2");
    const std::string text(fuzz::AsText(data, size));
    try {
        EvalToText(text, true);
    } catch (const EngineError&) {
    }
    try {
        EvalToNumber(text, false);
    } catch (const EngineError&) {
    }
    return 0;
}
