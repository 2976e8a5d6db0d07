// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/number_run.h"

#include "engine/core/errors.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/number_read.h"
#include "engine/core/tokenizer.h"

namespace drovane::evaluation {

// Sorts a token into the action a run takes for it, without looking at the stack. The op starts as
// Handover, so an early return that sets no code leaves the token to the text evaluator. The
// variable's name is compared before k is consulted, so it wins over the token's kind.
FastOp Classify(const std::string& t, int k, const std::string* name) {
    FastOp op{Code::Handover};
    op.first = t.empty() ? '\0' : t[0];
    if (name && t == *name) {
        op.code = Code::X;
        return op;
    }
    if (t.size() == 1 && op.first >= '0' && op.first <= '9') {
        op.value = op.first - '0';
        op.code = Code::Literal;
        return op;
    }
    if (k == kindNumber) {
        if (IsLongIntegerText(t)) return op; // exact: held only as text
        try {
            op.value = ParseNumber(t);
            if (IsGivenLongInteger(t, op.value)) return op; // exact as an integer text is
            op.code = Code::Literal;
            op.roundedLiteral = IsInternalFormText(t);
        } catch (const EngineError&) {
            // read when an operator needs it, with its error then
        }
    } else if (k == kindVariable || k == kindList) {
        // names and lists need their texts
    } else if (IsPostfixOperator(op.first)) {
        op.code = Code::Postfix;
    } else if (k == kindOperator) {
        op.op = BinaryOp(t);
        // "," joins texts and "[" splits them: those runs go to the text evaluator.
        const bool textual = op.op == Op::Comma || op.op == Op::Index || op.op == Op::None;
        op.code = textual ? Code::Handover : Code::Binary;
    } else if (k == kindFunction) {
        op.code = Code::Function;
        op.rule = FindNumberRule(t);
        // Only marks the rule as a candidate: ApplyCall decides with the actual argument.
        op.exactRule = op.rule && MayBeExactRule(op.rule);
    } else {
        op.code = Code::Ignore;
    }
    return op;
}

std::string NumberRun::Text(const Slot& s) {
    switch (s.source) {
    case kLiteral:
        return *s.literal;
    case kComputed:
        return Internal(s.value);
    case kOne:
        return "1";
    case kZero:
        return "0";
    case kXText:
        return XText();
    default:
        // Undoes the numbering of PushResult: source -100 is results[0], -102 is results[2].
        return results[static_cast<std::size_t>(-100 - s.source)];
    }
}

Extended NumberRun::Value(const Slot& s) const {
    // Read again from the text, because PushResult is given 0 as the value of a result that is not
    // a usable number.
    if (s.source <= -100) return ParseNumber(results[static_cast<std::size_t>(-100 - s.source)]);
    return s.value;
}

Slot NumberRun::Pop() {
    if (slots.empty()) Raise(kind::Overflow, msg::PopEmpty);
    Slot s = slots.back();
    slots.pop_back();
    return s;
}

void NumberRun::PushResult(std::string r, Extended v) {
    // Must come before the move, which gives the text away.
    const bool rounded = IsInternalFormText(r);
    results.push_back(std::move(r));
    // The text is stored first, so size() - 1 is its index. Popping a slot leaves results alone,
    // so indexes held by other slots stay valid.
    slots.push_back({v, -100 - static_cast<int>(results.size() - 1), nullptr, rounded});
}

void NumberRun::ApplyOperator(const FastOp& op, const std::string& token) {
    // With one operand, a negating operator flips it and any other puts it back unchanged; with
    // none, Pop raises.
    if (slots.size() <= 1) {
        const Slot s = Pop();
        if (LoneOperator(token) == Lone::Negate)
            slots.push_back({RoundToInternalForm(-s.value), kComputed, nullptr});
        else
            slots.push_back(s);
        return;
    }
    // The right operand is on top: for 7 2 - this takes y = 2, then xs = 7.
    const Slot y = Pop();
    const Slot xs = Pop();
    const unsigned rounded = (xs.rounded ? kLeftRounded : 0) | (y.rounded ? kRightRounded : 0);
    // A Right outcome pushes y back whole, keeping its text source; a truth value gets the plain
    // text 1 or 0 instead of the internal form.
    const NumericResult r = ApplyNumeric(op.op, xs.value, y.value, rounded);
    if (r.is == NumericResult::Is::Value)
        slots.push_back({RoundToInternalForm(r.value), kComputed, nullptr});
    else if (r.is == NumericResult::Is::Right)
        slots.push_back(y);
    else
        slots.push_back({r.value, r.value != 0 ? kOne : kZero, nullptr, false});
}

Step NumberRun::ApplyCall(const FastOp& op, const std::string& token) {
    // Tested before Pop: Handover means the token is not yet applied, so its argument must still
    // be on the stack.
    if (op.exactRule && !slots.empty() && RuleNeedsExactText(op.rule, slots.back().value)) return Step::Handover;
    const Slot s = Pop();
    // Built-in rules take the value itself, which saves writing and reading it as text.
    if (op.rule) {
        slots.push_back({RoundToInternalForm(ApplyNumberRule(op.rule, token, s.value)), kComputed, nullptr});
        return Step::Next;
    }
    Extended value;
    std::string r = ApplyFunction(token, Text(s), false);
    // The function has already run, so its text is pushed and HandoverAfter resumes behind this
    // token.
    if (TokenKind(r) != kindNumber || IsLongIntegerText(r)) {
        PushResult(std::move(r), 0);
        return Step::HandoverAfter;
    }
    try {
        // A valid number text can still exceed the extended range; r is not moved yet, so the
        // handler can push it intact.
        value = ParseNumber(r);
    } catch (const EngineError&) {
        PushResult(std::move(r), 0);
        return Step::HandoverAfter;
    }
    PushResult(std::move(r), value);
    return Step::Next;
}

std::vector<std::string> NumberRun::Texts() {
    std::vector<std::string> st;
    // Bottom to top, with room for a few further pushes.
    st.reserve(slots.size() + 8);
    for (const Slot& s : slots) st.push_back(Text(s));
    return st;
}

} // namespace drovane::evaluation
