// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/script/script.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/session/engine_state.h"
#include "engine/text/text_file.h"

namespace drovane {

namespace {

// A line is split into its items once per run, not each time a loop comes back to it.
struct Line {
    std::string head; // the keyword: what block searches compare
    std::vector<std::string> items;
};
using Lines = std::vector<Line>;

bool Blank(char c) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed, count as
    // blanks and be trimmed away.
    return static_cast<unsigned char>(c) <= 32;
}

std::string Trimmed(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && Blank(text[begin])) ++begin;
    while (end > begin && Blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The line cut at every ":" outside double quotes, each item trimmed of characters up to 32 (people indent
// blocks and leave blanks behind keywords); leading and trailing colons vanish, while "a::b" has an empty
// middle item.
std::vector<std::string> SplitItems(const std::string& line) {
    std::vector<std::string> items;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') quoted = !quoted;
        // The extra step at i == line.size() stores the last item. A quote left open keeps the
        // later colons inside its item.
        if (i == line.size() || (line[i] == ':' && !quoted)) {
            items.push_back(Trimmed(line, start, i));
            start = i + 1;
        }
    }
    while (!items.empty() && items.back().empty()) items.pop_back();
    std::size_t first = 0;
    while (first < items.size() && items[first].empty()) ++first;
    // After this a line with any items has a non-empty first one, which serves as its keyword.
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
    return items;
}

Lines ParseLines(const std::string& text) {
    Lines lines;
    for (std::string& raw : SplitLines(text)) {
        Line line;
        line.items = SplitItems(raw);
        line.head = line.items.empty() ? std::string() : line.items[0];
        // Blank lines are kept as entries without items, so that index + 1 remains the line number
        // in the text.
        lines.push_back(std::move(line));
    }
    return lines;
}

// EXIT, BREAK and CONTINUE travel as ordinary errors of kind Exception and are told apart by their
// message alone.
bool IsSignal(const EngineError& e, std::string_view signal) {
    return e.kind() == kind::Exception && e.message() == signal;
}
bool IsControlSignal(const EngineError& e) {
    return IsSignal(e, msg::ScriptExit) || IsSignal(e, msg::ScriptBreak) || IsSignal(e, msg::ScriptContinue);
}

// Items 1... as one text: a literal gives its text, an expression its value as the windows show it.
// An empty item (two colons in a row) adds nothing.
std::string Concatenate(const std::vector<std::string>& items, std::string_view before, std::string_view newline) {
    std::string text;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::string& item = items[i];
        // Added before the test for emptiness, so an empty item of WRITELN still makes a line
        // break.
        text += before;
        if (item.empty()) continue;
        if (item[0] == '"')
            text += item.size() >= 2 ? item.substr(1, item.size() - 2) : std::string();
        else
            text += FormatListText(EvalToText(item, true));
    }
    // Works on the joined text, so a "\n" spelled out in an evaluated result is replaced as well.
    return ReplaceAll(text, "\\n", newline);
}

// Appends text to the output area, one line per line break in it.
void AddText(ScriptOutput& output, const std::string& text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The step past the last character adds the remaining text, so an empty text still adds
        // one empty line. "\r\n" counts as one break: "a\r\nb" gives "a" and "b". WRITELN:"a"
        // arrives as "\ra" and gives an empty line, then "a".
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            output.AddLine(text.substr(start, i - start));
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
}

// Joins the items after the keyword into one text of several lines, which is evaluated as a whole.
std::string Condition(const std::vector<std::string>& items) {
    std::string cond;
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (i > 1) cond += "\r\n";
        cond += items[i];
    }
    return cond;
}

