#include "engine/calculus/integral.h"

#include <cmath>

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
    auto sample = [&sampler](Extended x) {
        Extended value = 0;
        if (!sampler.TryAt(x, value))
            Raise(kind::MathError, std::string(msg::IntegralDiscontinuousAt) + FormatNumber(true, x));
        return value;
    };
    Extended current = sample(a), previous = 0, sum = 0;
    for (int i = 1; i <= n; ++i) {
        CheckStop();
        // Compares the two samples before the new one, so the last pair is never tested.
        if (i > 1 && std::fabs(previous - current) > 1000) Raise(kind::MathError, msg::IntegralDiscontinuous);
        previous = current;
        current = sample(a + (b - a) * i / n);
        sum += (previous + current) / 2;
    }
    // The arithmetic traps overflow: a sum beyond the extended range is no value.
    const Extended result = (b - a) * sum / n;
    if (!std::isfinite(result)) Raise(kind::Overflow, msg::FloatOverflow);
    return result;
}

} // namespace drovane
