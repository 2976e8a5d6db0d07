// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "engine/core/text_stack.h"

namespace drovane {

int OperatorPriority(std::string_view token);
// 1-based positions; 0 when the text ends before the bracket closes.
int FindClosingBracket(std::string_view text, int position);
TextStack Tokenize(std::string text);

// Receives a postfix program one token at a time, with its TokenKind. Every token is one of the infix's
// own strings or a static one, so it stays valid while the infix lives.
class PostfixSink {
public:
    virtual void Token(const std::string& token, int kind) = 0;

protected:
    ~PostfixSink() = default;
};

// Hands the postfix form of infix to sink in order; returns the position of the root operator.
int ToPostfix(const TextStack& infix, PostfixSink& sink);
TextStack ToPostfix(const TextStack& infix, int* rootPosition = nullptr);
bool IsPlainExpression(std::string_view text);
// Whether an aggregate form in the text uses the name as a free variable: Sum and Array not over the name
// itself, Eqn when the name is not its own x, Loop whenever it holds the name.
bool FormsUseName(std::string_view text, const std::string& name);

// The aggregate forms (Eqn, Sum, Array, Loop) are written as one token while tokenising, by the room that
// computes them: it registers its expanders here. Each takes the argument text from "(" to its closing
// ")" inclusive and gives the token. The text is theirs: a long list in it is not copied again.
struct AggregateExpanders {
    std::string (*equation)(std::string argument) = nullptr;
    std::string (*sum)(std::string argument) = nullptr;
    std::string (*array)(std::string argument) = nullptr;
    std::string (*loop)(std::string argument) = nullptr;
};
void RegisterAggregateExpanders(const AggregateExpanders& expanders);
const AggregateExpanders& RegisteredAggregateExpanders();

} // namespace drovane
