// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/integral.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/calculus/tool_expression.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"

namespace drovane {

Extended Integrate(const std::string& expression, int n, Extended a, Extended b) {
    // With no step the sum would be 0 divided by 0.
    if (n < 1) Raise(kind::InOutError, msg::IntegralNoSteps);
    const CompiledExpression f = CompileToolExpression(expression);
    CompiledSampler sampler(f, "x");
    auto discontinuousAt = [](Extended x) {
        Raise(kind::MathError, std::string(msg::IntegralDiscontinuousAt) + FormatNumber(true, x));
    };
    Extended current = 0, previous = 0, sum = 0;
    if (!sampler.TryAt(a, current)) discontinuousAt(a);
    // The samples a block at a time where they may be computed ahead of the jump test; the tests and the
    // errors keep the order of one sample after another.
    const int block = sampler.Ahead();
    std::vector<Extended> xs(static_cast<std::size_t>(block)), values(static_cast<std::size_t>(block));
    for (int64_t first = 1; first <= n; first += block) {
        CheckStop();
        const int count = static_cast<int>(std::min<int64_t>(block, n - first + 1));
        for (int j = 0; j < count; ++j) xs[j] = a + (b - a) * (first + j) / n;
        const int computed = sampler.TryAtEach(xs.data(), count, values.data());
        for (int j = 0; j < count; ++j) {
            // Compares the two samples before the new one, so the last pair is never tested.
            if (first + j > 1 && std::fabs(previous - current) > 1000)
                Raise(kind::MathError, msg::IntegralDiscontinuous);
            if (j == computed) discontinuousAt(xs[j]);
            previous = current;
            current = values[j];
            sum += (previous + current) / 2;
        }
    }
    // The arithmetic traps overflow: a sum beyond the extended range is no value.
    const Extended result = (b - a) * sum / n;
    if (!std::isfinite(result)) Raise(kind::Overflow, msg::FloatOverflow);
    return result;
}

} // namespace drovane
