// SPDX-License-Identifier: GPL-3.0-or-later
// Reading texts into the derivative's graph, with what the evaluator would only give as values read as
// expressions: the user's functions and the sums whose terms hold x.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/calculus/derivative_graph.h"
#include "engine/core/errors.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"

namespace drovane::derivative {
namespace {

// After "&" (a variable's first character) it makes a token no typed name can be.
constexpr char kMark = '\x1f';

Reader* reading = nullptr;     // whose text the tokenizer reads now
AggregateExpanders evaluating; // the forms as the evaluator has them

[[noreturn]] void NoDerivative(std::string_view function) {
    Raise(kind::MathError, std::string(msg::DerivativeOfFunction) + std::string(function));
}

bool HoldsX(const std::string& text) {
    return ReplaceWholeName(text, "x", "").size() != text.size();
}

std::string EquationForm(std::string argument);
std::string SumForm(std::string argument);
std::string ArrayForm(std::string argument);
std::string LoopForm(std::string argument);

AggregateExpanders Ours() {
    return {.equation = EquationForm, .sum = SumForm, .array = ArrayForm, .loop = LoopForm};
}

// The evaluator's forms for one call: what they evaluate reads x as a value, as everywhere else.
template <typename Form> std::string Evaluated(Form form, std::string argument) {
    if (!(evaluating.*form)) Raise(kind::InvalidOp, msg::InvalidOperation);
    struct Back {
        ~Back() { RegisterAggregateExpanders(Ours()); }
    } back;
    RegisterAggregateExpanders(evaluating);
    return (evaluating.*form)(std::move(argument));
}

// Eqn's x is its own unknown: the roots are a value whatever x is.
std::string EquationForm(std::string argument) {
    return Evaluated(&AggregateExpanders::equation, std::move(argument));
}

// A sum over a fixed range whose terms hold x is the sum of their derivatives over the same range.
std::string SumForm(std::string argument) {
    if (!FormsUseName("Sum" + argument, "x")) return Evaluated(&AggregateExpanders::sum, std::move(argument));
    // As the evaluator reads it: "(body,[k,from,to])", the last "[" opening the range.
    const std::size_t open = argument.rfind('[');
    if (open == std::string::npos || open < 2 || argument.size() < open + 3) NoDerivative("Sum");
    const std::string range = argument.substr(open, argument.size() - 1 - open);
    const std::size_t comma = range.find(',');
    std::string name = comma == std::string::npos ? std::string() : range.substr(1, comma - 1);
    const bool plain = !name.empty() && IsNameStart(name[0]) && name[0] != '&' &&
                       std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(c); });
    // A range that moves with x adds and drops terms: no derivative in the language says that.
    if (!plain || HoldsX(range.substr(comma))) NoDerivative("Sum");
    return reading->Defer(argument.substr(1, open - 2), range);
}

std::string ArrayForm(std::string argument) {
    if (!FormsUseName("Array" + argument, "x")) return Evaluated(&AggregateExpanders::array, std::move(argument));
    NoDerivative("Array");
}

std::string LoopForm(std::string argument) {
    if (!FormsUseName("Loop" + argument, "x")) return Evaluated(&AggregateExpanders::loop, std::move(argument));
    NoDerivative("Loop");
}

// The tokens of text, its forms read by this room while the tokenizer meets them.
TextStack Tokens(Reader* reader, std::string text) {
    struct Restore {
        Reader* outer;
        AggregateExpanders saved;
        ~Restore() {
            reading = outer;
            RegisterAggregateExpanders(saved);
        }
    } restore{reading, RegisteredAggregateExpanders()};
    if (!restore.outer) evaluating = restore.saved;
    reading = reader;
    RegisterAggregateExpanders(Ours());
    return Tokenize(std::move(text));
}

} // namespace

bool IsBuiltin(std::string_view name) {
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> out;
        for (const FunctionDescription& f : FunctionDescriptions()) out.insert(f.name);
        return out;
    }();
    return names.count(name) != 0;
}

bool IsStepFunction(std::string_view name) {
    return name == "Round" || name == "Trunc" || name == "Roundto" || name == "Count";
}

Id Reader::Read(std::string text) {
    const TextStack tokens = Tokens(this, std::move(text));
    Builder builder(g_, this);
    ToPostfix(tokens, builder);
    return builder.Result();
}

Id Reader::UserCall(const std::string& name, Id arg) {
    if (IsBuiltin(name) || !UserFunctions().Defines(name)) return -1;
    const auto key = std::make_pair(name, arg);
    if (const auto found = calls_.find(key); found != calls_.end()) return found->second;
    // A function that calls itself is read until the nesting bound, as it is evaluated.
    NestingGuard guard;
    CheckStop();
    std::string argument, text;
    Printer(g_, argument).Expr(arg);
    Id body = -1;
    try {
        if (UserFunctions().CallText(name, argument, text))
            body = Read(std::move(text));
        else if (g_.HasX(arg))
            Raise(kind::MathError, msg::DerivativeOfList); // one value for each item of the list
    } catch (const EngineError& e) {
        // A call without x stays what the evaluator makes of it.
        if (EndsEvaluation(e) || g_.HasX(arg)) throw;
    }
    // A constant body of a call with x (t-t) is that constant; one of a call without x is the evaluator's.
    if (body >= 0 && !g_.HasX(body) && !g_.HasX(arg)) body = -1;
    calls_.emplace(key, body);
    return body;
}

std::string Reader::Defer(std::string body, std::string range) {
    sums_.push_back({std::move(body), std::move(range)});
    return std::string("&") + kMark + std::to_string(sums_.size() - 1);
}

Id Reader::Form(const std::string& token) {
    if (token.size() < 3 || token[0] != '&' || token[1] != kMark) return -1;
    const std::size_t i = std::stoul(token.substr(2));
    if (i >= sums_.size()) return -1;
    const Sum sum = sums_[i]; // a copy: reading the body may defer further sums
    NestingGuard guard;
    const Id body = Read(sum.body);
    return g_.Call("Sum", g_.Opaque(",", {body, g_.Atom(Kind::Literal, sum.range)}));
}

} // namespace drovane::derivative
