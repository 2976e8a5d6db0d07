// SPDX-License-Identifier: GPL-3.0-or-later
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
    // ans keeps full values (the internal form), so that the decimals shown never change later results.
    // Changed in place: the old results are not copied out and back for every line.
    static const std::string ans = "ans";
    if (std::string* previous = Memory().ValueToChange(ans)) {
        // Older results are cut at an element's end, never inside a number.
        if (previous->size() > 1000) {
            const std::size_t comma = previous->rfind(',', 500);
            previous->resize(comma == std::string::npos ? 0 : comma);
        }
        if (previous->empty()) {
            *previous = c.result;
        } else {
            previous->insert(0, c.result.size() + 1, ',');
            c.result.copy(previous->data(), c.result.size());
        }
    } else {
        Memory().Set(ans, c.result);
    }
    return c;
}

} // namespace drovane
