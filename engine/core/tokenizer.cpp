// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/tokenizer.h"

#include <array>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"
#include "engine/core/number_text.h"
#include "engine/core/operator_signs.h"
#include "engine/core/state.h"
#include "engine/core/text_helpers.h"

namespace drovane {
namespace {

bool IsOperatorChar(char c) {
    return IsOperatorSign(c) || c == '(' || c == ')' || c == ',' || c == ']';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// "_" belongs to a number because it stands for a minus sign: "_5" becomes the token "-5".
bool IsNumberChar(char c) {
    return c == '.' || c == '_' || (c >= '0' && c <= '9');
}

char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// For a name such as "Sin3": the length of its letters when they name a built-in function of one number
// and only digits follow them; 0 for every other name, which stays a variable. Only a capital first letter
// asks for a call: "sin3" is a variable, as every name with a small first letter is.
std::size_t BracketlessCallDigits(const std::string& name) {
    if (name.empty() || name[0] < 'A' || name[0] > 'Z') return 0;
    std::size_t letters = 0;
    while (letters < name.size() && IsLetter(name[letters])) ++letters;
    if (letters == name.size()) return 0;
    for (std::size_t k = letters; k < name.size(); ++k)
        if (name[k] < '0' || name[k] > '9') return 0;
    return FindNumberRule(std::string_view(name).substr(0, letters)) ? letters : 0;
}

enum class Form { None, Equation, Sum, Array, Loop };

// The caller has already raised the first letter, so "sum(" and "Sum(" both match, but "SUM(" does
// not.
Form AggregateForm(std::string_view name) {
    if (name == "Eqn" || name == "Equation" || name == "Solve") return Form::Equation;
    if (name == "Sum" || name == "Summa") return Form::Sum;
    if (name == "Array") return Form::Array;
    if (name == "Loop" || name == "Loops") return Form::Loop;
    return Form::None;
}

AggregateExpanders& Expanders() {
    static AggregateExpanders expanders;
    return expanders;
}

std::string Expand(Form form, std::string argument) {
    const AggregateExpanders& e = Expanders();
    auto expanded = [&](std::string (*expand)(std::string)) {
        // Every program links the room that registers them; without it the form is no call.
        if (!expand) Raise(kind::InvalidOp, msg::InvalidOperation);
        return expand(std::move(argument));
    };
    switch (form) {
    case Form::Equation:
        return expanded(e.equation);
    case Form::Sum:
        return expanded(e.sum);
    case Form::Array:
        return expanded(e.array);
    case Form::Loop:
        return expanded(e.loop);
    case Form::None:
        break;
    }
    return std::string();
}

// In a text without ")(" left: replaces "..." by "E-", then ".." by "E+".
void DecodeExponents(std::string& run) {
    // Both marks contain "..", so an ordinary number leaves here untouched.
    if (run.find("..") == std::string::npos) return;
    std::string out;
    out.reserve(run.size());
    for (std::size_t i = 0; i < run.size();) {
        // Three dots have to go first, or the ".." pass would take two of them: "2...3" becomes
        // "2E-3" and "2..3" becomes "2E+3".
        if (run.compare(i, 3, "...") == 0) {
            out += "E-";
            i += 3;
        } else {
            out += run[i++];
        }
    }
    std::string out2;
    out2.reserve(out.size());
    for (std::size_t i = 0; i < out.size();) {
        if (out.compare(i, 2, "..") == 0) {
            out2 += "E+";
            i += 2;
        } else {
            out2 += out[i++];
        }
    }
    run.swap(out2);
}

// The text of a number as the tokenizer writes its token: the encoded minus back to "-", the encoded
// exponent back to "E-" and "E+".
std::string NumberToken(std::string_view run) {
    std::string token(run);
    for (char& ch : token)
        if (ch == '_') ch = '-';
    DecodeExponents(token);
    return token;
}

// A typed list of numbers, "1,2.5,-3" up to a ")" or the end, as one list token: two tokens an element
// cost ten times the text on long lists. The token is the text the "," steps would have joined, so
// only where they would have joined it: each element a number that reads without error, the run after
// the start, a "(" or a "," (nothing before it binds tighter than ","), and ending before a ")", a "," or
// the end (nothing after it binds its last number). From the start it may not end before a ")", which
// would then find no operator to take where the "," steps had left theirs. Capped at the longest list, so that ","
// still says when a list grows past it. Returns where the merged run ends, or `from` when there is nothing to merge.
// A run that is the whole text as typed takes the text itself, which is then left empty: read no further.
std::size_t MergeNumberRun(std::string& text, std::size_t from, TextStack& out) {
    const bool atStart = out.empty();
    if (!atStart && out.Top() != "(" && out.Top() != ",") return from;
    const std::size_t n = text.size();
    std::size_t first = from;
    while (first < n && IsNumberChar(text[first])) ++first;
    if (first + 1 >= n || text[first] != ',' || !IsNumberChar(text[first + 1])) return from; // no list here
    // While every element reads as typed, the run is text[from, end) and nothing is built; from the first
    // that decodes otherwise ("_3", "1..5") the run is written out. Decoding never lengthens a number, so the
    // rest of the text bounds it: one block, touched only as far as the run goes.
    std::string merged;
    bool asTyped = true;
    std::size_t end = from, elements = 0;
    for (std::size_t i = from; i < n && IsNumberChar(text[i]) && elements < kListItemLimit;) {
        std::size_t j = i;
        while (j < n && IsNumberChar(text[j])) ++j;
        if (j < n && text[j] != ',' && text[j] != ')') break;
        const std::string_view typed = std::string_view(text).substr(i, j - i);
        std::string element = NumberToken(typed);
        Extended value;
        bool number = false;
        try {
            number = ReadNumberToken(element, value);
        } catch (const EngineError&) {
        }
        if (!number) break;
        if (asTyped && element != typed) {
            asTyped = false;
            merged.reserve(n - from);
            merged.assign(text, from, end - from);
        }
        if (!asTyped) {
            if (elements != 0) merged += ',';
            merged += element;
        }
        ++elements;
        end = j;
        if (j == n || text[j] == ')') break;
        i = j + 1;
    }
    if (elements < 2 || (atStart && end < n && text[end] == ')')) return from;
    if (!asTyped)
        out.Push(std::move(merged));
    else if (from == 0 && end == n)
        out.Push(std::move(text)); // a long typed list is not held twice
    else
        out.Emplace(text, from, end - from);
    return end;
}

} // namespace

// The first character decides, so ">=" ranks as ">". A higher number binds tighter. Opening
// brackets have 0, below every operator, so that no operator pops past them in ToPostfix; 100
// marks a token without a rank.
int OperatorPriority(std::string_view token) {
    if (token.empty()) return 100;
    const char c = token[0];
    if (c == '!' || c == '%' || IsLetter(c)) return 6;
    switch (c) {
    case '^':
        return 5;
    case '*':
    case '.':
    case '/':
        return 4;
    case '+':
    case '-':
        return 3;
    case '#':
    case '<':
    case '=':
    case '>':
        return 2;
    case ',':
    case ':':
        return 1;
    case '(':
    case '[':
        return 0;
    default:
        return 100;
    }
}

// Position and result both count from 1, and 0 means that the bracket never closes. In "(1+(2))"
// from position 1 the depth goes 1, 2, 1, 0 and the result is 7. A start on a character that is no
// bracket returns that position at once.
int FindClosingBracket(std::string_view text, int position) {
    long depth = 0;
    for (std::size_t i = static_cast<std::size_t>(position < 1 ? 1 : position) - 1; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        if (depth == 0) return static_cast<int>(i) + 1;
    }
    return 0;
}

TextStack Tokenize(std::string text) {
    NormaliseExpression(text);
    const std::size_t n = text.size();
    TextStack out;
    // Hardly ever more tokens than characters: one block spares the copies of a growing one on
    // machine-made megabyte texts.
    if (n < (1u << 24)) out.Reserve(static_cast<int>(n));
    // A value just ended (a number, or ")" of a bracket or of an expanded form): a name or "(" right after
    // it is a factor of an implicit product, and so is a number right after ")".
    enum class Last { Other, Value, Close } last = Last::Other;
    auto product = [&](bool isNumber) {
        if (last == Last::Value && !isNumber)
            out.Push("*");
        else if (last == Last::Close)
            out.Push("*");
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (IsOperatorChar(c)) {
            if (c == '(') product(false);
            last = Last::Other;
            if (i + 1 < n && text[i + 1] == '=' && (c == '<' || c == '>' || c == '=' || c == '#' || c == '!')) {
                // "!=" is how people write "not equal".
                if (c == '!')
                    out.Emplace(1, '#');
                else
                    out.Emplace(text, i, 2);
                i += 2;
            } else {
                out.Emplace(1, c);
                ++i;
                if (c == ')') last = Last::Close;
            }
        } else if (IsNameStart(c)) {
            std::size_t j = i;
            while (j < n && IsNameChar(text[j])) ++j;
            std::string name = text.substr(i, j - i);
            product(false);
            const bool typedSmall = name[0] >= 'a' && name[0] <= 'z';
            const bool bracket = j < n && text[j] == '(';
            std::string capital = name;
            capital[0] = ToUpper(capital[0]);
            // "x(x+1)": a name typed small that no function has is a variable multiplying the bracket, as
            // students write it; a function keeps its call whatever the case it was typed in.
            const bool call =
                bracket && !(typedSmall && AggregateForm(capital) == Form::None && !IsFunctionName(capital));
            if (!call) {
                if (const std::size_t digits = bracket ? 0 : BracketlessCallDigits(name); digits != 0) {
                    // "Sin3" is Sin(3): the call's number runs on into the text after the name ("Sin3.5").
                    std::size_t end = j;
                    while (end < n && (text[end] == '.' || (text[end] >= '0' && text[end] <= '9'))) ++end;
                    out.Push(name.substr(0, digits));
                    out.Emplace(1, '(');
                    out.Push(name.substr(digits) + text.substr(j, end - j));
                    out.Emplace(1, ')');
                    last = Last::Close;
                    i = end;
                    continue;
                }
                // Every variable has a small first letter, but for Loop's running result.
                if (name != kLoopResultName) name[0] = ToLower(name[0]);
                out.Push(std::move(name));
                last = bracket ? Last::Value : Last::Other;
                i = j;
                continue;
            }
            name = std::move(capital);
            const Form form = AggregateForm(name);
            if (form == Form::None) {
                out.Push(std::move(name));
                last = Last::Other;
                i = j;
                continue;
            }
            const int close = FindClosingBracket(text, static_cast<int>(j) + 1);
            const std::size_t end = close == 0 ? n : static_cast<std::size_t>(close);
            std::string argument = text.substr(j, end - j);
            for (char& ch : argument)
                if (ch == '_') ch = '-';
            out.Push(Expand(form, std::move(argument)));
            // The group ends in ")", so what follows multiplies as after any bracket.
            last = Last::Close;
            i = end;
        } else if (IsNumberChar(c)) {
            if (const std::size_t end = MergeNumberRun(text, i, out); end != i) {
                last = Last::Value;
                i = end;
                continue;
            }
            std::size_t j = i;
            bool digits = false;
            while (j < n && IsNumberChar(text[j])) digits |= text[j++] != '_';
            if (digits && last == Last::Close) out.Push("*");
            std::string& run = out.Emplace(text, i, j - i);
            for (char& ch : run)
                if (ch == '_') ch = '-';
            DecodeExponents(run);
            last = digits ? Last::Value : Last::Other;
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

int ToPostfix(const TextStack& infix, PostfixSink& sink) {
    static const std::string index = "[";
    // Pending operators point into the infix: no token is copied on its way through. Each keeps its
    // kind (and priority), so that no token is classified twice.
    struct Pending {
        const std::string* token;
        int kind;
        int priority;
    };
    thread_local std::vector<Pending> reused; // kept between calls: most expressions need no allocation
    std::vector<Pending> pending;
    pending.swap(reused);
    pending.clear();
    struct GiveBack {
        std::vector<Pending>& from;
        ~GiveBack() {
            if (from.capacity() > reused.capacity()) reused.swap(from);
        }
    } giveBack{pending};
    int depth = 0, root = 0;
    auto pop = [&]() -> Pending {
        if (pending.empty()) Raise(kind::Overflow, msg::PopEmpty);
        const Pending top = pending.back();
        pending.pop_back();
        return top;
    };
    auto emit = [&](const Pending& p) { sink.Token(*p.token, p.kind); };
    for (int i = 1; i <= infix.count(); ++i) {
        const std::string& t = infix[i];
        const char c = t.empty() ? '\0' : t[0];
        if (c == '(' || c == '[') {
            // An index applies to a call's result: the call, its arguments complete, goes first.
            if (c == '[')
                while (!pending.empty() && pending.back().kind == kindFunction) emit(pop());
            // As TokenKind has them: "[" is an operator, "(" is none.
            pending.push_back({&t, t.size() != 1 ? TokenKind(t) : c == '[' ? kindOperator : kindNone, 0});
            ++depth;
            continue;
        }
        if (c == ')' || c == ']') {
            --depth;
            const char opener = c == ')' ? '(' : '[';
            Pending popped;
            do {
                popped = pop();
                if (!popped.token->empty() && (*popped.token)[0] == opener) break;
                emit(popped);
            } while (!pending.empty());
            if (!popped.token->empty() && (*popped.token)[0] == '[') sink.Token(index, kindOperator);
            continue;
        }
        const int k = TokenKind(t);
        if (k == kindOperator) {
            const int priority = OperatorPriority(t);
            while (!pending.empty() && pending.back().priority >= priority) emit(pop());
            pending.push_back({&t, k, priority});
        } else if (k == kindNumber || k == kindVariable || k == kindList) {
            sink.Token(t, k);
            continue;
        } else if (k == kindFunction) {
            pending.push_back({&t, k, OperatorPriority(t)});
        } else {
            continue;
        }
        if (static_cast<int>(pending.size()) == depth + 1) root = i;
    }
    while (!pending.empty()) emit(pop());
    return root;
}

TextStack ToPostfix(const TextStack& infix, int* rootPosition) {
    struct Collect final : PostfixSink {
        TextStack output;
        void Token(const std::string& token, int) override { output.Push(token); }
    } collect;
    collect.output.Reserve(infix.count());
    const int root = ToPostfix(infix, collect);
    if (rootPosition) *rootPosition = root;
    return std::move(collect.output);
}

bool FormsUseName(std::string_view text, const std::string& name) {
    for (std::size_t i = 0; i < text.size();) {
        if (!IsNameStart(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsNameChar(text[j])) ++j;
        std::string word(text.substr(i, j - i));
        word[0] = ToUpper(word[0]);
        const Form form = j < text.size() && text[j] == '(' ? AggregateForm(word) : Form::None;
        if (form == Form::None) {
            i = j;
            continue;
        }
        const int close = FindClosingBracket(text, static_cast<int>(j) + 1);
        const std::size_t end = close == 0 ? text.size() : static_cast<std::size_t>(close);
        const std::string_view group = text.substr(j, end - j);
        const bool holds = ReplaceWholeName(group, name, "").size() != group.size();
        std::string_view bound;
        if (form == Form::Sum || form == Form::Array) {
            const std::size_t open = group.rfind('[');
            if (open != std::string_view::npos) bound = group.substr(open + 1, group.find(',', open) - open - 1);
        } else if (form == Form::Equation) {
            bound = "x";
        }
        if (holds && bound != name) return true;
        i = end;
    }
    return false;
}

// The search is by substring and case-sensitive, so a longer name that contains a form, such as
// "MySum", also makes the text count as not plain.
bool IsPlainExpression(std::string_view text) {
    static constexpr std::array<std::string_view, 8> forms = {"Eqn",   "Equation", "Solve", "Sum",
                                                              "Summa", "Array",    "Loop",  "Loops"};
    for (std::string_view f : forms)
        if (text.find(f) != std::string_view::npos) return false;
    return true;
}

void RegisterAggregateExpanders(const AggregateExpanders& expanders) {
    Expanders() = expanders;
}

const AggregateExpanders& RegisteredAggregateExpanders() {
    return Expanders();
}

} // namespace drovane
