// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/plain_arithmetic.h"

#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/exact_integer.h"
#include "engine/core/functions.h"
#include "engine/core/normalise.h"
#include "engine/core/number_text.h"
#include "engine/core/operators.h"
#include "engine/core/text_helpers.h"

// The general path makes a token text of every piece, a postfix program of them, and a slot of every
// value. A plain line gets the same postfix order here from one scan into fixed arrays, and the same
// operations on the same values; whatever this scan does not know goes the general way.
namespace drovane {
namespace {

// Longer lines take the general path: the arrays stay small, and no line here reaches the count at
// which the general evaluator looks for a stop request.
constexpr std::size_t kLongest = 256;

// Plain small data, so that the arrays below cost nothing to set up and little to copy. Pending "(",
// operators and calls are steps too, with their priority as the general path's shunting has it ("(" 0).
struct Step {
    enum class Is : uint8_t { Number, Operator, Function } is;
    Op op;
    uint8_t priority;
    bool exactRule; // Function: a rule that may make an integer only its digits hold (in the padding)
    uint32_t size;
    NumberRule rule;
    const char* text; // Number: the token, which a result that is a bare number shows; Function: the name
};

// A call's name as the tokenizer writes it: capital first.
void Capitalise(char& first) {
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
}

int Priority(char c) {
    return c == '^' ? 5 : (c == '*' || c == '/') ? 4 : 3;
}

// The postfix steps of a plain line, checked so that every operator finds two values and every call
// one: false where the line is not plain or the general path would do something else.
// numbers[k]: the value of steps[k] when it is a number, as ParseNumber reads it.
bool Compile(std::string_view t, Step* steps, Extended* numbers, std::size_t& count) {
    const std::size_t n = t.size();
    Step pending[kLongest];
    std::size_t top = 0, depth = 0; // pending entries; values the steps so far leave
    count = 0;
    auto emit = [&](const Step& s) {
        if (s.is == Step::Is::Function ? depth < 1 : depth < 2) return false; // lone operator, empty call
        if (s.is == Step::Is::Operator) --depth;
        steps[count++] = s;
        return true;
    };
    enum class Last { Other, Value, Close } last = Last::Other; // as the tokenizer tracks it
    for (std::size_t i = 0; i < n;) {
        const char c = t[i];
        switch (c) {
        case '(':
            if (last != Last::Other) return false; // an implicit product
            pending[top++] = {Step::Is::Operator, Op::None, 0, false, 0, nullptr, nullptr};
            last = Last::Other;
            ++i;
            continue;
        case ')':
            for (;;) {
                if (top == 0) return false;
                const Step& p = pending[--top];
                if (p.priority == 0) break;
                if (!emit(p)) return false;
            }
            last = Last::Close;
            ++i;
            continue;
        case '+':
        case '-':
        case '*':
        case '/':
        case '^': {
            const int priority = Priority(c);
            while (top > 0 && pending[top - 1].priority >= priority)
                if (!emit(pending[--top])) return false;
            pending[top++] = {Step::Is::Operator,
                              BinaryOp(t.substr(i, 1)),
                              static_cast<uint8_t>(priority),
                              false,
                              0,
                              nullptr,
                              nullptr};
            last = Last::Other;
            ++i;
            continue;
        }
        default:
            break;
        }
        if (IsDigit(c) || c == '.') {
            std::size_t j = i;
            while (j < n && (IsDigit(t[j]) || t[j] == '.')) ++j;
            if (last == Last::Close || (j < n && t[j] == '_')) return false;
            const std::string_view token = t.substr(i, j - i);
            if (token.find("..") != std::string_view::npos) return false; // the tokenizer's exponent marks
            if (IsLongIntegerText(token)) return false;                   // exact: held only as text
            try {
                if (!ReadNumberToken(token, numbers[count]) || IsGivenLongInteger(token, numbers[count])) return false;
            } catch (const EngineError&) {
                return false; // beyond the range: the general path reports it where it is used
            }
            steps[count++] = {Step::Is::Number, Op::None,    0, false, static_cast<uint32_t>(token.size()),
                              nullptr,          token.data()};
            ++depth;
            last = Last::Value;
            i = j;
            continue;
        }
        // A call of a built-in function of one number; a name without "(" is a variable.
        if (c == '&' || !IsNameStart(c) || last != Last::Other) return false;
        std::size_t j = i;
        while (j < n && IsNameChar(t[j])) ++j;
        char name[32];
        if (j >= n || t[j] != '(' || j - i >= sizeof name) return false;
        t.copy(name, j - i, i);
        Capitalise(name[0]);
        // No aggregate form (Sum, Eqn, ...) is a built-in, so none has a rule.
        const NumberRule rule = FindNumberRule(std::string_view(name, j - i));
        // A random draw stays with the general path, so that this one can still turn back after it.
        if (!rule || !IsPureNumberRule(rule)) return false;
        pending[top++] = {Step::Is::Function,           Op::None, 6,           MayBeExactRule(rule),
                          static_cast<uint32_t>(j - i), rule,     t.data() + i};
        last = Last::Other;
        i = j;
    }
    while (top > 0) {
        const Step& p = pending[--top];
        if (p.priority == 0 || !emit(p)) return false;
    }
    return depth == 1;
}

} // namespace

bool EvalPlainArithmetic(const std::string& text, std::string& result) {
    if (text.empty() || text.size() > kLongest || !NothingToNormalise(text)) return false;
    Step steps[kLongest];
    Extended numbers[kLongest];
    std::size_t count;
    if (!Compile(text, steps, numbers, count)) return false;
    // From here on the general path would do the same, except for a step whose integer result only
    // its digits hold: every step is free of effects, so the general path can still take the line.
    struct Value {
        Extended value;
        const char* literal; // a number token standing for itself, or nullptr for a computed value
        std::size_t size;
    };
    Value values[kLongest];
    std::size_t top = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Step& s = steps[k];
        switch (s.is) {
        case Step::Is::Number:
            values[top++] = {numbers[k], s.text, s.size};
            break;
        case Step::Is::Operator: {
            const Value y = values[--top];
            const Value x = values[top - 1];
            if (NeedsExactText(s.op, x.value, y.value)) return false;
            // "+ - * / ^" always make a value. Number tokens here are digits and points: as given.
            const unsigned rounded = (x.literal ? 0 : kLeftRounded) | (y.literal ? 0 : kRightRounded);
            values[top - 1] = {RoundToInternalForm(ApplyNumeric(s.op, x.value, y.value, rounded).value), nullptr, 0};
            break;
        }
        case Step::Is::Function: {
            if (s.exactRule && RuleNeedsExactText(s.rule, values[top - 1].value)) return false;
            std::string name(s.text, s.size);
            Capitalise(name[0]);
            values[top - 1] = {RoundToInternalForm(ApplyNumberRule(s.rule, name, values[top - 1].value)), nullptr, 0};
            break;
        }
        }
    }
    const Value& v = values[0];
    result = v.literal ? std::string(v.literal, v.size) : FormatNumber(false, v.value);
    return true;
}

} // namespace drovane
