#include "engine/commands/calculate.h"

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane {

std::vector<std::string> Calculation::ErrorLines() const {
    return {std::string(msg::ErrorRule), std::string(msg::ErrorHeading), ErrorReport()};
}

Calculation Calculate(const std::string& input, bool ask) {
    Calculation c;
    if (input.empty()) return c;
    StopScope stopScope;
    {
        ScopedValue<bool> asking(AskForMissingVariables(), ask);
        try {
            c.result = EvalToText(input, true);
            c.display = FormatListText(c.result);
        } catch (const EngineError& e) {
            c.status = Calculation::Status::Failed;
            c.errorKind = e.kind();
            c.errorMessage = e.message();
            return c;
        }
    }
    c.status = Calculation::Status::Ok;
    std::string previous;
    if (Memory().Get("ans", previous)) {
        if (previous.size() > 1000) previous.resize(500);
        Memory().Set("ans", c.display + "," + previous);
    } else {
        Memory().Set("ans", c.display);
    }
    return c;
}

} // namespace drovane
