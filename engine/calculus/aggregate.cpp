// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/aggregate.h"

#include <cctype>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/calculus/equation.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"

namespace drovane {
namespace {

// The body of a range shape and its "[name,from,to]" read out.
struct Range {
    std::string body;
    std::string name;
    int64_t from = 0;
    int64_t to = -1;
};

// Any failure here is replaced by the form's own message, so the raised text does not matter.
[[noreturn]] void BadGroup() {
    Raise(kind::MathError, msg::SumFailed);
}

std::string TrimText(const std::string& t) {
    const std::size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

bool IsPlainName(const std::string& t) {
    if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) return false;
    for (char c : t)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

Range SplitRange(const std::string& group) {
    // The last "[" opens the bracket, so the body itself may index ("b[2]").
    std::size_t open = group.rfind('[');
    std::size_t size = group.size();
    if (open == std::string::npos || size < open + 3) BadGroup();
    Range r;
    if (open >= 2) r.body = group.substr(1, open - 2);
    const std::string bracket = group.substr(open + 1, size - 2 - (open + 1));
    // The bounds read the stored variables ("[x,1,n]"); the name before them stays a name.
    const std::size_t comma = bracket.find(',');
    const std::string name = comma == std::string::npos ? std::string() : TrimText(bracket.substr(0, comma));
    if (IsPlainName(name)) {
        const TextStack bounds = SplitList(EvalToText(bracket.substr(comma + 1), true), ',');
        if (bounds.count() < 2) BadGroup();
        r.name = name;
        r.name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(r.name[0])));
        r.from = RoundToInt64(ParseNumber(bounds[1]));
        r.to = RoundToInt64(ParseNumber(bounds[2]));
        return r;
    }
    TextStack items = SplitList(EvalToText(bracket, false), ',');
    if (items.count() < 3) BadGroup();
    r.name = items[1];
    r.from = RoundToInt64(ParseNumber(items[2]));
    r.to = RoundToInt64(ParseNumber(items[3]));
    return r;
}

// Calls use(value) for k = from … to. A plain body is compiled once; one holding a form is re-read per k.
template <typename Use> void ForEachValue(const Range& r, Use use) {
    if (r.from > r.to) return;
    if (IsPlainExpression(r.body)) {
        // The body reads the stored variables but its own (Sum(pi*x,[x,1,3]), Sum(k*x,[x,1,3])).
        const CompiledExpression program = CompileExpression(r.body, true, r.name);
        CompiledSampler sampler(program, r.name);
        const int ahead = sampler.Ahead();
        if (ahead <= 1) {
            for (int64_t k = r.from;; ++k) {
                CheckStop();
                use(sampler.At(static_cast<Extended>(k)));
                if (k == r.to) break;
            }
            return;
        }
        // Arithmetic alone: a block of terms at a time, whose independent chains overlap in the
        // processor. The terms are used in order; the first that fails is evaluated again alone for
        // its own error.
        std::vector<Extended> xs(static_cast<std::size_t>(ahead)), values(xs.size());
        for (int64_t k = r.from;;) {
            CheckStop();
            const uint64_t after = static_cast<uint64_t>(r.to) - static_cast<uint64_t>(k); // terms after k
            const int count = static_cast<int>(std::min<uint64_t>(after, static_cast<uint64_t>(ahead - 1)) + 1);
            for (int j = 0; j < count; ++j) xs[static_cast<std::size_t>(j)] = static_cast<Extended>(k + j);
            int done = sampler.TryAtEach(xs.data(), count, values.data());
            for (int j = 0; j < done; ++j) use(values[static_cast<std::size_t>(j)]);
            if (done < count) use(sampler.At(xs[static_cast<std::size_t>(done++)]));
            if (done == count && k + (count - 1) == r.to) break;
            k += done;
        }
    } else {
        for (int64_t k = r.from;; ++k) {
            CheckStop();
            use(SubstituteAndEvaluate(r.body, r.name, static_cast<Extended>(k)));
            if (k == r.to) break;
        }
    }
}

bool HasRange(const std::string& group) {
    return group.find('[') != std::string::npos;
}

// Runs the form and puts its own message in place of whatever went wrong inside.
template <typename Body> std::string ReplacingErrors(std::string_view message, Body body) {
    try {
        return body();
    } catch (const EngineError& e) {
        if (EndsEvaluation(e)) throw;
    } catch (const std::bad_alloc&) {
        throw; // reported as such where the evaluation started
    } catch (const std::exception&) {
    }
    Raise(kind::MathError, message);
}

} // namespace

Extended SubstituteAndEvaluate(const std::string& body, const std::string& name, Extended value) {
    if (body.empty()) return 0;
    std::string bracketed = "(";
    bracketed += FormatNumber(false, value);
    bracketed += ')';
    return EvalToNumber(ReplaceWholeName(body, name, bracketed), true);
}

std::string ExpandSum(std::string group) {
    return ReplacingErrors(msg::SumFailed, [&] {
        Extended sum = 0;
        auto add = [&sum](Extended v) {
            sum += v;
            if (!std::isfinite(sum)) BadGroup();
        };
        if (HasRange(group)) {
            ForEachValue(SplitRange(group), add);
        } else {
            ListItems::ForEach(EvalToText(std::move(group), true), ',',
                               [&add](std::string_view item) { add(ParseNumber(item)); });
        }
        return FormatNumber(false, sum);
    });
}

std::string ExpandArray(std::string group) {
    return ReplacingErrors(msg::ArrayFailed, [&] {
        std::string list;
        if (HasRange(group)) {
            const Range range = SplitRange(group);
            if (static_cast<Extended>(range.to) - static_cast<Extended>(range.from) >= kListItemLimit) BadGroup();
            ForEachValue(range, [&list](Extended v) {
                list += FormatNumber(false, v);
                list += ',';
            });
        } else {
            const std::string items = EvalToText(std::move(group), true);
            list.reserve(items.size() + 1);
            ListItems::ForEach(items, ',', [&list](std::string_view item) {
                list += item;
                list += ',';
            });
        }
        return list;
    });
}

std::string ExpandLoop(std::string group) {
    std::size_t open = group.find('[');
    if (open == std::string::npos || group.size() < open + 3) Raise(kind::MathError, msg::LoopFailed);
    Extended count = RoundHalfEven(EvalToNumber(group.substr(open + 1, group.size() - 2 - (open + 1)), true));
    if (count > INT32_MAX) Raise(kind::MathError, msg::LoopFailed);
    int64_t repeats = count < 1 ? 0 : static_cast<int64_t>(count);
    // The body keeps its "(" without the ")"; the entry point closes it.
    std::string body = group.substr(0, open - 1);
    std::string result;
    for (int64_t i = 1; i <= repeats; ++i) {
        CheckStop();
        result = EvalToText(body, true);
        Memory().Set(std::string(kLoopResultName), result);
    }
    return result;
}

namespace {
// The tokenizer writes these forms as tokens; they are registered with it before main() runs.
[[maybe_unused]] const bool kRegistered = [] {
    RegisterAggregateExpanders({.equation = [](std::string argument) { return ExpandEquation(argument, 12); },
                                .sum = ExpandSum,
                                .array = ExpandArray,
                                .loop = ExpandLoop});
    return true;
}();
} // namespace

} // namespace drovane
