#include "engine/commands/window_commands.h"

#include <charconv>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/core/time_limit.h"
#include "engine/core/tokenizer.h"
#include "engine/numtools/factorial.h"
#include "engine/numtools/fraction.h"
#include "engine/store/data_files.h"

namespace drovane {

namespace {
// Every failure reaches the user as a kind and a message, also one that is not the engine's own.
template <typename F> bool Guarded(F&& f, std::string& kindName, std::string& message) {
    try {
        f();
        return true;
    } catch (const EngineError& e) {
        kindName = e.kind();
        message = e.message();
    } catch (const std::exception& e) {
        kindName = std::string(kind::Exception);
        message = e.what();
    }
    return false;
}
} // namespace

LiveResult LiveEvaluate(const std::string& input) {
    LiveResult r;
    if (!IsPlainExpression(input)) {
        r.skipped = true;
        return r;
    }
    ScopedValue<bool> quiet(AskForMissingVariables(), false);
    std::string kindName;
    bool inTime = true;
    r.ok = Guarded(
        [&] {
            inTime = RunWithTimeLimit(kLiveEvaluationLimit, [&] {
                r.raw = EvalToText(input, true);
                r.preview = FormatListText(r.raw);
            });
        },
        kindName, r.errorMessage);
    if (!inTime) { // gives up quietly: the preview keeps what it shows
        r = LiveResult{};
        r.skipped = true;
    }
    return r;
}

std::vector<std::string> MemoryListing() {
    const std::string dashes(17, '-');
    std::vector<std::string> lines{dashes, "Trạng thái bộ nhớ:"};
    for (int i = 0; i < Memory().count(); ++i)
        lines.push_back(Memory()[i].name + "=" + FormatListText(Memory()[i].value));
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

bool RpnLine(const std::string& input, std::string& line, std::string& error) {
    std::string kindName, message;
    const bool ok =
        Guarded([&] { line = "RPN stack: " + JoinList(CompileExpression(input, false, "").program(), false); },
                kindName, message);
    if (!ok) error = kindName + " : " + message;
    return ok;
}

bool FractionOf(const std::string& input, std::string& text, std::string& error) {
    std::string kindName;
    return Guarded([&] { text = ToFraction(EvalToNumber(input, false)); }, kindName, error);
}

bool FactorialCommandLine(const std::string& answer, std::string& line, std::string& error) {
    std::size_t b = answer.find_first_not_of(' ');
    std::size_t e = answer.find_last_not_of(' ');
    const std::string digits = b == std::string::npos ? "" : answer.substr(b, e - b + 1);
    int32_t n = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (digits.empty() || ec != std::errc() || end != last) {
        error = "'" + answer + "'" + std::string(msg::NotAWholeNumber);
        return false;
    }
    std::string kindName;
    return Guarded([&] { line = FactorialLine(n); }, kindName, error);
}

bool SetPrimeTableLoaded(bool loaded, std::string& error) {
    if (!loaded) {
        Primes().UnloadTable();
        return true;
    }
    std::string kindName;
    return Guarded([] { Primes().LoadTable(FindDataFile("prime.txt")); }, kindName, error);
}

} // namespace drovane
