// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/exact_integer.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"
#include "engine/core/number_run.h"
#include "engine/core/operators.h"
#include "engine/core/plain_arithmetic.h"
#include "engine/core/prompting.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/tokenizer.h"

namespace drovane {
namespace evaluation {
namespace {

// Turns expression text into a result by running postfix tokens over a stack. An Evaluation starts
// on numbers in a NumberRun; when a token cannot be done there, the stack is turned into texts
// once and TextStep handles the rest. On texts, operators try exact integer arithmetic where
// digits could be lost and fall back to extended values otherwise. EvalToText feeds tokens to the
// evaluation while ToPostfix produces them, so missing variables must be asked for before that.
// EvalToNumber builds the whole postfix program first. Popping an empty stack raises Overflow.
std::string PopText(std::vector<std::string>& st) {
    if (st.empty()) Raise(kind::Overflow, msg::PopEmpty);
    std::string t = std::move(st.back());
    st.pop_back();
    return t;
}

// Items count from 1 and b is rounded half to even, so an index of 2.5 picks item 2. The negated
// test also turns away NaN, and both range tests come before the cast to int. Outside the list the
// result is an empty text.
std::string IndexList(const std::string& list, Extended b) {
    const Extended r = RoundHalfEven(b);
    if (!(r >= 1)) return std::string();
    const ListItems items(list);
    if (r > items.count()) return std::string();
    return std::string(items[static_cast<int>(r)]);
}

// Elements of a list text, at most: its commas and one.
std::size_t ElementsOf(const std::string& list) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
}

// x "," y, in place so that long lists stay linear, with no more elements than Range or Array may make.
// n elements need 2n - 1 characters, so shorter texts are not counted; a chain of "," counts the list it
// grows once, remembering the count of the list it made last.
void AppendToList(std::string& x, const std::string& y) {
    // Moving a long string hands over its heap buffer, so the list made by one "," still has the
    // same address and length when the next "," pops it as x.
    static thread_local struct {
        const char* data = nullptr;
        std::size_t size = 0, elements = 0;
    } last;
    constexpr auto limit = static_cast<std::size_t>(kListItemLimit);
    // One element too many needs at least 2 * limit + 1 characters: with a limit of 3, "1,2,3,4"
    // has 7.
    if (x.size() + 1 + y.size() < 2 * limit + 1) {
        x += ',';
        x += y;
        return;
    }
    const std::size_t before = x.data() == last.data && x.size() == last.size ? last.elements : ElementsOf(x);
    const std::size_t elements = before + ElementsOf(y);
    if (elements > limit) Raise(kind::Overflow, msg::ListTooLong);
    x += ',';
    x += y;
    // Recorded after the appends, which may have moved x to a new buffer.
    last = {x.data(), x.size(), elements};
}

bool IsComparison(Op op) {
    return op == Op::Equal || op == Op::Greater || op == Op::GreaterEqual || op == Op::Less || op == Op::LessEqual ||
           op == Op::NotEqual;
}

// Only the sign of order counts. The default branch stands for NotEqual, so the caller must have
// checked IsComparison first.
bool Truth(Op op, int order) {
    switch (op) {
    case Op::Equal:
        return order == 0;
    case Op::Greater:
        return order > 0;
    case Op::GreaterEqual:
        return order >= 0;
    case Op::Less:
        return order < 0;
    case Op::LessEqual:
        return order <= 0;
    default:
        return order != 0;
    }
}

// An operator on an integer text beyond the internal form, exactly where both are integers. False
// where the extended way takes it.
bool ApplyToLongInteger(Op op, const std::string& x, const std::string& y, std::vector<std::string>& st) {
    if (op == Op::Colon) {
        st.push_back(y);
        return true;
    }
    if (std::string r; ExactBinary(op, x, y, r)) {
        st.push_back(std::move(r));
        return true;
    }
    // A variable name left of "=" means assignment, which is left to ApplyBinary.
    if (int order;
        IsComparison(op) && !(op == Op::Equal && TokenKind(x) == kindVariable) && ExactCompare(x, y, order)) {
        st.push_back(Truth(op, order) ? "1" : "0");
        return true;
    }
    return false;
}

void ApplyBinary(const std::string& t, std::vector<std::string>& st) {
    // The right operand was pushed last, so it comes off first.
    std::string y = PopText(st);
    std::string x = PopText(st);
    const Op op = BinaryOp(t);
    // This has to come before ParseNumber, since an extended value cannot hold all the digits of
    // an arbitrarily long integer.
    if ((IsLongIntegerText(x) || IsLongIntegerText(y)) && ApplyToLongInteger(op, x, y, st)) return;
    const Extended a = ParseNumber(x);
    const Extended b = ParseNumber(y);
    switch (op) {
    case Op::Comma:
        AppendToList(x, y);
        st.push_back(std::move(x));
        return;
    case Op::Equal:
        // An assignment stores the text of y, not its parsed value, and leaves that text as the
        // result, so the digits stay as they were.
        if (TokenKind(x) == kindVariable) {
            Stores().SetVariable(x, y);
            st.push_back(std::move(y));
            return;
        }
        break;
    case Op::Index:
        st.push_back(IndexList(x, b));
        return;
    default:
        break;
    }
    // Operands that are not long texts can still need exact work, because the result may outgrow
    // the internal form or an operand was given with more digits than that form keeps. If
    // ExactBinary declines, the extended way below takes over.
    const bool exactStep = NeedsExactText(op, a, b) || IsGivenLongInteger(x, a) || IsGivenLongInteger(y, b);
    if (std::string exact; exactStep && ExactBinary(op, x, y, exact)) {
        st.push_back(std::move(exact));
        return;
    }
    // The flags tell ApplyNumeric which operands were read from internal form and so may already
    // carry a rounding.
    const NumericResult r = ApplyNumeric(
        op, a, b, (IsInternalFormText(x) ? kLeftRounded : 0) | (IsInternalFormText(y) ? kRightRounded : 0));
    switch (r.is) {
    case NumericResult::Is::Value:
        st.push_back(Internal(r.value));
        return;
    case NumericResult::Is::Right:
        // The right operand is passed on as text, without being parsed and formatted again.
        st.push_back(std::move(y));
        return;
    case NumericResult::Is::Truth:
        st.push_back(r.value != 0 ? "1" : "0");
        return;
    }
}

} // namespace

std::string Internal(Extended v) {
    return FormatNumber(false, v);
}

// One postfix token of the text evaluator, on an evaluation stack that may already hold values.
void TextStep(const std::string& t, int k, std::vector<std::string>& st) {
    // Variables go on the stack by name, not by value, because "=" needs the name of its left
    // operand.
    if (k == kindNumber || k == kindVariable || k == kindList) {
        st.push_back(t);
    } else if (IsPostfixOperator(t[0])) {
        const Extended v = ParseNumber(PopText(st));
        // FactorialNeedsText is asked before the cast to long. When ExactFactorialText declines,
        // as it does above 25205, the factorial is worked out as a number instead.
        if (std::string exact; t[0] == '!' && FactorialNeedsText(v) && ExactFactorialText(static_cast<long>(v), exact))
            st.push_back(std::move(exact));
        else
            st.push_back(Internal(PostfixOperator(t[0], v)));
    } else if (k == kindOperator && st.size() <= 1) {
        // With at most one value on the stack the operator can have no left operand, so it is
        // taken as a sign. Anything but Negate leaves the value as it was.
        std::string x = PopText(st);
        // A long integer is negated on its digits, as going through an extended value would round
        // it.
        if (LoneOperator(t) == Lone::Negate) x = IsLongIntegerText(x) ? NegateInteger(x) : Internal(-ParseNumber(x));
        st.push_back(std::move(x));
    } else if (k == kindOperator) {
        ApplyBinary(t, st);
    } else if (k == kindFunction) {
        std::string x = PopText(st);
        const int xk = TokenKind(x);
        if (xk == kindNumber || xk == kindList) st.push_back(ApplyFunction(t, x, xk == kindList));
    }
}

// Runs program tokens from..count on an evaluation stack that may already hold values.
void RunProgram(const TextStack& program, int from, std::vector<std::string>& st) {
    for (int i = from; i <= program.count(); ++i) {
        if ((i & 4095) == 0) CheckStop(); // very long programs can be stopped too
        TextStep(program[i], TokenKind(program[i]), st);
    }
}

} // namespace evaluation