// Expressions read a name with a small first letter, so that is where INPUT and FOR store.
std::string VariableName(std::string name) {
    // Only the first letter changes, and only A to Z: "Count" becomes "count", "XY" becomes "xY".
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

class Interpreter {
public:
    // Both arguments are kept as references and must outlive the interpreter.
    Interpreter(const Lines& lines, ScriptOutput& output) : lines_(lines), out_(output) {}

    // Runs the lines [begin, end). Block statements call it again for their bodies, so the depth
    // of recursion follows the nesting of the script.
    void Run(std::size_t begin, std::size_t end) {
        NestingGuard guard;
        for (std::size_t i = begin; i < end; ++i) {
            CheckStop();
            const std::vector<std::string>& items = lines_[i].items;
            if (items.empty()) continue;
            try {
                // A block hands back its closing line: an IF at index 2 with its ENDIF at 5
                // returns 5, and the loop goes on at 6.
                i = Statement(i, end, items);
            } catch (const EngineError& e) {
                // The innermost line that failed is the one to show; the blocks around it only pass it on.
                if (failedLine_ == 0 && !IsControlSignal(e) && !EndsEvaluation(e)) failedLine_ = i + 1;
                // Control signals leave this way too, up to the nearest loop's Body or out of the
                // script.
                throw;
            }
        }
    }

    // The 1-based line whose statement raised the error that ended the run; 0 when none did.
    std::size_t failedLine() const noexcept { return failedLine_; }

private:
    // Runs line i; returns the last line it consumed.
    std::size_t Statement(std::size_t i, std::size_t end, const std::vector<std::string>& items) {
        // The whole item must equal the keyword, in capitals. Anything else is evaluated as an
        // expression, including an ELSE or ENDIF met outside its block.
        const std::string& key = items[0];
        if (key == "OUTPUT" || key == "OUT") {
            TellHost(Concatenate(items, "", "\r\n"));
        } else if (key == "WRITE") {
            AddText(out_, Concatenate(items, "", "\r\n"));
        } else if (key == "WRITELN") {
            AddText(out_, Concatenate(items, "\r", "\r"));
        } else if (key == "INPUT" || key == "IN") {
            Input(items);
        } else if (key == "DO") {
            Evaluate(items, 1);
        } else if (key == "IF") {
            return If(i, end, items);
        } else if (key == "WHILE") {
            return While(i, end, items);
        } else if (key == "REPEAT") {
            return Repeat(i, end);
        } else if (key == "FOR") {
            return For(i, end, items);
        } else if (key == "FUN") {
            for (std::size_t k = 1; k < items.size(); ++k) UserFunctions().Define(items[k]);
        } else if (key == "EXIT") {
            Raise(kind::Exception, msg::ScriptExit);
        } else if (key == "BREAK") {
            Raise(kind::Exception, msg::ScriptBreak);
        } else if (key == "CONTINUE") {
            Raise(kind::Exception, msg::ScriptContinue);
        } else if (key == "CLEAR") {
            // Items after CLEAR are evaluated once the output is empty.
            out_.Clear();
            Evaluate(items, 1);
        } else {
            Evaluate(items, 0);
        }
        return i;
    }

    // The results are dropped; the expressions run for their effects, such as the assignment
    // d=b^2-4*a*c in the example script.
    static void Evaluate(const std::vector<std::string>& items, std::size_t from) {
        for (std::size_t k = from; k < items.size(); ++k) EvalToText(items[k], true);
    }

    static void Input(const std::vector<std::string>& items) {
        for (std::size_t k = 1; k < items.size(); ++k) {
            const std::string& name = items[k];
            if (name.empty()) continue;
            const std::string answer = AskHostToGoOn(std::string(msg::ScriptInputCaption) + name,
                                                     std::string(msg::ScriptInputPrompt) + name + "?", "0");
            // The answer is itself evaluated, so a reply of 1/2 stores its value and not its text.
            // Each variable is set before the next question is asked.
            Memory().Set(VariableName(name), EvalToText(answer, true));
        }
    }

    // The line closing the block opened at line i; only heads of the block's own kind count.
    std::size_t BlockEnd(std::size_t i, std::size_t end, std::string_view open, std::string_view close,
                         std::size_t* elseLine = nullptr) const {
        // Nested blocks of the same kind raise the depth: IF, IF, ENDIF, ENDIF counts 1, 2, 1, 0
        // and stops at the second ENDIF. An ELSE counts only at depth 1, so that of an inner IF is
        // left to it. The search stops at end, so it cannot run past the block around it.
        int depth = 1;
        for (std::size_t k = i + 1; k < end; ++k) {
            const std::string& head = lines_[k].head;
            if (elseLine && depth == 1 && head == "ELSE") *elseLine = k;
            if (head == open)
                ++depth;
            else if (head == close && --depth == 0)
                return k;
        }
        // Callers search before they run the body, so an unclosed block fails at its opening line
        // with none of its body executed.
        Raise(kind::Exception, std::string(msg::ScriptBlockUnclosed) + std::string(close));
    }

    enum class Step { Next, Break };
    // A loop body: BREAK stops the loop and CONTINUE ends this repetition; EXIT and every error end the
    // script, as they do outside a loop.
    Step Body(std::size_t begin, std::size_t end) {
        // Run checks for a stop at each line, but an empty body has no lines, so the check is made
        // here for every repetition as well.
        CheckStop();
        try {
            Run(begin, end);
        } catch (const EngineError& e) {
            // Signals raised inside an IF arrive here too, because If catches nothing. The
            // innermost loop therefore takes them.
            if (IsSignal(e, msg::ScriptBreak)) return Step::Break;
            if (!IsSignal(e, msg::ScriptContinue)) throw;
        }
        return Step::Next;
    }

    std::size_t If(std::size_t i, std::size_t end, const std::vector<std::string>& items) {
        // 0 can stand for "no ELSE", since an ELSE always comes after its IF and so never has
        // index 0.
        std::size_t s = 0;
        const std::size_t e = BlockEnd(i, end, "IF", "ENDIF", &s);
        // Any value but 0 takes the first branch, while WHILE and UNTIL compare with exactly 1: a
        // condition worth 2 runs an IF but ends a WHILE.
        if (EvalToNumber(Condition(items), true) != 0)
            Run(i + 1, s ? s : e);
        else if (s)
            Run(s + 1, e);
        return e;
    }

    std::size_t While(std::size_t i, std::size_t end, const std::vector<std::string>& items) {
        const std::size_t e = BlockEnd(i, end, "WHILE", "ENDWHILE");
        const std::string cond = Condition(items);
        // The text of the condition is built once but evaluated before each repetition, so it sees
        // what the body changed.
        while (EvalToNumber(cond, true) == 1)
            if (Body(i + 1, e) == Step::Break) break;
        return e;
    }

    std::size_t Repeat(std::size_t i, std::size_t end) {
        const std::size_t e = BlockEnd(i, end, "REPEAT", "UNTIL");
        // The condition stands on the closing line but is evaluated while the REPEAT statement
        // runs, so an error in it is reported with the line of REPEAT.
        const std::string cond = Condition(lines_[e].items);
        // The body runs at least once. CONTINUE still leads to the condition, whereas BREAK leaves
        // without evaluating it.
        do {
            if (Body(i + 1, e) == Step::Break) break;
        } while (EvalToNumber(cond, true) != 1);
        return e;
    }

    std::size_t For(std::size_t i, std::size_t end, const std::vector<std::string>& items) {
        const std::size_t e = BlockEnd(i, end, "FOR", "ENDFOR");
        if (items.size() < 4) Raise(kind::Exception, msg::ScriptForItems);
        // The bounds are evaluated once, before the first repetition, and rounded to whole numbers
        // with ties going to the even one: 2.5 gives 2, 3.5 gives 4.
        const Extended from = RoundHalfEven(EvalToNumber(items[2], true));
        const Extended to = RoundHalfEven(EvalToNumber(items[3], true));
        // NaN has to be sorted out before the casts below, where it would be undefined. An empty
        // range leaves the variable untouched.
        if (std::isnan(from) || std::isnan(to) || to < from) return e;
        // Bounds beyond 2^62 could not be counted anyway; keeping them there keeps k + 1 exact.
        constexpr Extended limit = 4611686018427387904.0L;
        const auto first = static_cast<int64_t>(from < -limit ? -limit : from > limit ? limit : from);
        const auto last = static_cast<int64_t>(to < -limit ? -limit : to > limit ? limit : to);
        const std::string name = VariableName(items[1]);
        // The count lives in k, not in the script's variable: a body that assigns to the variable
        // changes only its own repetition. After FOR:i:1:3 the variable i holds 3, unless the body
        // changed it.
        for (int64_t k = first; k <= last; ++k) {
            Memory().Set(name, std::to_string(k));
            if (Body(i + 1, e) == Step::Break) break;
        }
        return e;
    }

    const Lines& lines_;
    ScriptOutput& out_;
    std::size_t failedLine_ = 0;
};

} // namespace

