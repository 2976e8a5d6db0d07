// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/integral.h"

#include <algorithm>
#include <array>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/calculus/tool_expression.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_write.h"
#include "engine/core/stop.h"

namespace drovane {
namespace {

constexpr Extended kMachineEpsilon = std::numeric_limits<Extended>::epsilon();
constexpr Extended kHuge = std::numeric_limits<Extended>::max();
constexpr Extended kTiny = std::numeric_limits<Extended>::min();
// The engine carries 15 significant digits; the estimate must vouch for them. Against ∫|f| a little more
// is allowed, so that a result of 0 (∫ Sin over a period) ends as well.
constexpr Extended kRelativeTolerance = 1e-15L;
constexpr Extended kAbsoluteTolerance = 1e-16L;
// Halvings beyond the first subdivision: an endpoint singularity takes some tens, each jump some sixty.
constexpr int kExtraPieces = 2000;
// The epsilon table's length in QUADPACK.
constexpr int kEpsilonTableLimit = 50;

// Raised out of a sample that fails where its neighbours fail too.
struct Undefined {
    Extended x;
};

class Integrand {
public:
    explicit Integrand(const CompiledExpression& f) : sampler_(f, "x") {}

    // Value at x; a single point of failure inside a defined stretch (a removable gap) takes the mean of
    // its two neighbours, which a node weight makes negligible.
    Extended At(Extended x, Extended width) {
        Extended v = 0;
        if (sampler_.TryAt(x, v) && std::isfinite(v)) return v;
        return Repaired(x, width);
    }

    bool Raw(Extended x, Extended& value) { return sampler_.TryAt(x, value) && std::isfinite(value); }

    // The 21 Kronrod nodes of [centre − half, centre + half]: values[0] at the centre, values[2j−1] and
    // values[2j] at centre ∓ half·x_j.
    void Nodes(Extended centre, Extended half, Extended* values) {
        const auto& abscissa = Rule::abscissa();
        std::array<Extended, 21> xs{};
        xs[0] = centre;
        for (int j = 1; j <= 10; ++j) {
            xs[2 * j - 1] = centre - half * abscissa[j];
            xs[2 * j] = centre + half * abscissa[j];
        }
        for (int at = 0; at < 21;) {
            const int ok = sampler_.TryAtEach(&xs[at], 21 - at, &values[at]);
            for (int i = at; i < at + ok; ++i)
                if (!std::isfinite(values[i])) values[i] = Repaired(xs[i], half);
            at += ok;
            if (at < 21) {
                values[at] = Repaired(xs[at], half);
                ++at;
            }
        }
        for (int i = 0; i < 21; ++i) {
            if (std::fabs(values[i]) > peakValue_) {
                peakValue_ = std::fabs(values[i]);
                peakX_ = xs[i];
            }
        }
    }

    // The node of largest |f| so far: the nearest approach to a pole, if there is one.
    Extended peakX() const { return peakX_; }

    using Rule = boost::math::quadrature::gauss_kronrod<Extended, 21>;

private:
    Extended Repaired(Extended x, Extended width) {
        const Extended delta = std::max(std::fabs(width) * 1e-8L, std::fabs(x) * 1e-15L);
        Extended left = 0, right = 0;
        const bool okLeft = sampler_.TryAt(x - delta, left) && std::isfinite(left);
        const bool okRight = sampler_.TryAt(x + delta, right) && std::isfinite(right);
        if (!okLeft || !okRight) throw Undefined{x};
        return (left + right) / 2;
    }