namespace {

using namespace evaluation;

// One evaluation of a postfix program fed token by token.
class Evaluation final : public PostfixSink {
public:
    void Token(const std::string& t, int k) override {
        if ((++count_ & 4095) == 0) CheckStop(); // very long programs can be stopped too
        if (!onNumbers_) {
            TextStep(t, k, st_);
            return;
        }
        // Next means the numbers handled the token. Handover means they did not, so the same token
        // is repeated on texts. After HandoverAfter the token is already done, and repeating it
        // would apply it twice.
        switch (run_.Apply(Classify(t, k, nullptr), t)) {
        case Step::Next:
            return;
        case Step::Handover:
            HandOver();
            TextStep(t, k, st_);
            return;
        case Step::HandoverAfter:
            HandOver();
            return;
        }
    }

    // Gives the top of whichever stack is in use, or an empty text if nothing was left. The text
    // is moved out, so this is to be called once, at the end.
    std::string Result() {
        if (!onNumbers_) return st_.empty() ? std::string() : std::move(st_.back());
        return slots_.empty() ? std::string() : run_.Text(slots_.back());
    }

private:
    // One way: nothing sets onNumbers_ back to true, so the remaining tokens of this evaluation
    // run on texts.
    void HandOver() {
        st_ = run_.Texts();
        onNumbers_ = false;
    }

