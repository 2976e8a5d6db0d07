#include "engine/calculus/limit.h"

#include <cmath>
#include <limits>

#include "engine/core/evaluator.h"
#include "engine/core/stop.h"

namespace drovane {
namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// 10^30 halved this often is below 10^-45: by then the search has left the side it was asked about.
constexpr int kMaxInfinityHalvings = 250;

Extended AtInfinity(const CompiledExpression& f, bool positive, bool& exists) {
    Extended t = positive ? 1e30L : -1e30L, v = 0;
    int halvings = 0;
    while (!TryEvalCompiledAtX(f, t, v)) {
        CheckStop();
        if (++halvings > kMaxInfinityHalvings) {
            exists = false;
            return kNaN;
        }
        t /= 2;
    }
    if (!(v <= 1e15L)) v = kInfinity;
    if (v < -1e15L) v = -kInfinity;
    exists = true;
    return v;
}

Extended OneSided(const CompiledExpression& f, Extended x, int sigma, bool& exists) {
    Extended fallback = 0, last = 0;
    bool produced = TryEvalCompiledAtX(f, x, fallback);
    bool walked = false;
    Extended power = 1;
    for (int k = 0; k < 10; ++k) power *= 10;
    for (int i = 10; i <= 29; ++i) {
        const Extended next = power * 10;
        Extended s1 = 0, s2 = 0;
        if (!TryEvalCompiledAtX(f, x + sigma * (1 / power), s1)) break;
        last = s1;
        walked = true;
        if (!TryEvalCompiledAtX(f, x + sigma * (1 / next), s2)) break;
        const float tolerance = static_cast<float>(std::pow(10.0L, static_cast<Extended>(5 - i)));
        if (std::fabs(s1 - s2) >= tolerance) break;
        power = next;
    }
    // A side on which nothing could be evaluated has no limit.
    exists = walked || produced;
    if (!exists) return kNaN;
    Extended v = walked ? last : fallback;
    if (v > 1e8L) v = kInfinity;
    if (!(v >= -1e8L)) v = -kInfinity;
    return v;
}

} // namespace

Extended Limit(const std::string& expression, LimitSide side, Extended x, bool& exists) {
    const CompiledExpression f = CompileExpression(expression, false, "");
    if (std::isinf(x)) return AtInfinity(f, x > 0, exists);
    if (side == LimitSide::Left) return OneSided(f, x, -1, exists);
    if (side == LimitSide::Right) return OneSided(f, x, 1, exists);
    bool leftExists = false, rightExists = false;
    const Extended L = OneSided(f, x, -1, leftExists);
    const Extended R = OneSided(f, x, 1, rightExists);
    exists = leftExists && rightExists && std::fabs(L - R) < 0.001L;
    if (!exists) return kNaN;
    return std::fabs(L - RoundHalfEven(L)) < std::fabs(R - RoundHalfEven(R)) ? L : R;
}

} // namespace drovane
