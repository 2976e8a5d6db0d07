// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/extrema.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/calculus/derivative.h"
#include "engine/calculus/equation.h"
#include "engine/calculus/multiple_roots.h"
#include "engine/calculus/tool_expression.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane {

Extended GridPoint(Extended from, Extended to, int k, int n) {
    return (to - from) * k / n + from;
}

GridSamples::GridSamples(const CompiledExpression& f, int n, Extended from, Extended to)
    : f_(f), n_(n), from_(from), to_(to) {
    const auto size = static_cast<std::size_t>(std::clamp(n + 1, 0, kBlock));
    xs_.resize(size);
    values_.resize(size);
    ok_.resize(size);
    passed_.resize(size);
}

// The block from k on, through one sampler, a few points at a time where a sample can be slow (a text can
// take a millisecond); a point where the expression fails is marked and the block goes on after it.
// Returns the block's last index.
namespace {

// values[i] for xs[i], i < count, through the sampler, ok[i] 0 (and the value 0) where it fails.
void SampleEach(CompiledSampler& sampler, const Extended* xs, int count, Extended* values, uint8_t* ok) {
    const int run = std::max(16, sampler.Ahead());
    for (int j = 0; j < count;) {
        CheckStop();
        const int end = std::min(count, j + run);
        for (int at = j; at < end;) {
            const int done = sampler.TryAtEach(xs + at, end - at, values + at);
            std::fill_n(ok + at, done, uint8_t{1});
            at += done;
            if (at < end) {
                ok[at] = 0;
                values[at] = 0;
                ++at;
            }
        }
        j = end;
    }
}

} // namespace

int GridSamples::FillAbscissas(int k) {
    const int last = std::min(n_, k + kBlock - 1);
    for (int j = k; j <= last; ++j) xs_[static_cast<std::size_t>(j - k)] = X(j);
    return last;
}

int GridSamples::Fill(int k) {
    CompiledSampler sampler(f_, "x");
    const int last = FillAbscissas(k);
    SampleEach(sampler, xs_.data(), last - k + 1, values_.data(), ok_.data());
    return last;
}

int GridSamples::FillForTurns(int k) {
    const int last = std::min(n_, k + kBlock - 1);
    const int size = last - k + 1;
    std::fill_n(passed_.begin(), size, uint8_t{0});
    if (!bounded_) return Fill(k);
    CompiledSampler sampler(f_, "x");
    FillAbscissas(k);
    const auto count = static_cast<std::size_t>(size);
    approx_.resize(count);
    bounds_.resize(count);
    if (!sampler.BoundAtEach(xs_.data(), size, approx_.data(), bounds_.data())) {
        bounded_ = false;
        SampleEach(sampler, xs_.data(), size, values_.data(), ok_.data());
        return last;
    }
    // Each value's interval, its sign where the interval settles it (0 where not), and whether it
    // certainly rises (1) or falls (-1) from the one before. Comparisons with NaN are false: unknown.
    sign_.resize(count);
    rise_.resize(count);
    const double* const v = approx_.data();
    const double* const e = bounds_.data();
    for (std::size_t i = 0; i < count; ++i) sign_[i] = static_cast<int8_t>((v[i] - e[i] > 0) - (v[i] + e[i] < 0));
    rise_[0] = 0;
    for (std::size_t i = 1; i < count; ++i)
        rise_[i] = static_cast<int8_t>((v[i] - e[i] > v[i - 1] + e[i - 1]) - (v[i] + e[i] < v[i - 1] - e[i - 1]));
    for (std::size_t i = 2; i < count; ++i) {
        const int s = sign_[i - 1], r = rise_[i - 1];
        passed_[i] = (s != 0) & (sign_[i - 2] == s) & (sign_[i] == s) & (r != 0) & (rise_[i] == r);
    }
    FillNeeded(sampler, size);
    return last;
}

void GridSamples::FillNeeded(CompiledSampler& sampler, int size) {
    // The points of the triples not passed over (those that end at i, i + 1 or i + 2), and the block's
    // first two and last two.
    at_.clear();
    for (int i = 0; i < size; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const bool inner = i >= 2 && i + 2 < size;
        if (!(inner && passed_[u] && passed_[u + 1] && passed_[u + 2])) at_.push_back(i);
    }
    const std::size_t m = at_.size();
    atX_.resize(m);
    atValues_.resize(m);
    atOk_.resize(m);
    for (std::size_t i = 0; i < m; ++i) atX_[i] = xs_[static_cast<std::size_t>(at_[i])];
    SampleEach(sampler, atX_.data(), static_cast<int>(m), atValues_.data(), atOk_.data());
    for (std::size_t i = 0; i < m; ++i) {
        values_[static_cast<std::size_t>(at_[i])] = atValues_[i];
        ok_[static_cast<std::size_t>(at_[i])] = atOk_[i];
    }
}

namespace {

// Far more than the ~130 steps that shrink a grid bracket below 1e-15; reached only when the bracket
// can no longer shrink in floating point.
constexpr int kMaxRefineSteps = 4000;

// A point inside the bracket where the function fails: the candidate is dropped, the search goes on.
struct Undefined {};

struct ExtremumSearch {
    const CompiledExpression& f;
    Extended s;   // +1 for maxima, −1 for minima
    Extended tol; // relative width at which the narrowing stops
    TextStack& abscissas;