    // slots_ and results_ must stay declared ahead of run_, which is constructed from them;
    // members are initialised in order of declaration.
    std::vector<Slot> slots_;
    std::vector<std::string> results_;
    NumberRun run_{slots_, results_};
    std::vector<std::string> st_;
    bool onNumbers_ = true;
    unsigned count_ = 0;
};

} // namespace

// Kinds are worked out from the tokens here, whereas ToPostfix hands them over with each token.
// TextStack counts from 1.
std::string EvalPostfix(const TextStack& program) {
    Evaluation evaluation;
    for (int i = 1; i <= program.count(); ++i) evaluation.Token(program[i], TokenKind(program[i]));
    return evaluation.Result();
}

std::string EvalPostfixOnTexts(const TextStack& program) {
    std::vector<std::string> st;
    RunProgram(program, 1, st);
    return st.empty() ? std::string() : std::move(st.back());
}

std::string EvalToText(std::string text, bool substitute) {
    if (text.empty()) return "0";
    // Taken before any other work, so that nested evaluations are counted until this one returns
    // or throws.
    NestingGuard guard;
    StripComments(text);
    // Plain arithmetic is answered straight from the text, without tokens or a postfix program.
    if (std::string plain; EvalPlainArithmetic(text, plain)) return plain;
    TextStack infix = Tokenize(std::move(text));
    // ToPostfix below evaluates as it converts, so the variables need their values by now.
    if (substitute) AskMissingVariables(infix, std::string());
    // A typed list alone is its own value: handed on, not copied onto the stack, as long lists are.
    if (infix.count() == 1 && TokenKind(infix[1]) == kindList) return std::move(infix[1]);
    Evaluation evaluation;
    ToPostfix(infix, evaluation);
    return evaluation.Result();
}

std::string EvalToText(std::string text, bool substitute, bool ask) {
    ScopedValue<bool> asking(AskForMissingVariables(), ask);
    return EvalToText(std::move(text), substitute);
}

// Empty text gives 0, matching the "0" of EvalToText. Here the variables are asked for on the
// finished postfix program, before EvalPostfix runs it, and the resulting text is parsed back into
// a number.
Extended EvalToNumber(std::string text, bool substitute) {
    if (text.empty()) return 0;
    NestingGuard guard;
    StripComments(text);
    const TextStack infix = Tokenize(std::move(text));
    TextStack postfix = ToPostfix(infix);
    if (substitute) AskMissingVariables(postfix, std::string());
    return ParseNumber(EvalPostfix(postfix));
}

} // namespace drovane
