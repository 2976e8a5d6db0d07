// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/commands/window_commands.h"

#include <algorithm>
#include <charconv>

#include "engine/commands/calculate.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/time_limit.h"
#include "engine/core/tokenizer.h"
#include "engine/numtools/factorial.h"
#include "engine/numtools/fraction.h"
#include "engine/session/engine_state.h"
#include "engine/store/data_files.h"

namespace drovane {

// Carries out the calculator window's commands on the session's variables, functions and prime
// table, and hands back texts. Commands that can fail run inside RunCommandInto, which turns an
// exception into a Failed result; the two listings return plain lines. LiveEvaluate turns away
// definitions and input that is not plain with an Empty result before evaluating anything. Its
// inTime starts true and changes only when RunWithTimeLimit returns, so an evaluation that throws
// keeps its error report, while one out of time loses even a result already written.
LiveResult LiveEvaluate(const std::string& input) {
    LiveResult r;
    if (std::string definition; !IsPlainExpression(input) || TypedDefinition(input, definition)) return r;
    bool inTime = true;
    RunCommandInto(r, [&] {
        inTime = RunWithTimeLimit(kLiveEvaluationLimit, [&] {
            r.result = EvalToText(input, true, false); // the preview never asks
            r.display = FormatListText(r.result);
        });
    });
    if (!inTime) r = LiveResult{}; // gives up quietly: the preview keeps what it shows
    return r;
}

std::vector<std::string> MemoryListing() {
    const std::string dashes(17, '-');
    std::vector<std::string> lines{dashes, "Trạng thái bộ nhớ:"};
    const int shown = std::min(Memory().count(), kMemoryListingLimit);
    for (int i = 0; i < shown; ++i) {
        const Variable& v = Memory()[i];
        try {
            // The line is complete before push_back runs, so a throw from FormatListText adds
            // nothing and the handler's line is the only one for this variable.
            lines.push_back(v.name + "=" + FormatListText(v.value));
        } catch (const EngineError& e) {
            // A stored value the display cannot take (big=1e5000): listed as it is stored, with the reason.
            lines.push_back(v.name + "=" + v.value + std::string(msg::ListingValueNotShown) + e.message() + ")");
        }
    }
    // With 10003 variables stored, 10000 are listed and this line reports the other 3.
    if (shown < Memory().count())
        lines.push_back(std::string(msg::ListingMoreNames) + std::to_string(Memory().count() - shown) +
                        std::string(msg::ListingMoreNamesEnd));
    lines.push_back(dashes);
    return lines;
}

std::vector<std::string> FunctionListing() {
    const std::string dashes(22, '-');
    std::vector<std::string> lines{dashes, "Trạng thái bộ nhớ hàm:"};
    for (const std::string& d : UserFunctions().definitions()) lines.push_back(d);
    lines.push_back(dashes);
    return lines;
}

CommandResult RpnLine(const std::string& input) {
    CommandResult r;
    // The expression is compiled but not evaluated here; the line is its program joined with
    // commas.
    return RunCommandInto(
        r, [&] { r.display = "RPN stack: " + JoinList(CompileExpression(input, false, "").program(), false); });
}

CommandResult FractionOf(const std::string& input) {
    CommandResult r;
    return RunCommandInto(r, [&] { r.display = ToFraction(EvalToNumber(input, false)); });
}

CommandResult FactorialCommandLine(const std::string& answer) {
    CommandResult r;
    return RunCommandInto(r, [&] {
        std::size_t b = answer.find_first_not_of(' ');
        std::size_t e = answer.find_last_not_of(' ');
        // An answer of blanks alone has no first character to cut from: substr would throw at
        // npos, so it becomes an empty text and is refused below.
        const std::string digits = b == std::string::npos ? "" : answer.substr(b, e - b + 1);
        int32_t n = 0;
        const char* first = digits.data();
        const char* last = digits.data() + digits.size();
        // std::from_chars accepts a leading "-" but no "+", so the plus is stepped over. A lone
        // "+" then leaves nothing to parse and is refused.
        if (first != last && *first == '+') ++first;
        const auto [end, ec] = std::from_chars(first, last, n);
        // Parsing stops at the first character that is no digit, so "5.5" reads as 5 and only end
        // != last refuses it. 2147483648 does not fit n and sets ec. A negative number passes and
        // is left to FactorialLine.
        if (digits.empty() || ec != std::errc() || end != last)
            Raise(kind::InOutError, "'" + answer + "'" + std::string(msg::NotAWholeNumber));
        r.display = FactorialLine(n);
    });
}

CommandResult SetPrimeTableLoaded(bool loaded) {
    CommandResult r;
    // Success sets only the status, with no text to show; an exception while finding or loading
    // the table comes back as Failed.
    return RunCommandInto(r, [&] {
        if (loaded)
            Primes().LoadTable(FindDataFile("prime.txt"));
        else
            Primes().UnloadTable();
    });
}

} // namespace drovane
