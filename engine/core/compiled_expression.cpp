// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled expressions and the block sampler of evaluator.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/block_arithmetic.h"
#include "engine/core/bounded_columns.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/exact_integer.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/number_read.h"
#include "engine/core/number_run.h"
#include "engine/core/operators.h"
#include "engine/core/prompting.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/core/tokenizer.h"

namespace drovane {

using namespace evaluation;
using block::BoundOperand;
using block::FastBinary;
using block::Operand;

struct CompiledExpression::Cache {
    std::string name;
    std::vector<FastOp> ops;
    std::vector<Slot> slots;
    std::vector<std::string> results;
    std::vector<Extended> values; // the stack of a run on numbers only
    bool numeric = false;         // no step can need texts
    bool built = false;
    bool busy = false;
};

struct CompiledAccess {
    // The cache for this name; nullptr when the expression is already being evaluated further up.
    static CompiledExpression::Cache* CacheFor(const CompiledExpression& c, const std::string& name) {
        if (!c.cache_) c.cache_ = std::make_unique<CompiledExpression::Cache>();
        CompiledExpression::Cache& cache = *c.cache_;
        if (cache.busy) return nullptr;
        if (!cache.built || cache.name != name) Build(c.program_, name, cache);
        return &cache;
    }

    static void Build(const TextStack& program, const std::string& name, CompiledExpression::Cache& cache) {
        cache.name = name;
        cache.built = true;
        cache.ops.clear();
        cache.ops.reserve(static_cast<std::size_t>(program.count()) + 1);
        cache.ops.push_back({Code::Ignore}); // position 0 is never used
        cache.numeric = true;
        // Which values carry the rounding, as the slots of a run would tell: known from the program alone.
        std::vector<bool> rounded;
        auto pop = [&rounded] {
            const bool r = rounded.empty() || rounded.back();
            if (!rounded.empty()) rounded.pop_back();
            return r;
        };
        for (int i = 1; i <= program.count(); ++i) {
            FastOp op = Classify(program[i], TokenKind(program[i]), &name);
            // A run on numbers only may start again by the slots: nothing it does may have effects.
            if (op.code == Code::Handover || (op.code == Code::Function && (!op.rule || !IsPureNumberRule(op.rule))))
                cache.numeric = false;
            switch (op.code) {
            case Code::Literal:
                rounded.push_back(op.roundedLiteral);
                break;
            case Code::X:
                rounded.push_back(true);
                break;
            case Code::Postfix:
            case Code::Function:
                pop();
                rounded.push_back(true);
                break;
            case Code::Binary:
                if (rounded.size() <= 1) {
                    // "-" makes a value, "," keeps it
                    if (!program[i].empty() && program[i][0] == '-') {
                        pop();
                        rounded.push_back(true);
                    }
                } else {
                    const bool right = pop(), left = pop();
                    op.rounded = static_cast<uint8_t>((left ? kLeftRounded : 0) | (right ? kRightRounded : 0));
                    const bool comparison = op.op >= Op::Equal && op.op <= Op::NotEqual;
                    rounded.push_back(op.op == Op::Colon ? right : !comparison);
                }
                break;
            default:
                break;
            }
            cache.ops.push_back(op);
        }
        cache.values.resize(cache.ops.size());
    }
};

namespace {

// The cache a run uses, held busy while the run lasts.
class PreparedCache {
public:
    PreparedCache(const CompiledExpression& compiled, const std::string& name)
        : shared_(CompiledAccess::CacheFor(compiled, name)) {
        // A private cache only for a run inside a run of the same program.
        if (!shared_) CompiledAccess::Build(compiled.program(), name, local_.emplace());
        cache_ = shared_ ? shared_ : &*local_;
        cache_->busy = true;
    }
    ~PreparedCache() { cache_->busy = false; }
    PreparedCache(const PreparedCache&) = delete;
    PreparedCache& operator=(const PreparedCache&) = delete;