    CompiledSampler sampler_;
    Extended peakX_ = 0, peakValue_ = -1;
};

struct RuleResult {
    Extended value = 0, error = 0, absolute = 0; // ∫f, its error estimate, ∫|f|
};

// QUADPACK's qk21 in extended precision.
RuleResult Kronrod21(Integrand& f, Extended a, Extended b) {
    const auto& wk = Integrand::Rule::weights();
    const auto& wg = boost::math::quadrature::gauss<Extended, 10>::weights();
    const Extended centre = (a + b) / 2, half = (b - a) / 2, absHalf = std::fabs(half);
    std::array<Extended, 21> v{};
    f.Nodes(centre, half, v.data());
    Extended kronrod = wk[0] * v[0], gauss = 0, absolute = std::fabs(kronrod);
    for (int j = 1; j <= 10; ++j) {
        const Extended sum = v[2 * j - 1] + v[2 * j];
        kronrod += wk[j] * sum;
        absolute += wk[j] * (std::fabs(v[2 * j - 1]) + std::fabs(v[2 * j]));
        // Boost lists the Gauss nodes at the odd places of the Kronrod ones.
        if (j % 2 == 1) gauss += wg[(j - 1) / 2] * sum;
    }
    const Extended mean = kronrod / 2;
    Extended spread = wk[0] * std::fabs(v[0] - mean);
    for (int j = 1; j <= 10; ++j) spread += wk[j] * (std::fabs(v[2 * j - 1] - mean) + std::fabs(v[2 * j] - mean));
    RuleResult r;
    r.value = kronrod * half;
    r.absolute = absolute * absHalf;
    spread *= absHalf;
    r.error = std::fabs((kronrod - gauss) * half);
    if (spread != 0 && r.error != 0) r.error = spread * std::min<Extended>(1, std::pow(200 * r.error / spread, 1.5L));
    if (r.absolute > kTiny / (50 * kMachineEpsilon)) r.error = std::max(kMachineEpsilon * 50 * r.absolute, r.error);
    return r;
}

// Wynn's epsilon algorithm as QUADPACK's qelg: the table holds the sums of the latest halvings; returns the
// extrapolated limit and its error estimate.
class EpsilonTable {
public:
    void Add(Extended sum) { table_[static_cast<std::size_t>(n_++)] = sum; }
    int count() const { return n_; }

