// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/commands/calculate.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/functions.h"
#include "engine/core/normalise.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"
#include "engine/session/engine_state.h"

namespace drovane {
namespace {

bool IsNameText(std::string_view t) {
    if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) return false;
    for (char ch : t)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return true;
}

std::string_view Trimmed(std::string_view t) {
    const std::size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string_view() : t.substr(b, e - b + 1);
}

} // namespace

bool TypedDefinition(const std::string& input, std::string& definition) {
    // Comments only cut: without "=" there is no definition, and a long list is not copied to see it.
    if (input.find('=') == std::string::npos) return false;
    std::string text = input;
    try {
        StripComments(text);
    } catch (const EngineError&) {
        return false;
    }
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq + 1 >= text.size() || text[eq + 1] == '=') return false;
    const std::string_view head = Trimmed(std::string_view(text).substr(0, eq));
    const std::string_view body = Trimmed(std::string_view(text).substr(eq + 1));
    const std::size_t open = head.find('(');
    if (body.empty() || open == std::string_view::npos || head.back() != ')') return false;
    const std::string_view name = Trimmed(head.substr(0, open));
    if (!IsNameText(name)) return false;
    std::string capital(name);
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    if (IsFunctionName(capital) && !UserFunctions().Defines(capital)) return false; // "Sin(x)=0" compares
    std::string_view params = head.substr(open + 1, head.size() - open - 2);
    std::string parameters;
    for (;;) {
        const std::size_t comma = params.find(',');
        const std::string_view p = Trimmed(params.substr(0, comma));
        if (!IsNameText(p)) return false;
        parameters += (parameters.empty() ? "" : ",") + std::string(p);
        if (comma == std::string_view::npos) break;
        params.remove_prefix(comma + 1);
    }
    definition = capital + "(" + parameters + ")=" + std::string(body);
    return true;
}

namespace {

const std::string kAns = "ans";

// ans to change in place, its older results cut at an element's end, never inside a number; nullptr
// where there is none.
std::string* PreviousAnswer() {
    std::string* previous = Memory().ValueToChange(kAns);
    if (previous && previous->size() > 1000) {
        const std::size_t comma = previous->rfind(',', 500);
        previous->resize(comma == std::string::npos ? 0 : comma);
        // The long block goes before the new one is made: a long list is not held twice here.
        previous->shrink_to_fit();
    }
    return previous;
}

} // namespace

Calculation Calculate(std::string input, bool ask, Display display) {
    Calculation c;
    if (input.empty()) return c;
    StopScope stopScope;
    // A definition typed as such defines the function and leaves ans alone.
    if (std::string definition; TypedDefinition(input, definition))
        return RunCommandInto(c, [&] {
            UserFunctions().Define(definition);
            c.result = c.display = definition;
        });
    RunCommandInto(c, [&] {
        c.result = EvalToText(std::move(input), true, ask);
        if (display == Display::Made)
            c.display = FormatListText(c.result);
        else
            CheckListTextShows(c.result); // a list that cannot be shown fails here, as when it is made
    });
    if (!c.ok() || display == Display::Written) return c;
    // ans keeps full values (the internal form), so that the decimals shown never change later results.
    // Changed in place: the old results are not copied out and back for every line.
    if (std::string* previous = PreviousAnswer()) {
        if (previous->empty()) {
            *previous = c.result;
        } else {
            previous->insert(0, c.result.size() + 1, ',');
            c.result.copy(previous->data(), c.result.size());
        }
    } else {
        Memory().Set(kAns, c.result);
    }
    return c;
}

void KeepAnswer(Calculation& c) {
    // Written, only a definition has a display: it leaves ans alone.
    if (!c.ok() || !c.display.empty()) return;
    std::string result = std::move(c.result);
    c.result.clear();
    std::string* previous = PreviousAnswer();
    if (!previous) {
        Memory().Set(kAns, std::string());
        previous = Memory().ValueToChange(kAns);
    }
    if (!previous->empty()) {
        result.reserve(result.size() + 1 + previous->size());
        result += ',';
        result += *previous;
    }
    *previous = std::move(result);
}

} // namespace drovane
