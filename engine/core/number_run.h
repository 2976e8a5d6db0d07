// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The evaluator's own pieces, shared by its files (evaluator.cpp, number_run.cpp, compiled_expression.cpp):
// nothing outside the evaluator includes this.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/exact_integer.h"
#include "engine/core/functions.h"
#include "engine/core/number_text.h"
#include "engine/core/number_write.h"
#include "engine/core/operators.h"
#include "engine/core/text_stack.h"

namespace drovane::evaluation {

// The text evaluator's steps, which a run on numbers hands its stack over to.
std::string Internal(Extended v);
// One postfix token of the text evaluator, on an evaluation stack that may already hold values.
void TextStep(const std::string& t, int k, std::vector<std::string>& st);
// Runs program tokens from..count on an evaluation stack that may already hold values.
void RunProgram(const TextStack& program, int from, std::vector<std::string>& st);

// ---------------------------------------------------------------------------------------------
// Evaluation on numbers. Every result is rounded to the value its internal-form text would read back
// as, so that it agrees with the text evaluator to the last bit. The first token that needs real texts
// (a list, a name, an assignment, a function result that is not a number) hands the stack over to the
// text evaluator, which finishes the run. Compiled expressions classify their program once per
// variable name; a single evaluation classifies each token as it comes.

enum class Code : uint8_t { Literal, X, Binary, Postfix, Function, Ignore, Handover };

struct FastOp {
    Code code;
    Op op = Op::None;
    char first = '\0';
    bool exactRule = false;      // Function: a rule that may make an integer only its digits hold
    bool roundedLiteral = false; // Literal: a text of the internal form
    uint8_t rounded = 0;         // Binary, in a compiled program: which operands carry the rounding (kLeftRounded...)
    Extended value = 0;          // Literal: the parsed token
    NumberRule rule = nullptr;   // Function: the built-in's rule on numbers, if it has one
};

// Where a value's text comes from, for a function argument, a hand-over or the result text.
enum : int { kComputed = -1, kOne = -2, kZero = -3, kXText = -4, kLiteral = -5 };

struct Slot {
    Extended value;
    int source;                 // one of the above, or <= -100: a function result text
    const std::string* literal; // kLiteral: the token itself
    bool rounded = true;        // the value carries the rounding of the internal form
};

// name: the variable of a compiled expression, nullptr when there is none. k: the token's TokenKind.
FastOp Classify(const std::string& t, int k, const std::string* name);

enum class Step { Next, Handover, HandoverAfter };

struct NumberRun {
    NumberRun(std::vector<Slot>& s, std::vector<std::string>& r) : slots(s), results(r) {}

    std::vector<Slot>& slots;
    std::vector<std::string>& results;
    Extended xValue = 0;
    Extended x = 0;
    bool haveXText = false;
    std::string xText;

    const std::string& XText() {
        if (!haveXText) {
            xText = Internal(x);
            haveXText = true;
        }
        return xText;
    }

    std::string Text(const Slot& s);
    // The number a finished run stands for.
    Extended Value(const Slot& s) const;
    Slot Pop();
    void PushResult(std::string r, Extended v);

    // token must outlive the run when it is a literal.
    Step Apply(const FastOp& op, const std::string& token) {
        switch (op.code) {
        case Code::Literal:
            slots.push_back({op.value, kLiteral, &token, op.roundedLiteral});
            return Step::Next;
        case Code::X:
            slots.push_back({xValue, kXText, nullptr, true});
            return Step::Next;
        case Code::Ignore:
            return Step::Next;
        case Code::Handover:
            return Step::Handover;
        case Code::Postfix:
            if (op.first == '!' && !slots.empty() && FactorialNeedsText(slots.back().value)) return Step::Handover;
            slots.push_back({RoundToInternalForm(PostfixOperator(op.first, Pop().value)), kComputed, nullptr});
            return Step::Next;
        case Code::Binary:
            if (slots.size() >= 2 && NeedsExactText(op.op, slots[slots.size() - 2].value, slots.back().value))
                return Step::Handover;
            ApplyOperator(op, token);
            return Step::Next;
        case Code::Function:
            return ApplyCall(op, token);
        }
        return Step::Next;
    }

    void ApplyOperator(const FastOp& op, const std::string& token);
    Step ApplyCall(const FastOp& op, const std::string& token);
    // The text evaluator's stack for what has been computed so far.
    std::vector<std::string> Texts();
};

} // namespace drovane::evaluation
