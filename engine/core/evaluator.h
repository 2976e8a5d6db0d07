// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/number_text.h"
#include "engine/core/text_stack.h"

namespace drovane {

std::string EvalPostfix(const TextStack& program);
// The same result with every step on texts: the reference the shortcuts on numbers must agree with.
std::string EvalPostfixOnTexts(const TextStack& program);

std::string EvalToText(std::string text, bool substitute);
// The same with the caller's own choice whether names without a value are asked for, in place of the
// setting AskForMissingVariables(). The choice holds for the whole call: the bodies of user functions,
// aggregates and tools evaluated on the way read the setting, which is therefore set for the call and
// put back on every way out.
std::string EvalToText(std::string text, bool substitute, bool ask);
Extended EvalToNumber(std::string text, bool substitute);

// A postfix program compiled once and evaluated many times at different values of one variable.
// program() is the postfix stack of CompileExpression; the rest is private to the evaluator.
class CompiledExpression {
public:
    CompiledExpression();
    explicit CompiledExpression(TextStack program);
    ~CompiledExpression();
    CompiledExpression(CompiledExpression&&) noexcept;
    CompiledExpression& operator=(CompiledExpression&&) noexcept;
    CompiledExpression(const CompiledExpression&);
    CompiledExpression& operator=(const CompiledExpression&);

    // An expression worked out afresh from its text at every value, for one whose aggregate forms use
    // the variable: compiled once, the forms would be worked out once, with the variable unset.
    using PointEvaluator = std::function<std::string(const Extended& x)>;
    explicit CompiledExpression(PointEvaluator perPoint);
    const PointEvaluator& perPoint() const noexcept { return perPoint_; }

    const TextStack& program() const noexcept { return program_; }

    struct Cache; // the evaluator's own

private:
    friend struct CompiledAccess;
    TextStack program_;
    PointEvaluator perPoint_;
    mutable std::unique_ptr<Cache> cache_;
};

CompiledExpression CompileExpression(std::string text, bool substitute, const std::string& excludedName);
Extended EvalCompiled(const CompiledExpression& program, const std::string& name, Extended x);
std::string EvalCompiledText(const CompiledExpression& program, const std::string& name, Extended x);
bool TryEvalCompiledAtX(const CompiledExpression& program, Extended x, Extended& value);
// The same with no step rounded to the internal form (x neither), where the program is on numbers only:
// false elsewhere and where it fails. Near a root the rounded values are 0 or noise over a band of x;
// these tell its centre.
bool TryEvalCompiledAtXKeepingDigits(const CompiledExpression& program, Extended x, Extended& value);

// Many evaluations of one compiled expression at values of one variable, for loops over a grid or a
// range: the set-up EvalCompiled does on every call (the program's classification and cache, the
// nesting count) is done once for the sampler's life, and each sample is one run of the program.
class CompiledSampler {
public:
    CompiledSampler(const CompiledExpression& program, const std::string& name);
    ~CompiledSampler();
    CompiledSampler(const CompiledSampler&) = delete;
    CompiledSampler& operator=(const CompiledSampler&) = delete;

    // EvalCompiled(program, name, x): the same value and the same errors.
    Extended At(const Extended& x);
    // TryEvalCompiledAtX: false where the expression fails; a stop request still ends the loop.
    bool TryAt(const Extended& x, Extended& value);
    // TryAt at xs[0], xs[1], ... in turn up to the first that fails: its index, count when none does;
    // values[i] holds each sample before it. Samples beyond a failure may be computed as well.
    int TryAtEach(const Extended* xs, int count, Extended* values);
    // How many samples a loop may compute ahead of need: 1 where a sample can have effects (a random
    // draw, anything on texts), so that the loop's own tests between samples keep their place; a block
    // where the program is arithmetic alone, which TryAtEach then runs step by step over the whole block
    // so that independent samples overlap in the processor.
    int Ahead() const;
    // TryAt at xs[0 … count) without its roundings, for a loop that only needs most values to within a
    // little: values[i] approximates the value TryAt gives and |that value − values[i]| <= bounds[i];
    // bounds[i] is not finite (or not a number) where no bound is known, where the sample may fail, go by
    // text, cancel or come near the edge of the range, so that only TryAt tells. False, with nothing
    // written, where the program has a step the bounds do not follow (a function, a comparison, a text).
    bool BoundAtEach(const Extended* xs, int count, double* values, double* bounds);

    struct Run; // the evaluator's own

private:
    std::unique_ptr<Run> run_;
};

} // namespace drovane
