#include "engine/core/state.h"

#include "engine/core/errors.h"
#include "engine/core/messages.h"

namespace drovane {

EngineState& State() {
    static EngineState state;
    return state;
}

void ResetEngineState() {
    EngineState& s = State();
    s.memory.Clear();
    s.userFunctions.Clear();
    s.primes.UnloadTable();
    s.decimals = 10;
    s.angleFactor = 1.0L;
    s.askForMissingVariables = true;
    s.fibonacciCache.clear();
    s.host = nullptr;
    s.nestingDepth = 0;
    s.history = CalcHistory();
    s.keepHistory = true;
}

std::string AskHost(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    Host* host = State().host;
    return host ? host->InputBox(caption, prompt, defaultText) : defaultText;
}

void TellHost(const std::string& text) {
    if (Host* host = State().host) host->ShowMessage(text);
}

NestingGuard::NestingGuard() {
    if (++State().nestingDepth > kLimit) {
        --State().nestingDepth;
        Raise(kind::StackOverflow, msg::NestingTooDeep);
    }
}

} // namespace drovane