    Extended At(Extended x) const {
        Extended v = 0;
        if (!TryEvalCompiledAtX(f, x, v)) throw Undefined{};
        return v;
    }

    // Narrows [A, B] around the top of s·f on four points; appends the abscissa on success. The thresholds
    // that tell a top from a jump or a pole are taken relative to scale, the size of the grid values
    // around it (at least 1, so that small functions are judged as before).
    std::optional<Extended> RefineExtremum(Extended A, Extended B, Extended scale) const {
        Extended m = (A + B) / 2, q = (3 * B + A) / 4;
        Extended fm = At(m), fq = At(q), fb = 0;
        for (int step = 0;; ++step) {
            CheckStop();
            if (step == kMaxRefineSteps) return std::nullopt;
            if (std::fabs(m - q) < 1e-10L && std::fabs(fm - fq) > 1e-5L * scale) return std::nullopt; // a jump
            if (s * fq < s * fm) {
                B = q;
                q = m;
                m = (A + q) / 2;
                fb = fq;
                fq = fm;
                fm = At(m);
            } else {
                A = m;
                m = q;
                q = (m + B) / 2;
                fb = fm;
                fm = fq;
                fq = At(q);
            }
            if ((fm == fb && fq == fm) || std::fabs(A - B) < tol * std::max<Extended>(1, std::fabs(A))) break;
        }
        if (!(std::fabs(fb - fm) < 0.01L * scale && std::fabs(fm - fq) < 0.01L * scale &&
              std::fabs(fm / scale * (fq / scale) * (fb / scale)) < 1e10L))
            return std::nullopt;
        const Extended value = std::fabs(fm - RoundHalfEven(fm)) > std::fabs(fq - RoundHalfEven(fq)) ? fq : fm;
        const Extended x = std::fabs(m - RoundHalfEven(m)) > std::fabs(q - RoundHalfEven(q)) ? q : m;
        abscissas.Push(FormatNumber(true, x));
        return value;
    }
};

} // namespace