void RunScript(const std::string& text, ScriptOutput& output, std::size_t* failedLine) {
    const Lines lines = ParseLines(text);
    Interpreter interpreter(lines, output);
    try {
        interpreter.Run(0, lines.size());
    } catch (...) {
        // Written only when something is raised. It stays 0 for control signals, for errors that
        // end the evaluation and for exceptions other than EngineError, which Run does not record.
        if (failedLine) *failedLine = interpreter.failedLine();
        throw;
    }
}

ScriptEnd RunScriptText(const std::string& text, ScriptOutput& output) {
    StopScope scope;
    std::size_t line = 0;
    try {
        RunScript(text, output, &line);
        return ScriptEnd::Finished;
    } catch (const EngineError& e) {
        // An EXIT, or a BREAK or CONTINUE that no loop took, ends the run without an error line.
        if (IsControlSignal(e)) return ScriptEnd::Ended;
        output.AddErrorLine(line ? e.Report() + std::string(msg::ScriptErrorLine) + std::to_string(line) + ")"
                                 : e.Report());
    } catch (const std::bad_alloc&) {
        // Must come before the handler for std::exception, the base class, which would otherwise
        // take it.
        output.AddErrorLine(OutOfMemoryError().Report());
    } catch (const std::exception& e) {
        // Wrapped in an EngineError so that the line has the same form as the other reports.
        output.AddErrorLine(EngineError(kind::Exception, e.what()).Report());
    }
    return ScriptEnd::Failed;
}

std::string ExampleScriptText() {
    static const char* const lines[] = {
        "OUTPUT:\"Ví dụ mẩu\\nChương trình giải phương trình bậc2\\nNhập a,b,c\\nNhớ là nhập a đến lúc nó khác 0 "
        "mới thôi, hê hê\"",
        "REPEAT",
        "INPUT:a",
        "UNTIL:a#0",
        "INPUT:b:c",
        "d=b^2-4*a*c",
        "IF:d>0",
        "OUTPUT:\"Phương trình có 2 nghiệm, là\":(-b+Sqrt(d))/2/a:\";\":(-b-Sqrt(d))/2/a",
        "ELSE",
        "IF:d=0",
        "OUTPUT:\"phương trình có 1 nghiệm\":-b/2/a",
        "ELSE",
        "OUTPUT:\"phương trình vô nghiệm\"",
        "ENDIF",
        "ENDIF",
    };
    std::string text;
    for (const char* line : lines) {
        // Breaks go between lines only, so the text ends without one.
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

} // namespace drovane