    CompiledExpression::Cache& operator*() const { return *cache_; }

private:
    CompiledExpression::Cache* shared_;
    std::optional<CompiledExpression::Cache> local_;
    CompiledExpression::Cache* cache_;
};

// A run of a program on numbers only, for its value: the same steps as NumberRun::Apply on bare values.
// NaN, which no run makes (every NaN is an error), where a step makes an integer that only its digits
// hold: the run by slots then takes it from the start. kKeepDigits: every step keeps the full width of
// Extended and no sum is cut to the operands' rounding, for placing a root past the 15 digits.
template <bool kKeepDigits = false>
Extended RunNumeric(const TextStack& program, CompiledExpression::Cache& cache, const Extended& xValue) {
    auto round = [](Extended v) {
        if constexpr (kKeepDigits)
            return v;
        else
            return RoundToInternalForm(v);
    };
    constexpr Extended kByText = std::numeric_limits<Extended>::quiet_NaN();
    Extended* const base = cache.values.data(); // one place per token: no step pushes more than one value
    Extended* top = base;
    auto pop = [&] {
        if (top == base) Raise(kind::Overflow, msg::PopEmpty);
        return *--top;
    };
    const int n = program.count();
    for (int i = 1; i <= n; ++i) {
        const FastOp& op = cache.ops[static_cast<std::size_t>(i)];
        switch (op.code) {
        case Code::Literal:
            *top++ = op.value;
            break;
        case Code::X:
            *top++ = xValue;
            break;
        case Code::Postfix: {
            const Extended v = pop();
            if (op.first == '!' && FactorialNeedsText(v)) return kByText;
            *top++ = round(PostfixOperator(op.first, v));
            break;
        }
        case Code::Binary:
            if (top - base <= 1) {
                const Extended v = pop();
                *top++ = LoneOperator(program[i]) == Lone::Negate ? round(-v) : v;
            } else {
                const Extended y = pop();
                const Extended x = pop();
                if (NeedsExactText(op.op, x, y)) return kByText;
                const NumericResult r = ApplyNumeric(op.op, x, y, kKeepDigits ? 0u : op.rounded);
                *top++ = r.is == NumericResult::Is::Value ? round(r.value) : r.value;
            }
            break;
        case Code::Function: {
            const Extended v = pop();
            if (op.exactRule && RuleNeedsExactText(op.rule, v)) return kByText;
            *top++ = round(ApplyNumberRule(op.rule, program[i], v));
            break;
        }
        default:
            break;
        }
    }
    return top == base ? 0 : top[-1];
}

// One run at x, whose value as the program sees it is xValue. Returns the result text through `text`
// when wanted; returns the value otherwise.
Extended RunCompiled(const TextStack& program, CompiledExpression::Cache& cache, const std::string& name,
                     const Extended& x, const Extended& xValue, std::string* text) {
    if (!text && cache.numeric && std::isfinite(x)) {
        const Extended v = RunNumeric(program, cache, xValue);
        if (!std::isnan(v)) return v;
    }
    cache.slots.clear();
    cache.results.clear();
    const int n = program.count();
    NumberRun run{cache.slots, cache.results};
    run.x = x;
    run.xValue = xValue;
    // A text such as "Nan" is no number token: only the text evaluator treats it right.
    int handover = 1;
    if (std::isfinite(x)) {
        handover = 0;
        for (int i = 1; i <= n && handover == 0; ++i) {
            const Step step = run.Apply(cache.ops[static_cast<std::size_t>(i)], program[i]);
            if (step == Step::Handover)
                handover = i;
            else if (step == Step::HandoverAfter && i < n)
                handover = i + 1;
        }
    }
    if (handover == 0) {
        if (cache.slots.empty()) {
            if (text) *text = std::string();
            return 0;
        }
        const Slot& top = cache.slots.back();
        if (text) {
            *text = run.Text(top);
            return 0; // the text is the result; it need not be a readable number
        }
        return run.Value(top);
    }
    std::vector<std::string> st = run.Texts();
    // The rest of the program, with the variable replaced as the text semantics say.
    TextStack rest;
    for (int i = handover; i <= n; ++i) rest.Push(program[i] == name ? run.XText() : program[i]);
    RunProgram(rest, 1, st);
    std::string result = st.empty() ? std::string() : std::move(st.back());
    if (text) {
        *text = std::move(result);
        return 0;
    }
    return ParseNumber(result);
}

Extended EvalPerPoint(const CompiledExpression& compiled, const Extended& x, std::string* text) {
    std::string result = compiled.perPoint()(x);
    if (!text) return ParseNumber(result);
    *text = std::move(result);
    return 0;
}

Extended EvalCompiledImpl(const CompiledExpression& compiled, const std::string& name, Extended x, std::string* text) {
    NestingGuard guard;
    if (compiled.perPoint()) return EvalPerPoint(compiled, x, text);
    PreparedCache cache(compiled, name);
    const Extended xValue = std::isfinite(x) ? RoundToInternalForm(x) : 0;
    return RunCompiled(compiled.program(), *cache, name, x, xValue, text);
}

} // namespace

CompiledExpression::CompiledExpression() = default;
CompiledExpression::CompiledExpression(TextStack program) : program_(std::move(program)) {}
CompiledExpression::CompiledExpression(PointEvaluator perPoint) : perPoint_(std::move(perPoint)) {}
CompiledExpression::~CompiledExpression() = default;
CompiledExpression::CompiledExpression(CompiledExpression&&) noexcept = default;
CompiledExpression& CompiledExpression::operator=(CompiledExpression&&) noexcept = default;
CompiledExpression::CompiledExpression(const CompiledExpression& other)
    : program_(other.program_), perPoint_(other.perPoint_) {}
CompiledExpression& CompiledExpression::operator=(const CompiledExpression& other) {
    if (this != &other) {
        program_ = other.program_;
        perPoint_ = other.perPoint_;
        cache_.reset();
    }
    return *this;
}

CompiledExpression CompileExpression(std::string text, bool substitute, const std::string& excludedName) {
    NestingGuard guard;
    if (!excludedName.empty() && FormsUseName(text, excludedName)) {
        // Stored variables are asked for at the first value only: a question cancelled once is not asked
        // again at every point of a sweep.
        auto asked = std::make_shared<bool>(!substitute);
        return CompiledExpression([text, substitute, excludedName, asked](const Extended& x) {
            std::string bracketed = "(";
            bracketed += FormatNumber(false, x);
            bracketed += ')';
            const std::string point = ReplaceWholeName(text, excludedName, bracketed);
            ScopedValue<bool> ask(AskForMissingVariables(), AskForMissingVariables() && !*asked);
            *asked = true;
            return EvalToText(point, substitute);
        });
    }
    TextStack infix = Tokenize(std::move(text));
    if (substitute) AskMissingVariables(infix, excludedName);
    return CompiledExpression(ToPostfix(infix));
}

Extended EvalCompiled(const CompiledExpression& program, const std::string& name, Extended x) {
    return EvalCompiledImpl(program, name, x, nullptr);
}

std::string EvalCompiledText(const CompiledExpression& program, const std::string& name, Extended x) {
    std::string text;
    EvalCompiledImpl(program, name, x, &text);
    return text;
}

namespace {
const std::string& NameX() {
    static const std::string x = "x";
    return x;
}
} // namespace

bool TryEvalCompiledAtX(const CompiledExpression& program, Extended x, Extended& value) {
    try {
        value = EvalCompiled(program, NameX(), x);
        return true;
    } catch (const EngineError& e) {
        // These end the caller's loop, not one sample.
        if (EndsEvaluation(e)) throw;
        return false;
    }
}

bool TryEvalCompiledAtXKeepingDigits(const CompiledExpression& program, Extended x, Extended& value) {
    if (program.perPoint() || !std::isfinite(x)) return false;
    try {
        NestingGuard guard;
        PreparedCache cache(program, NameX());
        if (!(*cache).numeric) return false;
        value = RunNumeric<true>(program.program(), *cache, x);
        return std::isfinite(value);
    } catch (const EngineError& e) {
        if (EndsEvaluation(e)) throw;
        return false;
    }
}

struct CompiledSampler::Run {
    Run(const CompiledExpression& p, const std::string& n) : program(p), name(n), cache(p, n) {
        if (p.perPoint()) return; // one value at a time, through its text
        const CompiledExpression::Cache& c = *cache;
        if (!c.numeric) return;
        // The deepest the stack grows: every literal and x pushes one value, every operator keeps or
        // lowers the depth.
        int values = 0;
        for (const FastOp& op : c.ops) {
            if (op.code == Code::Literal || op.code == Code::X) ++values;
            if (op.code == Code::Function && !IsPureNumberRule(op.rule)) return;
        }
        // At most a few thousand values in the columns: long programs keep short blocks.
        block = std::clamp(4096 / static_cast<int>(c.ops.size()), 1, 256);
        if (block > 1) columns.resize(static_cast<std::size_t>(values + 1) * static_cast<std::size_t>(block));
    }
    NestingGuard guard;
    const CompiledExpression& program;
    const std::string name;
    PreparedCache cache;
    int block = 1;
    // The stack of a block run, one column of `block` values per depth, and the block's x values last.
    std::vector<Extended> columns;
    std::vector<Operand> operands;
    // The same for BoundAtEach: a value and a bound for each depth and sample of a chunk, x's last.
    std::vector<double> boundColumns;
    std::vector<Extended> boundX;
    block::BoundScratch boundScratch;
};

namespace {

// RunNumeric at count values of x at once (count <= block), each step of the program over every sample
// before the next step: the long chains of dependent operations of the samples are independent of each
// other, so the processor overlaps them. Returns the first sample that fails, count when none does; the
// samples from there on are left alone. xColumn holds the values of x as the program sees them. Each step
// computes over the block first and rounds its results in one pass after.
// textAt: the sample at which a step makes an integer that only its digits hold, when that ended the run.
int RunNumericColumns(const TextStack& program, const CompiledExpression::Cache& cache, const Extended* xColumn,
                      int count, Extended* values, Extended* columns, int block, std::vector<Operand>& operands,
                      bool& byText) {
    auto column = [&](std::size_t depth) { return columns + static_cast<std::ptrdiff_t>(depth) * block; };
    int limit = count;
    int textSample = -1;
    byText = false;
    // Such a step ends the run at that sample as a failure would; the caller takes the sample by text.
    auto needsText = [&](std::size_t j) {
        limit = static_cast<int>(j);
        textSample = limit;
    };
    // step(j) for every sample before the limit; a sample whose step fails becomes the limit.
    auto each = [&limit](auto step) {
        for (int j = 0; j < limit; ++j) {
            try {
                step(static_cast<std::size_t>(j));
            } catch (const EngineError& e) {
                if (EndsEvaluation(e)) throw;
                limit = j;
            }
        }
    };
    operands.clear();
    const int n = program.count();
    for (int i = 1; i <= n && limit > 0; ++i) {
        const FastOp& op = cache.ops[static_cast<std::size_t>(i)];
        // A pop from the empty stack fails at the same step of every sample, so at the first.
        const bool pops = op.code == Code::Postfix || op.code == Code::Binary || op.code == Code::Function;
        if (pops && operands.empty()) return 0;
        const std::size_t depth = operands.size();
        switch (op.code) {
        case Code::Literal:
            operands.push_back({&op.value, 0});
            break;
        case Code::X:
            operands.push_back({xColumn, ~std::size_t{0}});
            break;
        case Code::Postfix: {
            const Operand v = operands.back();
            Extended* const out = column(depth - 1);
            each([&](std::size_t j) {
                if (op.first == '!' && FactorialNeedsText(v.At(j)))
                    needsText(j);
                else
                    out[j] = PostfixOperator(op.first, v.At(j));
            });
            RoundToInternalForm(out, static_cast<std::size_t>(limit));
            operands.back() = {out, ~std::size_t{0}};
            break;
        }
        case Code::Binary:
            if (depth == 1) {
                // Any other lone operator is a syntax error, at the same step of every sample.
                const std::optional<Lone> lone = FindLoneOperator(program[i]);
                if (!lone) return 0;
                if (*lone == Lone::Negate) {
                    const Operand v = operands.back();
                    Extended* const out = column(0);
                    for (int j = 0; j < limit; ++j) out[j] = -v.At(static_cast<std::size_t>(j));
                    RoundToInternalForm(out, static_cast<std::size_t>(limit));
                    operands.back() = {out, ~std::size_t{0}};
                }
            } else {
                const Operand y = operands.back();
                operands.pop_back();
                const Operand x = operands.back();
                Extended* const out = column(depth - 2);
                bool computed = true; // the kind of result is the operator's: all or none are rounded
                // One sample as every step takes it; false where the step ends there.
                auto careful = [&](std::size_t j) {
                    try {
                        if (NeedsExactText(op.op, x.At(j), y.At(j))) {
                            needsText(j);
                            return false;
                        }
                        const NumericResult r = ApplyNumeric(op.op, x.At(j), y.At(j), op.rounded);
                        out[j] = r.value;
                        computed &= r.is == NumericResult::Is::Value;
                        return true;
                    } catch (const EngineError& e) {
                        if (EndsEvaluation(e)) throw;
                        limit = static_cast<int>(j);
                        return false;
                    }
                };
                if (!FastBinary(op.op, x, y, out, limit, careful))
                    for (int j = 0; j < limit && careful(static_cast<std::size_t>(j)); ++j) {
                    }
                if (computed) RoundToInternalForm(out, static_cast<std::size_t>(limit));
                operands.back() = {out, ~std::size_t{0}};
            }
            break;
        case Code::Function: {
            const Operand v = operands.back();
            Extended* const out = column(depth - 1);
            each([&](std::size_t j) {
                if (op.exactRule && RuleNeedsExactText(op.rule, v.At(j)))
                    needsText(j);
                else
                    out[j] = ApplyNumberRule(op.rule, program[i], v.At(j));
            });
            RoundToInternalForm(out, static_cast<std::size_t>(limit));
            operands.back() = {out, ~std::size_t{0}};
            break;
        }
        default:
            break;
        }
    }
    // Copied as bytes: an x87 load and store for each value would cost more than the rest of the copy.
    if (!operands.empty() && operands.back().mask != 0)
        std::memcpy(values, operands.back().data, static_cast<std::size_t>(limit) * sizeof(Extended));
    else
        std::fill(values, values + limit, operands.empty() ? Extended{0} : operands.back().At(0));
    byText = textSample == limit;
    return limit;
}

// Infinite or NaN, told by the exponent bits without an x87 compare and branch.
inline bool BeyondRange(const Extended& x) {
    uint16_t signAndExponent;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
    return (signAndExponent & 0x7FFF) == 0x7FFF;
}

} // namespace

CompiledSampler::CompiledSampler(const CompiledExpression& program, const std::string& name)
    : run_(std::make_unique<Run>(program, name)) {}
CompiledSampler::~CompiledSampler() = default;

Extended CompiledSampler::At(const Extended& x) {
    if (run_->program.perPoint()) return EvalPerPoint(run_->program, x, nullptr);
    CompiledExpression::Cache& cache = *run_->cache;
    if (cache.numeric && std::isfinite(x)) {
        const Extended v = RunNumeric(run_->program.program(), cache, RoundToInternalForm(x));
        if (!std::isnan(v)) return v;
    }
    const Extended xValue = std::isfinite(x) ? RoundToInternalForm(x) : 0;
    return RunCompiled(run_->program.program(), cache, run_->name, x, xValue, nullptr);
}

bool CompiledSampler::TryAt(const Extended& x, Extended& value) {
    try {
        value = At(x);
        return true;
    } catch (const EngineError& e) {
        if (EndsEvaluation(e)) throw;
        return false;
    }
}

int CompiledSampler::Ahead() const {
    return run_->block;
}

int CompiledSampler::TryAtEach(const Extended* xs, int count, Extended* values) {
    Run& run = *run_;
    const int block = run.block;
    Extended* const xColumn = block > 1 ? &run.columns[run.columns.size() - static_cast<std::size_t>(block)] : nullptr;
    for (int done = 0; done < count;) {
        const int size = std::min(block, count - done);
        const Extended* const x = xs + done;
        // A value beyond the range goes by text, one sample at a time.
        bool finite = block > 1;
        for (int j = 0; j < size; ++j) finite &= !BeyondRange(x[j]);
        int ok = 0;
        if (finite) {
            std::memcpy(xColumn, x, static_cast<std::size_t>(size) * sizeof(Extended));
            RoundToInternalForm(xColumn, static_cast<std::size_t>(size));
            bool byText = false;
            ok = RunNumericColumns(run.program.program(), *run.cache, xColumn, size, values + done, run.columns.data(),
                                   block, run.operands, byText);
            if (byText && TryAt(x[ok], values[done + ok])) {
                done += ok + 1;
                continue;
            }
        } else {
            while (ok < size && TryAt(x[ok], values[done + ok])) ++ok;
        }
        done += ok;
        if (ok < size) return done;
    }
    return count;
}

bool CompiledSampler::BoundAtEach(const Extended* xs, int count, double* values, double* bounds) {
    Run& run = *run_;
    if (run.program.perPoint() || !(*run.cache).numeric) return false;
    const CompiledExpression::Cache& cache = *run.cache;
    constexpr int kChunk = 256;
    // The deepest the stack grows: every literal and x pushes one value.
    const auto depths = static_cast<int>(std::count_if(cache.ops.begin(), cache.ops.end(), [](const FastOp& op) {
        return op.code == Code::Literal || op.code == Code::X;
    }));
    if (run.boundColumns.empty()) {
        run.boundColumns.resize(static_cast<std::size_t>(2 * depths + 2) * kChunk); // zeros: a pair's unused half
        run.boundX.resize(kChunk);
    }
    for (int done = 0; done < count; done += kChunk) {
        const int size = std::min(kChunk, count - done);
        std::memcpy(run.boundX.data(), xs + done, static_cast<std::size_t>(size) * sizeof(Extended));
        RoundToInternalForm(run.boundX.data(), static_cast<std::size_t>(size));
        if (!block::RunBoundColumns(run.program.program(), cache.ops, run.boundX.data(), size, run.boundColumns.data(),
                                    depths, kChunk, run.boundScratch, values + done, bounds + done))
            return false; // every chunk runs the same steps: only the first can end here
        // x beyond the range goes by text, as in TryAtEach
        for (int j = 0; j < size; ++j)
            if (BeyondRange(xs[done + j])) bounds[done + j] = block::kUnknownBound;
    }
    return true;
}

} // namespace drovane