namespace {

// 12 significant digits: where nothing better places a kink (Abs(x-1)), the value there decides.
Extended Rounded12(Extended x) {
    if (x == 0 || !std::isfinite(x)) return x;
    const Extended unit = std::pow(10.0L, std::floor(std::log10(std::fabs(x))) - 11);
    return std::nearbyint(x / unit) * unit;
}

// The value at a place closed by f' crossing zero, kept to full width where f allows: the rounded steps
// leave its last digit a unit off (Exp(x)-2*x at Ln(2)). Elsewhere the value as the search had it.
Extended FullValue(const CompiledExpression& f, Extended x, Extended rounded, bool sharpened) {
    Extended full = 0;
    return sharpened && TryEvalCompiledAtXKeepingDigits(f, x, full) ? full : rounded;
}

// The search places a smooth extremum only as closely as f's flat values tell apart (about 1E-8); f'
// crosses zero there, and closing that crossing places it fully. A kink, where f' jumps, is placed by the
// search to the last digits and kept at a rounder neighbour that is no worse. The values are f's at the
// places shown.
void SharpenExtrema(const std::string& expression, const CompiledExpression& f, TextStack& abscissas, TextStack& values,
                    bool maximum, int n, Extended from, Extended to) {
    const Extended step = std::fabs(to - from) / n;
    const Extended s = maximum ? 1 : -1;
    CompiledExpression d;
    std::string derivative;
    bool haveDerivative = true;
    try {
        ScopedValue<bool> quiet(AskForMissingVariables(), false); // asked already for f
        derivative = Differentiate(expression);
        d = CompileToolExpression(derivative);
    } catch (const EngineError& e) {
        if (e.kind() == kind::Abort) throw;
        haveDerivative = false;
    }
    const Extended lo = std::min(from, to), hi = std::max(from, to);
    TextStack placedX, placedY;
    for (int i = 1; i <= abscissas.count(); ++i) {
        CheckStop();
        Extended x = ParseNumber(abscissas[i]), fx = 0;
        if (!TryEvalCompiledAtX(f, x, fx)) fx = ParseNumber(values[i]);
        const Extended slack = 1e-13L * std::max<Extended>(1, std::fabs(fx));
        bool sharpened = false;
        const Extended a = std::max(lo, x - step / 2), b = std::min(hi, x + step / 2);
        Extended da = 0, db = 0, root = 0, fRoot = 0;
        if (haveDerivative && TryEvalCompiledAtX(d, a, da) && TryEvalCompiledAtX(d, b, db) &&
            ((da < 0 && db > 0) || (da > 0 && db < 0)) && RefineSignChange(d, a, b, da, db, root) &&
            TryEvalCompiledAtX(f, root, fRoot) && s * fRoot >= s * fx - slack) {
            x = root;
            fx = fRoot;
            sharpened = true;
            // A flat extremum ((x-1)^4 written out) is a multiple zero of f', placed by a further derivative.
            TextStack one;
            one.Push(FormatNumber(false, root));
            ScopedValue<bool> quiet(AskForMissingVariables(), false);
            const Extended placed = ParseNumber(SharpenMultipleRoots(derivative, one, step)[1]);
            Extended fPlaced = 0;
            if (placed != root && placed >= a && placed <= b && TryEvalCompiledAtX(f, placed, fPlaced) &&
                s * fPlaced >= s * fx - slack) {
                x = placed;
                fx = fPlaced;
            }
        }
        const Extended round = Rounded12(x);
        Extended fRound = 0;
        if (!sharpened && round != x && TryEvalCompiledAtX(f, round, fRound) && s * fRound >= s * fx) {
            x = round;
            fx = fRound;
        }
        placedX.Push(FormatNumber(true, x));
        placedY.Push(FormatNumber(false, FullValue(f, x, fx, sharpened)));
    }
    // An extremum in the last piece, or one of a pair closer than a piece (Sin(1.58x)-1.59Cos(x) at -8.07
    // and -7.97), shows no grid value above both neighbours; f' still changes sign on the grid there.
    if (haveDerivative) {
        std::vector<std::pair<Extended, Extended>> found;
        for (int i = 1; i <= placedX.count(); ++i) found.emplace_back(ParseNumber(placedX[i]), ParseNumber(placedY[i]));
        const std::size_t known = found.size();
        Extended x0 = GridPoint(from, to, 0, n), d0 = 0;
        bool ok0 = TryEvalCompiledAtX(d, x0, d0);
        for (int k = 1; k <= n; ++k) {
            CheckStop();
            const Extended x1 = GridPoint(from, to, k, n);
            Extended d1 = 0, root = 0, fRoot = 0, fl = 0, fr = 0;
            const bool ok1 = TryEvalCompiledAtX(d, x1, d1);
            const bool turns = maximum ? (d0 > 0 && d1 < 0) : (d0 < 0 && d1 > 0);
            const auto near = [&](const std::pair<Extended, Extended>& e) {
                return e.first >= std::min(x0, x1) - step && e.first <= std::max(x0, x1) + step;
            };
            if (ok0 && ok1 && turns &&
                std::none_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(known), near) &&
                RefineSignChange(d, x0, x1, d0, d1, root) && TryEvalCompiledAtX(f, root, fRoot) &&
                TryEvalCompiledAtX(f, std::max(lo, root - step / 4), fl) &&
                TryEvalCompiledAtX(f, std::min(hi, root + step / 4), fr) && s * fRoot >= s * fl && s * fRoot >= s * fr)
                found.emplace_back(root, FullValue(f, root, fRoot, true));
            x0 = x1;
            d0 = d1;
            ok0 = ok1;
        }
        if (found.size() > known) {
            std::sort(found.begin(), found.end());
            placedX = TextStack();
            placedY = TextStack();
            for (const auto& [x, y] : found) {
                placedX.Push(FormatNumber(true, x));
                placedY.Push(FormatNumber(false, y));
            }
        }
    }
    abscissas = placedX;
    values = placedY;
}

} // namespace

TextStack FindExtrema(const std::string& expression, int n, TextStack& abscissas, bool maximum, Extended from,
                      Extended to) {
    const CompiledExpression f = CompileToolExpression(expression);
    TextStack values = FindExtrema(f, n, abscissas, maximum, from, to);
    if (n > 1) SharpenExtrema(expression, f, abscissas, values, maximum, n, from, to);
    return values;
}

TextStack FindExtrema(const CompiledExpression& f, int n, TextStack& abscissas, bool maximum, Extended from,
                      Extended to) {
    GridSamples grid(f, n, from, to);
    return FindExtrema(f, grid, abscissas, maximum);
}

ExtremaPass::ExtremaPass(const CompiledExpression& f, const GridSamples& grid, bool maximum)
    : f_(f), grid_(grid), s_(maximum ? 1.0L : -1.0L) {}

void ExtremaPass::Visit(const GridSample& a, const GridSample& b, const GridSample& c) {
    if (grid_.n() < 2) return;
    if (c.k >= 2 && a.ok && b.ok && c.ok && s_ * b.value > s_ * a.value && s_ * c.value <= s_ * b.value) {
        // To the last digits: a kink (Abs(x-1)) is placed by the values alone, which tell apart down there.
        const ExtremumSearch search{f_, s_, 1e-15L, abscissas};
        const Extended scale = std::max({1.0L, std::fabs(a.value), std::fabs(b.value), std::fabs(c.value)});
        try {
            if (auto value = search.RefineExtremum(grid_.X(c.k - 2), grid_.X(c.k), scale))
                values.Push(FormatNumber(false, *value));
        } catch (const Undefined&) {
        }
    }
}

TextStack FindExtrema(const CompiledExpression& f, GridSamples& grid, TextStack& abscissas, bool maximum) {
    ExtremaPass pass(f, grid, maximum);
    if (grid.n() >= 2)
        grid.WalkTurns([&pass](const GridSample& a, const GridSample& b, const GridSample& c) { pass.Visit(a, b, c); });
    abscissas = pass.abscissas;
    return pass.values;
}

} // namespace drovane
