#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/number_text.h"
#include "engine/core/stack.h"

namespace drovane {

std::string EvalPostfix(const stack& program);
// The same result with every step on texts: the reference the shortcuts on numbers must agree with.
std::string EvalPostfixOnTexts(const stack& program);

std::string EvalToText(std::string text, bool substitute);
Extended EvalToNumber(std::string text, bool substitute);

// A postfix program compiled once and evaluated many times at different values of one variable.
// program() is the postfix stack of CompileExpression; the rest is private to the evaluator.
class CompiledExpression {
public:
    CompiledExpression();
    explicit CompiledExpression(stack program);
    ~CompiledExpression();
    CompiledExpression(CompiledExpression&&) noexcept;
    CompiledExpression& operator=(CompiledExpression&&) noexcept;
    CompiledExpression(const CompiledExpression&);
    CompiledExpression& operator=(const CompiledExpression&);

    const stack& program() const noexcept { return program_; }

    struct Cache; // the evaluator's own

private:
    friend struct CompiledAccess;
    stack program_;
    mutable std::unique_ptr<Cache> cache_;
};

CompiledExpression CompileExpression(std::string text, bool substitute, const std::string& excludedName);
Extended EvalCompiled(const CompiledExpression& program, const std::string& name, Extended x);
std::string EvalCompiledText(const CompiledExpression& program, const std::string& name, Extended x);
// EvalCompiled at name = from, from + 1, …, to in turn, each value handed to use; CheckStop between.
void EvalCompiledOverRange(const CompiledExpression& program, const std::string& name, int64_t from, int64_t to,
                           const std::function<void(Extended)>& use);
bool TryEvalCompiledAtX(const CompiledExpression& program, Extended x, Extended& value);

} // namespace drovane