    void Extrapolate(Extended& result, Extended& error) {
        ++calls_;
        error = kHuge;
        result = table_[static_cast<std::size_t>(n_ - 1)];
        if (n_ < 3) {
            error = std::max(error, 5 * kMachineEpsilon * std::fabs(result));
            return;
        }
        auto e = [this](int i) -> Extended& { return table_[static_cast<std::size_t>(i - 1)]; }; // 1-based
        int n = n_;
        e(n + 2) = e(n);
        const int newElements = (n - 1) / 2;
        e(n) = kHuge;
        const int num = n;
        int k1 = n;
        bool converged = false;
        for (int i = 1; i <= newElements; ++i) {
            const int k2 = k1 - 1, k3 = k1 - 2;
            Extended res = e(k1 + 2);
            const Extended e0 = e(k3), e1 = e(k2), e2 = res;
            const Extended e1abs = std::fabs(e1), delta2 = e2 - e1, err2 = std::fabs(delta2);
            const Extended tol2 = std::max(std::fabs(e2), e1abs) * kMachineEpsilon;
            const Extended delta3 = e1 - e0, err3 = std::fabs(delta3);
            const Extended tol3 = std::max(e1abs, std::fabs(e0)) * kMachineEpsilon;
            if (err2 <= tol2 && err3 <= tol3) {
                // e0, e1 and e2 agree to the arithmetic's precision.
                result = res;
                error = err2 + err3;
                converged = true;
                break;
            }
            const Extended e3 = e(k1);
            e(k1) = e1;
            const Extended delta1 = e1 - e3, err1 = std::fabs(delta1);
            const Extended tol1 = std::max(e1abs, std::fabs(e3)) * kMachineEpsilon;
            if (err1 <= tol1 || err2 <= tol2 || err3 <= tol3) {
                n = i + i - 1;
                break;
            }
            const Extended ss = 1 / delta1 + 1 / delta2 - 1 / delta3;
            if (std::fabs(ss * e1) <= 1e-4L) {
                n = i + i - 1;
                break;
            }
            res = e1 + 1 / ss;
            e(k1) = res;
            k1 -= 2;
            const Extended err = err2 + std::fabs(res - e2) + err3;
            if (err <= error) {
                error = err;
                result = res;
            }
        }
        if (!converged) {
            if (n == kEpsilonTableLimit) n = 2 * (kEpsilonTableLimit / 2) - 1;
            int ib = num % 2 == 0 ? 2 : 1;
            for (int i = 1; i <= newElements + 1; ++i, ib += 2) e(ib) = e(ib + 2);
            if (num != n)
                for (int i = 1, index = num - n + 1; i <= n; ++i, ++index) e(i) = e(index);
            if (calls_ < 4) {
                last_[static_cast<std::size_t>(calls_ - 1)] = result;
                error = kHuge;
            } else {
                error = std::fabs(result - last_[2]) + std::fabs(result - last_[1]) + std::fabs(result - last_[0]);
                last_[0] = last_[1];
                last_[1] = last_[2];
                last_[2] = result;
            }
        }
        n_ = n;
        error = std::max(error, 5 * kMachineEpsilon * std::fabs(result));
    }

private:
    std::array<Extended, kEpsilonTableLimit + 2> table_{};
    std::array<Extended, 3> last_{};
    int n_ = 0, calls_ = 0;
};

struct Piece {
    Extended a, b, value, error;
};

enum class Outcome { Converged, Failed, Divergent };

struct Result {
    Extended value = 0, error = 0, absolute = 0;
    Outcome outcome = Outcome::Converged;
    // The sum of the pieces when their error estimates added up to the least: halving towards a point
    // where the integrand is noise ((1 − Cos(x))/x² at 0) only adds noise after that.
    Extended bestValue = 0, bestError = std::numeric_limits<Extended>::infinity();
};

// The pieces ordered by falling error estimate, the largest to be halved next (QUADPACK's qpsrt keeps the
// same order).
class PieceOrder {
public:
    explicit PieceOrder(const std::vector<Piece>& pieces) : pieces_(pieces) {}
    void Insert(int index) {
        const Extended error = pieces_[static_cast<std::size_t>(index)].error;
        auto at = std::upper_bound(order_.begin(), order_.end(), error, [this](Extended e, int i) {
            return e > pieces_[static_cast<std::size_t>(i)].error;
        });
        order_.insert(at, index);
    }
    int Position(int index) const {
        return static_cast<int>(std::find(order_.begin(), order_.end(), index) - order_.begin());
    }
    void Remove(int position) { order_.erase(order_.begin() + position); }
    int operator[](int position) const { return order_[static_cast<std::size_t>(position)]; }
    int size() const { return static_cast<int>(order_.size()); }

private:
    const std::vector<Piece>& pieces_;
    std::vector<int> order_;
};

// QUADPACK's qagse, begun on n equal pieces instead of one: the pieces narrower than `small` are the ones
// the extrapolation works on, and `small` starts at 3/8 of a first piece.
Result Qags(Integrand& f, Extended a, Extended b, int n, std::vector<Piece>& pieces) {
    const int limit = n + kExtraPieces;
    pieces.clear();
    pieces.reserve(static_cast<std::size_t>(limit));
    Result out;
    Extended area = 0, errsum = 0, defabs = 0;
    for (int k = 0; k < n; ++k) {
        if (k % 64 == 0) CheckStop();
        const Extended pa = k == 0 ? a : (b - a) * k / n + a, pb = k + 1 == n ? b : (b - a) * (k + 1) / n + a;
        const RuleResult r = Kronrod21(f, pa, pb);
        pieces.push_back({pa, pb, r.value, r.error});
        area += r.value;
        errsum += r.error;
        defabs += r.absolute;
    }
    out.absolute = defabs;
    const Extended absoluteTolerance = kAbsoluteTolerance * defabs;
    auto bound = [&](Extended value) { return std::max(absoluteTolerance, kRelativeTolerance * std::fabs(value)); };
    out.value = area;
    out.error = errsum;
    out.bestValue = area;
    out.bestError = errsum;
    if (errsum <= bound(area) || errsum == 0) return out;

    PieceOrder order(pieces);
    for (int i = 0; i < n; ++i) order.Insert(i);
    EpsilonTable epsilon;
    epsilon.Add(area);
    const Extended dres = std::fabs(area);
    const int ksgn = dres >= (1 - 50 * kMachineEpsilon) * defabs ? 1 : -1;
    Extended abserr = kHuge, result = area, ertest = 0, erlarg = 0, correction = 0;
    Extended small = std::fabs(b - a) / n * 0.375L;
    int nrmax = 0; // the position in `order` of the piece to halve next
    int ktmin = 0, iroff1 = 0, iroff2 = 0, iroff3 = 0;
    bool extrapolating = false, noExtrapolation = false, first = true;
    int ier = 0, ierro = 0;
    auto width = [&](int i) {
        const Piece& p = pieces[static_cast<std::size_t>(i)];
        return std::fabs(p.b - p.a);
    };

    while (static_cast<int>(pieces.size()) < limit) {
        CheckStop();
        const int maxerr = order[nrmax];
        const Piece worst = pieces[static_cast<std::size_t>(maxerr)];
        const Extended a1 = worst.a, b1 = (worst.a + worst.b) / 2, a2 = b1, b2 = worst.b;
        const Extended erlast = worst.error;
        const RuleResult r1 = Kronrod21(f, a1, b1), r2 = Kronrod21(f, a2, b2);
        const Extended area12 = r1.value + r2.value, erro12 = r1.error + r2.error;
        errsum += erro12 - worst.error;
        area += area12 - worst.value;
        if (errsum < out.bestError) {
            out.bestError = errsum;
            out.bestValue = area;
        }
        if (r1.absolute != r1.error && r2.absolute != r2.error) {
            if (std::fabs(worst.value - area12) <= 1e-5L * std::fabs(area12) && erro12 >= 0.99L * worst.error)
                (extrapolating ? iroff2 : iroff1)++;
            if (pieces.size() > 10 && erro12 > worst.error) ++iroff3;
        }
        if (iroff1 + iroff2 >= 10 || iroff3 >= 20) ier = 2; // rounding stops the progress
        if (iroff2 >= 5) ierro = 3;
        if (static_cast<int>(pieces.size()) + 1 == limit) ier = 1;
        // A piece as narrow as the arithmetic allows: the integrand misbehaves there.
        if (std::max(std::fabs(a1), std::fabs(b2)) <= (1 + 100 * kMachineEpsilon) * (std::fabs(a2) + 1000 * kTiny))
            ier = 4;
        order.Remove(nrmax);
        pieces[static_cast<std::size_t>(maxerr)] = {a1, b1, r1.value, r1.error};
        pieces.push_back({a2, b2, r2.value, r2.error});
        const int added = static_cast<int>(pieces.size()) - 1;
        order.Insert(maxerr);
        order.Insert(added);
        nrmax = std::min(nrmax, std::min(order.Position(maxerr), order.Position(added)));
        const Extended errbnd = bound(area);
        if (errsum <= errbnd) {
            out.value = 0;
            for (const Piece& p : pieces) out.value += p.value;
            out.error = errsum;
            return out;
        }
        if (ier != 0) break;
        if (first) {
            first = false;
            erlarg = errsum;
            ertest = errbnd;
            epsilon.Add(area);
            continue;
        }
        if (noExtrapolation) continue;
        erlarg -= erlast;
        if (std::fabs(b1 - a1) > small) erlarg += erro12;
        if (!extrapolating) {
            // The largest error is still on a large piece: halve on.
            if (width(order[nrmax]) > small) continue;
            extrapolating = true;
            nrmax = 1;
        }
        bool largeLeft = false;
        if (ierro != 3 && erlarg > ertest) {
            // Halve the large pieces first, those whose errors the extrapolation cannot reduce.
            for (; nrmax < order.size(); ++nrmax) {
                if (width(order[nrmax]) > small) {
                    largeLeft = true;
                    break;
                }
            }
            if (!largeLeft) nrmax = std::min(nrmax, order.size() - 1);
        }
        if (largeLeft) continue;
        epsilon.Add(area);
        Extended reseps = 0, abseps = 0;
        epsilon.Extrapolate(reseps, abseps);
        ++ktmin;
        if (ktmin > 5 && abserr < 1e-3L * errsum) ier = 5;
        if (abseps < abserr) {
            ktmin = 0;
            abserr = abseps;
            result = reseps;
            correction = erlarg;
            ertest = bound(reseps);
            if (abserr <= ertest) break;
        }
        if (epsilon.count() == 1) noExtrapolation = true;
        if (ier == 5) break;
        nrmax = 0;
        extrapolating = false;
        small /= 2;
        erlarg = errsum;
    }
    if (static_cast<int>(pieces.size()) >= limit && ier == 0) ier = 1;

    // The extrapolated value or the sum of the pieces, whichever QUADPACK trusts more.
    auto sumOfPieces = [&] {
        out.value = 0;
        for (const Piece& p : pieces) out.value += p.value;
        out.error = errsum;
    };
    out.outcome = ier == 0 ? Outcome::Converged : Outcome::Failed;
    if (abserr == kHuge) {
        sumOfPieces();
        return out;
    }
    out.value = result;
    out.error = abserr;
    if (ier + ierro != 0) {
        if (ierro == 3) out.error += correction;
        out.outcome = Outcome::Failed;
        if (result == 0 || area == 0) {
            if (abserr > errsum) {
                sumOfPieces();
                return out;
            }
            if (area == 0) return out;
        } else if (abserr / std::fabs(result) > errsum / std::fabs(area)) {
            sumOfPieces();
            return out;
        }
    }
    if (ksgn == -1 && std::max(std::fabs(result), std::fabs(area)) <= defabs * 0.01L) return out;
    if (0.01L > result / area || result / area > 100 || errsum > std::fabs(area)) out.outcome = Outcome::Divergent;
    return out;
}

// Where the pieces were halved down to a point (far below a first piece): that point, the end of the
// narrowest piece where the integrand is the larger.
bool ClosedInOn(Integrand& f, const std::vector<Piece>& pieces, Extended a, Extended b, int n, Extended& place,
                Extended& width) {
    if (pieces.empty()) return false;
    const Piece* narrowest = &pieces[0];
    for (const Piece& p : pieces)
        if (std::fabs(p.b - p.a) < std::fabs(narrowest->b - narrowest->a)) narrowest = &p;
    width = std::fabs(narrowest->b - narrowest->a);
    if (!(width < std::fabs(b - a) / n * 0x1p-10L)) return false;
    Extended fa = 0, fb = 0;
    try {
        fa = std::fabs(f.At(narrowest->a + (narrowest->b - narrowest->a) / 64, width));
        fb = std::fabs(f.At(narrowest->b - (narrowest->b - narrowest->a) / 64, width));
    } catch (const Undefined&) {
    }
    place = fa >= fb ? narrowest->a : narrowest->b;
    return true;
}

// Whether the integrand grows at least like 1/|x − c| at c: |x − c|·|f(x)| keeps its size as x closes in
// (1/x, 1/x², Tan at π/2) while it vanishes at every integrable singularity (1/√x, ln x, a jump) and at a
// smooth peak. x − c keeps its digits only down to 1E-12·|c|.
bool IsPole(Integrand& f, Extended c, Extended w, Extended a, Extended b) {
    const Extended lo = std::min(a, b), hi = std::max(a, b);
    const Extended floor = std::max(std::fabs(c) * 1e-12L, std::numeric_limits<Extended>::min() * 0x1p64L);
    for (const int side : {-1, 1}) {
        const Extended room = side > 0 ? hi - c : c - lo;
        const Extended big = std::min(room / 2, std::max(16 * w, std::fabs(b - a) * 1e-4L));
        const int steps = big > floor ? std::min(40, static_cast<int>(std::log2(big / floor))) : 0;
        if (steps < 10) continue;
        Extended largest = 0, smallest = kHuge;
        bool ok = true;
        for (int k = 0; k <= steps && ok; ++k) {
            const Extended t = std::ldexp(big, -k);
            Extended v = 0;
            if (!f.Raw(c + side * t, v)) {
                ok = false;
                break;
            }
            const Extended g = t * std::fabs(v);
            if (k <= 3) largest = std::max(largest, g);
            if (k >= steps - 3) smallest = std::min(smallest, g);
        }
        if (ok && largest > 0 && smallest >= 0.5L * largest) return true;
    }
    return false;
}

// The pole itself, near c: the place of the largest |f|, zooming in on a grid of samples (a failing
// sample counts as the largest).
Extended LocatePole(Integrand& f, Extended c, Extended w, Extended a, Extended b) {
    constexpr int kSamples = 32;
    Extended lo = std::max(std::min(a, b), c - 2 * w), hi = std::min(std::max(a, b), c + 2 * w);
    Extended best = c;
    for (int round = 0; round < 200; ++round) {
        CheckStop();
        int top = 0;
        Extended topValue = -1;
        for (int i = 0; i <= kSamples; ++i) {
            const Extended x = lo + (hi - lo) * i / kSamples;
            Extended v = kHuge;
            if (f.Raw(x, v))
                v = std::fabs(v);
            else
                v = kHuge;
            if (v > topValue) {
                topValue = v;
                top = i;
            }
        }
        best = lo + (hi - lo) * top / kSamples;
        const Extended newLo = std::max(lo, lo + (hi - lo) * (top - 1) / kSamples);
        const Extended newHi = std::min(hi, lo + (hi - lo) * (top + 1) / kSamples);
        if (!(newHi - newLo < hi - lo)) break;
        lo = newLo;
        hi = newHi;
    }
    // Rounded to 15 digits of the interval's scale: near 0 the numbers are dense, and 1E-246 stands for 0.
    const Extended scale = std::max(std::fabs(a), std::fabs(b));
    const Extended unit = std::pow(10.0L, std::floor(std::log10(scale)) - 14);
    const Extended placed = std::nearbyint(best / unit) * unit;
    return placed == 0 ? 0 : placed; // not -0
}

[[noreturn]] void DiscontinuousAt(Extended x) {
    Raise(kind::MathError, std::string(msg::IntegralDiscontinuousAt) + FormatNumber(true, x));
}

// The first point of the first subdivision, walking from a, where the expression fails; else x itself.
[[noreturn]] void UndefinedOn(const CompiledExpression& program, Extended a, Extended b, int n, Extended x) {
    for (int k = 0; k <= n; ++k) {
        if (k % 256 == 0) CheckStop();
        const Extended p = k == n ? b : (b - a) * k / n + a;
        Extended v = 0;
        if (!TryEvalCompiledAtX(program, p, v) || !std::isfinite(v)) DiscontinuousAt(p);
    }
    DiscontinuousAt(x);
}

} // namespace

Extended Integrate(const std::string& expression, int n, Extended a, Extended b) {
    // With no piece there is no rule to apply.
    if (n < 1) Raise(kind::InOutError, msg::IntegralNoSteps);
    n = std::min(n, kIntegralMaxFirstPieces);
    const CompiledExpression program = CompileToolExpression(expression);
    if (a == b) return 0;
    std::vector<Piece> pieces;
    Result r;
    Extended undefinedAt = 0, place = 0, width = 0;
    bool undefined = false, closedIn = false, pole = false;
    {
        Integrand f(program);
        try {
            r = Qags(f, a, b, n, pieces);
            closedIn = ClosedInOn(f, pieces, a, b, n, place, width);
            // The pole, if any, is where the largest |f| was sampled, within the width of its piece.
            const Extended peak = f.peakX();
            Extended peakWidth = std::fabs(b - a);
            for (const Piece& p : pieces)
                if (std::min(p.a, p.b) <= peak && peak <= std::max(p.a, p.b)) peakWidth = std::fabs(p.b - p.a);
            const Extended c = LocatePole(f, peak, peakWidth, a, b);
            pole = IsPole(f, c, peakWidth, a, b);
            if (pole) {
                place = c;
                closedIn = true;
            }
        } catch (const Undefined& u) {
            undefined = true;
            undefinedAt = u.x;
        }
    }
    if (undefined) UndefinedOn(program, a, b, n, undefinedAt);
    // Rounding to 15 digits after every operation makes an integrand noisy beside a singularity away
    // from 0 (1 − x² at x = 1 − 1E-9 keeps 6 digits): a result whose estimate stops short of the precision
    // there still stands when it vouches for 11 or 12 digits. Beyond that, or where the sums grow without
    // bound, there is no value to show.
    const auto within = [&](Extended value, Extended error) {
        return error <= 2e-12L * std::max(std::fabs(value), 1e-3L * r.absolute);
    };
    if (r.outcome == Outcome::Failed && !within(r.value, r.error) && within(r.bestValue, r.bestError)) {
        r.value = r.bestValue;
        r.error = r.bestError;
    }
    const bool precise = r.outcome == Outcome::Converged || (r.outcome == Outcome::Failed && within(r.value, r.error));
    if (pole || !precise) {
        if (closedIn) DiscontinuousAt(place);
        Raise(kind::MathError, msg::IntegralDiscontinuous);
    }
    // The arithmetic traps overflow: a sum beyond the extended range is no value.
    if (!std::isfinite(r.value)) Raise(kind::Overflow, msg::FloatOverflow);
    // The digits beyond the fifteen vouched for are noise of the last piece sums.
    return RoundToInternalForm(r.value);
}

} // namespace drovane
