#include "engine/commands/calculate.h"

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane {

Calculation Calculate(const std::string& input, bool ask) {
    Calculation c;
    if (input.empty()) return c;
    StopScope stopScope;
    {
        ScopedValue<bool> asking(AskForMissingVariables(), ask);
        RunCommandInto(c, [&] {
            c.result = EvalToText(input, true);
            c.display = FormatListText(c.result);
        });
        if (!c.ok()) return c;
    }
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
