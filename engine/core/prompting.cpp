// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/prompting.h"

#include <vector>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"

namespace drovane {
namespace {

[[noreturn]] void NoValue(const std::string& name) {
    // The first name wins: a later failure raises with its own name but leaves the record alone,
    // so Check() reports the earliest one.
    if (State().missingName.empty()) State().missingName = name;
    Raise(kind::Exception, std::string(msg::AskCaptionBefore) + name + std::string(msg::AskCaptionAfter));
}

} // namespace

ToolScope::ToolScope() {
    // Only the outermost scope clears the record; a nested one, taking the depth from 1 to 2,
    // keeps a name already met for the outer tool's Check().
    if (State().toolDepth++ == 0) State().missingName.clear();
}

ToolScope::~ToolScope() {
    if (--State().toolDepth == 0) State().missingName.clear();
}

void ToolScope::Check() {
    if (!State().missingName.empty()) NoValue(State().missingName);
}

void AskMissingVariables(TextStack& tokens, const std::string& excludedName) {
    std::vector<std::string> asked;
    const int n = tokens.count();
    for (int i = 1; i <= n; ++i) {
        // Only a text led by a small letter or "&" can be a name; the test spares a copy of every token.
        const std::string& token = tokens[i];
        if (!token.empty() && token[0] != ' ' && token[0] != '&' && (token[0] < 'a' || token[0] > 'z') &&
            token != kLoopResultName)
            continue;
        // Leading spaces don't hide a name, and a token of spaces alone is passed over.
        const std::size_t lead = token.find_first_not_of(' ');
        if (lead == std::string::npos) continue;
        const char c = token[lead];
        if (c != '&' && (c < 'a' || c > 'z') && token != kLoopResultName) continue;
        const std::string name = token;
        if (name == excludedName || TokenKind(name) != kindVariable) continue;
        // A name before "=" is an assignment's target and must stay a name: in x=x+1 only the
        // second x is replaced.
        if (i < n && tokens[i + 1] == "=") continue;
        std::string value;
        const bool found = Stores().GetVariable(name, value);
        const bool inTool = State().toolDepth > 0;
        if (!found && inTool && !AskForMissingVariables()) NoValue(name);
        if (found || !AskForMissingVariables()) {
            tokens[i] = EvalToText(value, true);
            continue;
        }
        // An answered name is stored below, so a repeat that gets here was normally declined: x+x
        // with an empty answer asks once and becomes 0+0.
        bool already = false;
        for (const std::string& a : asked) already = already || a == name;
        if (already) {
            if (inTool) NoValue(name);
            tokens[i].assign(1, '0');
            continue;
        }
        asked.push_back(name);
        const std::string caption = std::string(msg::AskCaptionBefore) + name + std::string(msg::AskCaptionAfter);
        const std::string prompt = std::string(msg::AskPromptBefore) + name + std::string(msg::AskPromptAfter);
        const std::string answer = AskHostForVariable(name, caption, prompt);
        if (answer.empty()) {
            if (inTool) NoValue(name);
            tokens[i].assign(1, '0');
            continue;
        }
        // Evaluated before it is stored: an answer that raises an error leaves both the variable
        // and the token as they were. The store takes the result, not the typed text, and must
        // come before the move empties t.
        std::string t = EvalToText(answer, true);
        Stores().SetVariable(name, t);
        tokens[i] = std::move(t);
    }
}

} // namespace drovane
