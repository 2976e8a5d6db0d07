// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/equation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/calculus/derivative.h"
#include "engine/calculus/extrema.h"
#include "engine/calculus/multiple_roots.h"
#include "engine/calculus/tool_expression.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/tokenizer.h"

namespace drovane {
namespace {

// A bracket of 80-bit numbers closes to adjacent values in well under 200 halvings; the secant steps only
// shorten that. More steps mean the ends no longer move.
constexpr int kMaxRefineSteps = 400;

bool Opposite(Extended a, Extended b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Moves the end of the bracket on c's side to c; an end kept twice in a row counts half in the next secant
// (Illinois). retained counts up while l stays, down while r stays.
void IllinoisStep(Extended c, Extended fc, Extended& l, Extended& r, Extended& fl, Extended& fr, int& retained) {
    if (Opposite(fc, fl)) {
        r = c;
        fr = fc;
        if (retained > 0) fl /= 2;
        retained = retained > 0 ? retained + 1 : 1;
    } else {
        l = c;
        fl = fc;
        if (retained < 0) fr /= 2;
        retained = retained < 0 ? retained - 1 : -1;
    }
}

// A root the rounded values place is a point of the band around it where they are 0 or noise, often one
// to three digits off at 15 decimals. Where the values kept to full width change sign across a window
// around it, closing that crossing places the band's centre. The window starts far narrower than the
// band and widens until the sign changes, inside the crossing's own bracket, in some twenty steps at
// most; the band is wide beside a root near 0 (Exp(x)-1.00001: 1E-14 around 1E-5). Elsewhere (a program
// on texts, a touching root, values exactly 0 at the window's edge) the root stays as it was.
Extended PolishedRoot(const CompiledExpression& f, Extended root, Extended left, Extended right) {
    Extended l = root, r = root, fl = 0, fr = 0;
    bool crossing = false;
    for (Extended w = std::max({std::fabs(root) * 1e-13L, (right - left) * 1e-24L, Extended(1e-300L)});; w *= 16) {
        l = std::max(left, root - w);
        r = std::min(right, root + w);
        if (!(l < r) || !TryEvalCompiledAtXKeepingDigits(f, l, fl) || !TryEvalCompiledAtXKeepingDigits(f, r, fr))
            return root;
        if (fl == 0 || fr == 0) return root;
        if (Opposite(fl, fr)) {
            crossing = true;
            break;
        }
        if (l == left && r == right) break;
    }
    if (!crossing) return root;
    int retained = 0;
    for (int step = 0; step < 200; ++step) {
        const Extended mid = (l + r) / 2;
        if (mid == l || mid == r) break;
        Extended c = mid;
        if (step % 2 == 0) {
            const Extended secant = r - fr * (r - l) / (fr - fl);
            if (std::isfinite(secant) && secant > l && secant < r) c = secant;
        }
        Extended fc = 0;
        if (!TryEvalCompiledAtXKeepingDigits(f, c, fc)) return root;
        if (fc == 0) return c;
        IllinoisStep(c, fc, l, r, fl, fr, retained);
    }
    if (!TryEvalCompiledAtXKeepingDigits(f, l, fl) || !TryEvalCompiledAtXKeepingDigits(f, r, fr)) return root;
    const Extended placed = std::fabs(fl) <= std::fabs(fr) ? l : r;
    Extended value = 0;
    return TryEvalCompiledAtX(f, placed, value) ? placed : root;
}

// Closes a sign-change bracket down to adjacent numbers with Illinois (modified regula falsi) steps, falling
// back to halving whenever the bracket stops shrinking fast, so that a multiple root ends as precise as the
// function's own sign allows. Then decides continuity on the function's own scale: near a crossing of a
// continuous function the values vanish as the bracket closes, while at a jump they keep their size and at
// a pole they grow. True with the root at a crossing; false at a jump, at a pole, or where f fails.
bool RefineCrossing(const CompiledExpression& f, Extended l, Extended r, Extended fl, Extended fr, Extended& root) {
    const Extended scale = std::max(std::fabs(fl), std::fabs(fr));
    const Extended left = std::min(l, r), right = std::max(l, r);
    int retained = 0;
    Extended widthBefore = std::fabs(r - l);
    for (int step = 0; step < kMaxRefineSteps; ++step) {
        CheckStop();
        const Extended mid = (l + r) / 2;
        if (mid == l || mid == r) break; // adjacent numbers: as close as the arithmetic can come
        Extended c = mid;
        // Every third step halves unless the secant steps have at least halved the bracket meanwhile.
        if (step % 3 != 2 || std::fabs(r - l) < widthBefore / 2) {
            const Extended secant = r - fr * (r - l) / (fr - fl);
            if (std::isfinite(secant) && secant > std::min(l, r) && secant < std::max(l, r)) c = secant;
        }
        if (step % 3 == 2) widthBefore = std::fabs(r - l);
        Extended fc = 0;
        if (!TryEvalCompiledAtX(f, c, fc)) return false;
        if (fc == 0) {
            root = PolishedRoot(f, c, left, right);
            return true;
        }
        IllinoisStep(c, fc, l, r, fl, fr, retained);
    }
    // The halved end values are the secant's weights; the true ones decide.
    if (!TryEvalCompiledAtX(f, l, fl) || !TryEvalCompiledAtX(f, r, fr)) return false;
    root = std::fabs(fl) <= std::fabs(fr) ? l : r;
    const Extended closing = std::fabs(fl) + std::fabs(fr);
    if (closing <= 1e-9L * scale) {
        root = PolishedRoot(f, root, left, right);
        return true;
    }
    // Not small against the grid: look a million bracket widths away. A continuous function is clearly
    // larger there (even a fifth root by 16 times), a jump the same, a pole smaller.
    const Extended delta = std::max(std::fabs(r - l), std::fabs(root) * 1e-18L) * 1048576;
    const Extended a = std::max(left, root - delta), b = std::min(right, root + delta);
    Extended fa = 0, fb = 0;
    if (!TryEvalCompiledAtX(f, a, fa) || !TryEvalCompiledAtX(f, b, fb)) return false;
    if (std::fabs(fa) + std::fabs(fb) < 8 * closing) return false;
    root = PolishedRoot(f, root, left, right);
    return true;
}

// Between three grid values of one sign whose middle one is the nearest to zero, the function may still
// cross zero twice unseen by the grid, or once beside a pole (Tan(x)-1000). A golden-section search for the
// point nearest to zero finds a value of the other sign if there is one.
bool FindOtherSign(const CompiledExpression& f, Extended a, Extended b, Extended sign,
                   Extended& p) { // sign: of the grid values
    constexpr Extended g = 0.61803398874989484820L;
    constexpr int kSteps = 80; // 0.618^80 ≈ 2e-17 of the span
    Extended c = b - g * (b - a), d = a + g * (b - a), fc = 0, fd = 0;
    if (!TryEvalCompiledAtX(f, c, fc) || !TryEvalCompiledAtX(f, d, fd)) return false;
    for (int step = 0; step < kSteps; ++step) {
        CheckStop();
        if (Opposite(fc, sign)) {
            p = c;
            return true;
        }
        if (Opposite(fd, sign)) {
            p = d;
            return true;
        }
        if (sign * fc < sign * fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            if (!TryEvalCompiledAtX(f, c, fc)) return false;
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            if (!TryEvalCompiledAtX(f, d, fd)) return false;
        }
    }
    return false;
}

struct EdgeSearch {
    const CompiledExpression& f;
    Extended tol;
    TextStack& roots;

    // d is defined, u is not: closes in on the point where the function stops being defined.
    void EdgeBisect(int depth, Extended d, Extended u) {
        for (; depth > 0; --depth) {
            const Extended m = (d + u) / 2;
            Extended fm = 0;
            if (!TryEvalCompiledAtX(f, m, fm)) {
                u = m;
            } else if (std::fabs(fm) < tol) {
                roots.Push(FormatNumber(false, m));
                return;
            } else {
                d = m;
            }
        }
        Extended fd = 0;
        if (TryEvalCompiledAtX(f, d, fd) && std::fabs(fd) < 0.001L) roots.Push(FormatNumber(false, d));
    }
};

// The first occurrence of a keyword that opens a group: its 0-based position, or npos.
std::size_t FindForm(const std::string& text, std::string_view keyword) {
    for (std::size_t p = text.find(keyword); p != std::string::npos; p = text.find(keyword, p + 1))
        if (p + keyword.size() < text.size() && text[p + keyword.size()] == '(') return p;
    return std::string::npos;
}

// Replaces every inner Eqn/Equation/Solve form by its roots in brackets.
void ExpandInnerForms(std::string& text) {
    for (;;) {
        CheckStop();
        std::size_t p = std::string::npos;
        std::size_t length = 0;
        for (std::string_view keyword :
             {std::string_view("Eqn"), std::string_view("Equation"), std::string_view("Solve")}) {
            p = FindForm(text, keyword);
            if (p != std::string::npos) {
                length = keyword.size();
                break;
            }
        }
        if (p == std::string::npos) return;
        const std::size_t open = p + length;
        const int close = FindClosingBracket(text, static_cast<int>(open) + 1);
        const std::size_t end = close > 0 ? static_cast<std::size_t>(close) : text.size();
        const std::string group = text.substr(open, end - open);
        text.erase(p, end - p);
        const std::string r = EquationRoots(group, 12);
        if (r.empty()) Raise(kind::MathError, msg::InnerEquationNoRoot);
        text.insert(p, "(" + r + ")");
    }
}

int RoundToInt(Extended value) {
    const Extended r = RoundHalfEven(value);
    if (!(r >= INT_MIN)) return INT_MIN;
    if (r > INT_MAX) return INT_MAX;
    return static_cast<int>(r);
}

} // namespace

bool RefineSignChange(const CompiledExpression& f, Extended l, Extended r, Extended fl, Extended fr, Extended& root) {
    return RefineCrossing(f, l, r, fl, fr, root);
}

Extended RootTolerance() {
    return Decimals() < 15 ? std::pow(10.0L, -static_cast<Extended>(Decimals())) : 1e-14L;
}

namespace {

// The sign-change pass over the triples of a grid walk: each point with the one before it (a crossing
// between them, a root on either) and the one before that (a dip that does not reach zero on the grid).
class SignChangePass {
public:
    explicit SignChangePass(const CompiledExpression& f) : f_(f) {}

    void Visit(const GridSample& previous, const GridSample& current, const GridSample& next) {
        Pair(previous, current, next);
    }
    // The last grid point is tested for an exact zero like the others, so a root at `to` is reported.
    void Finish(const GridSample& last) {
        if (last.ok && last.value == 0) Add(last.x);
    }

    TextStack roots;

private:
    void Add(Extended x) { roots.Push(FormatNumber(false, x)); }

    void Pair(const GridSample& previous, const GridSample& current, const GridSample& next) {
        const CompiledExpression& f = f_;
        const Extended x0 = current.x, f0 = current.value, x1 = next.x, f1 = next.value;
        const Extended xp = previous.x, fp = previous.value;
        const bool okp = current.k > 0 && previous.ok, ok0 = current.ok, ok1 = next.ok;
        if (ok0 && f0 == 0) Add(x0);
        Extended root = 0;
        if (ok0 && ok1 && Opposite(f0, f1) && RefineCrossing(f, x0, x1, f0, f1, root)) Add(root);
        // A root on a grid point hides a close one beside it ((x-1)(x-1.001) with 1 on the grid): just off
        // the point the sign is known again.
        if (ok0 && ok1 && (f0 == 0) != (f1 == 0)) {
            const Extended delta = (x1 - x0) * 1e-7L;
            Extended l = x0, r = x1, fl = f0, fr = f1;
            bool ok = true;
            if (f0 == 0) {
                l = x0 + delta;
                ok = TryEvalCompiledAtX(f, l, fl);
            } else {
                r = x1 - delta;
                ok = TryEvalCompiledAtX(f, r, fr);
            }
            Extended p = 0, fpv = 0;
            if (ok && Opposite(fl, fr) && RefineCrossing(f, l, r, fl, fr, root)) {
                Add(root);
            } else if (ok && fl != 0 && fr != 0 && FindOtherSign(f, l, r, fl > 0 ? 1 : -1, p) &&
                       TryEvalCompiledAtX(f, p, fpv)) {
                // Two more roots between the one on the grid and the next point.
                if (RefineCrossing(f, l, p, fl, fpv, root)) Add(root);
                if (RefineCrossing(f, p, r, fpv, fr, root)) Add(root);
            }
        }
        if (okp && ok0 && ok1 && f0 != 0 && !Opposite(fp, f0) && !Opposite(f0, f1) && std::fabs(f0) < std::fabs(fp) &&
            std::fabs(f0) <= std::fabs(f1)) {
            Extended p = 0;
            if (FindOtherSign(f, xp, x1, f0 > 0 ? 1 : -1, p)) {
                Extended fpv = 0;
                if (TryEvalCompiledAtX(f, p, fpv)) {
                    if (RefineCrossing(f, xp, p, fp, fpv, root)) Add(root);
                    if (RefineCrossing(f, p, x1, fpv, f1, root)) Add(root);
                }
            }
        }
    }

    const CompiledExpression& f_;
};

// The domain-edge pass over the triples of a grid walk: where the expression turns defined or undefined
// between two points before the last, the edge is closed by bisection.
class DomainEdgePass {
public:
    DomainEdgePass(const CompiledExpression& f, int n) : search_{f, RootTolerance(), roots}, n_(n) {}

    void Visit(const GridSample& before, const GridSample& p) {
        if (p.k >= n_) return;
        if (before.ok && !p.ok) search_.EdgeBisect(depth_, before.x, p.x);
        if (!before.ok && p.ok) search_.EdgeBisect(depth_, p.x, before.x);
    }

    TextStack roots;

private:
    EdgeSearch search_;
    int n_;
    int depth_ = 5 * Decimals();
};

} // namespace

TextStack SignChangeRoots(const CompiledExpression& f, int n, Extended from, Extended to) {
    GridSamples grid(f, n, from, to);
    return SignChangeRoots(f, grid);
}

TextStack SignChangeRoots(const CompiledExpression& f, GridSamples& grid) {
    SignChangePass pass(f);
    if (grid.n() < 1) return pass.roots;
    grid.WalkTurns([&pass](const GridSample& a, const GridSample& b, const GridSample& c) { pass.Visit(a, b, c); });
    pass.Finish(grid.Last());
    return pass.roots;
}

namespace {

// An end given as an expression (-pi, pi) is a rounding away from the root it names, on either side of
// it: the crossing is looked for across each end, as far as that rounding.
TextStack EndRoots(const CompiledExpression& f, Extended from, Extended to) {
    TextStack roots;
    for (const Extended end : {from, to}) {
        const Extended d = 1e-12L * std::max({std::fabs(to - from), std::fabs(end), Extended(1e-300L)});
        Extended fl = 0, fr = 0, root = 0;
        if (TryEvalCompiledAtX(f, end - d, fl) && TryEvalCompiledAtX(f, end + d, fr) && Opposite(fl, fr) &&
            RefineCrossing(f, end - d, end + d, fl, fr, root))
            roots.Push(FormatNumber(false, root));
    }
    return roots;
}

} // namespace

TextStack SignChangeRoots(const std::string& equation, int n, Extended from, Extended to) {
    return SignChangeRoots(CompileToolExpression(equation), n, from, to);
}

TextStack DomainEdgeRoots(const CompiledExpression& f, int n, Extended from, Extended to) {
    GridSamples grid(f, n, from, to);
    return DomainEdgeRoots(f, grid);
}

TextStack DomainEdgeRoots(const CompiledExpression& f, GridSamples& grid) {
    DomainEdgePass pass(f, grid.n());
    if (grid.n() < 1) return pass.roots;
    grid.WalkTurns([&pass](const GridSample&, const GridSample& b, const GridSample& c) { pass.Visit(b, c); });
    return pass.roots;
}

TextStack StationaryRoots(const std::string& equation, const CompiledExpression& f, int n, Extended from, Extended to) {
    TextStack roots;
    std::string derivative;
    try {
        derivative = Differentiate(equation);
    } catch (const EngineError& e) {
        // Without a derivative (Max, one nested past the bound) the pass has nothing to look at.
        if (e.kind() == kind::Abort) throw;
        return roots;
    }
    try {
        const TextStack candidates = SignChangeRoots(derivative, n, from, to);
        for (int i = 1; i <= candidates.count(); ++i) {
            Extended value = 0;
            if (TryEvalCompiledAtX(f, ParseNumber(candidates[i]), value) && std::fabs(value) < 1e-4L)
                roots.Push(candidates[i]);
        }
    } catch (const EngineError& e) {
        // The pass is a bonus: its failures only end it, not the whole search.
        if (EndsEvaluation(e)) throw;
    }
    return roots;
}

TextStack ExtremumRoots(const CompiledExpression& f, int n, Extended from, Extended to) {
    GridSamples grid(f, n, from, to);
    return ExtremumRoots(f, grid);
}

namespace {

// The extrema whose value is zero to within the grid's noise, minima first.
TextStack ZeroExtrema(const ExtremaPass& minima, const ExtremaPass& maxima) {
    TextStack roots;
    for (const ExtremaPass* pass : {&minima, &maxima})
        for (int i = 1; i <= pass->values.count(); ++i)
            if (std::fabs(ParseNumber(pass->values[i])) < 1e-7L) roots.Push(pass->abscissas[i]);
    return roots;
}

} // namespace

TextStack ExtremumRoots(const CompiledExpression& f, GridSamples& grid) {
    ExtremaPass minima(f, grid, false), maxima(f, grid, true);
    grid.WalkTurns([&](const GridSample& a, const GridSample& b, const GridSample& c) {
        minima.Visit(a, b, c);
        maxima.Visit(a, b, c);
    });
    return ZeroExtrema(minima, maxima);
}

namespace {

// A root where f touches zero without crossing is placed by the extremum search only as closely as f's flat
// values tell apart; its derivative crosses zero there, and closing that crossing places it fully. A
// derivative that cannot be had, or that jumps there (Abs), leaves the root as the search placed it.
TextStack SharpenTouchingRoots(const std::string& equation, const CompiledExpression& f, const TextStack& roots,
                               Extended step) {
    if (roots.empty()) return roots;
    CompiledExpression d;
    try {
        ScopedValue<bool> quiet(AskForMissingVariables(), false); // asked already for f
        d = CompileToolExpression(Differentiate(equation));
    } catch (const EngineError& e) {
        if (e.kind() == kind::Abort) throw;
        return roots;
    }
    TextStack sharpened;
    for (int i = 1; i <= roots.count(); ++i) {
        const Extended r = ParseNumber(roots[i]), a = r - step / 2, b = r + step / 2;
        Extended da = 0, db = 0, fr = 0, root = 0, fRoot = 0;
        if (TryEvalCompiledAtX(d, a, da) && TryEvalCompiledAtX(d, b, db) && Opposite(da, db) &&
            RefineCrossing(d, a, b, da, db, root) && TryEvalCompiledAtX(f, r, fr) &&
            TryEvalCompiledAtX(f, root, fRoot) && std::fabs(fRoot) <= std::fabs(fr)) {
            sharpened.Push(FormatNumber(false, root));
        } else {
            sharpened.Push(roots[i]);
        }
    }
    return sharpened;
}

// The "[" of Eqn's interval: after a "," at the group's own level, so that a "[" inside the equation (an
// inner form's range, an index) is not taken for it.
std::size_t IntervalBracket(std::string_view group) {
    std::size_t found = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const char c = group[i];
        if (c == '(' || c == '[') {
            if (c == '[' && depth == 1 && i > 0 && group[i - 1] == ',') found = i;
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        }
    }
    return found;
}

} // namespace

TextStack FindRoots(std::string equation, bool signChange, bool domainEdge, Extended from, Extended to, bool stationary,
                    bool extremum, int n) {
    if (equation.find('=') != std::string::npos)
        equation = TextBefore(equation, "=") + "-(" + TextAfter(equation, "=") + ")";
    // One compile for every pass: stored variables are read (and missing ones asked for) once.
    const CompiledExpression f = CompileToolExpression(equation);
    // One walk of the grid for the passes that look at it: each point evaluated once, one block held.
    GridSamples grid(f, n, from, to);
    SignChangePass signs(f);
    DomainEdgePass edges(f, n);
    ExtremaPass minima(f, grid, false), maxima(f, grid, true);
    if (n >= 1 && (signChange || domainEdge || extremum)) {
        grid.WalkTurns([&](const GridSample& a, const GridSample& b, const GridSample& c) {
            if (signChange) signs.Visit(a, b, c);
            if (domainEdge) edges.Visit(b, c);
            if (extremum) {
                minima.Visit(a, b, c);
                maxima.Visit(a, b, c);
            }
        });
        if (signChange) signs.Finish(grid.Last());
    }
    TextStack roots = signs.roots;
    if (signChange && n > 0) roots.PushAll(EndRoots(f, from, to));
    if (domainEdge) roots.PushAll(edges.roots);
    if (stationary) roots.PushAll(StationaryRoots(equation, f, n, from, to));
    const Extended step = n > 0 ? std::fabs(to - from) / n : 0;
    TextStack touching;
    if (extremum) {
        // An extremum whose value is small is a touching root only when that value is rounding noise: the
        // dip between two close roots ((x-1)(x-1.0001), -2.5E-9) or a near miss ((x-1)^2+1E-9) is not.
        const TextStack candidates = SharpenTouchingRoots(equation, f, ZeroExtrema(minima, maxima), step);
        const Extended lo = std::min(from, to), hi = std::max(from, to);
        for (int i = 1; i <= candidates.count(); ++i) {
            const Extended r = ParseNumber(candidates[i]);
            Extended v = 0, level = 0, around = 0;
            for (const Extended p : {std::max(lo, r - step), std::min(hi, r + step)})
                if (TryEvalCompiledAtX(f, p, around)) level = std::max(level, std::fabs(around));
            if (!TryEvalCompiledAtX(f, r, v) || std::fabs(v) > 1e-10L * level) continue;
            // The dip between two roots closer than a step is no touching root: each side crosses.
            const Extended a = std::max(lo, r - step), b = std::min(hi, r + step);
            Extended fa = 0, fb = 0, root = 0;
            if (!IsDipBetweenCloseRoots(f, r, r, step) || !TryEvalCompiledAtX(f, a, fa) ||
                !TryEvalCompiledAtX(f, b, fb)) {
                touching.Push(candidates[i]);
                continue;
            }
            if (Opposite(fa, v) && RefineCrossing(f, a, r, fa, v, root)) roots.Push(FormatNumber(false, root));
            if (Opposite(v, fb) && RefineCrossing(f, r, b, v, fb, root)) roots.Push(FormatNumber(false, root));
        }
    }
    roots = SharpenMultipleRoots(equation, MergeMultipleRoots(f, roots, touching, step, from, to), step);
    return SortAndMergeKeepingCloseRoots(f, roots, step);
}

std::string IntervalText(Extended from, Extended to) {
    return "[" + FormatNumber(true, from) + "; " + FormatNumber(true, to) + "]";
}

namespace {

// The roots of one Eqn form as a list text, empty when there are none; `searched` receives the interval.
std::string EquationRoots(const std::string& argument, int decimalsLimit, Extended* searchedFrom,
                          Extended* searchedTo) {
    NestingGuard nesting; // inner forms expand recursively
    const uint8_t capped = static_cast<uint8_t>(std::clamp<int>(std::min<int>(Decimals(), decimalsLimit), 0, 255));
    ScopedValue<uint8_t> decimals(Decimals(), capped);

    // [-15, 15] when the form gives no interval, at the grid step of the equation window's default.
    Extended from = -15, to = 15;
    int n = 150;
    std::string text = argument;
    ExpandInnerForms(text);

    std::string equation = text;
    const std::size_t open = IntervalBracket(text);
    if (open != std::string::npos) {
        const std::size_t close = text.find(']', open);
        const std::size_t last = close == std::string::npos || close < open ? text.size() : close;
        // The interval and count read the stored variables, as every bound of a tool does.
        const TextStack items = SplitList(EvalToText(text.substr(open + 1, last - open - 1), true), ',');
        // The leading "(" and the "," before "[" are not part of the equation.
        equation = open >= 2 ? text.substr(1, open - 2) : std::string();
        if (items.count() >= 2) {
            from = ParseNumber(items[1]);
            to = ParseNumber(items[2]);
        }
        if (items.count() == 3) n = RoundToInt(ParseNumber(items[3]));
    }
    if (searchedFrom) *searchedFrom = from;
    if (searchedTo) *searchedTo = to;
    return JoinList(FindRoots(equation, true, true, from, to, false, true, n), false);
}

} // namespace

std::string EquationRoots(const std::string& argument, int decimalsLimit) {
    return EquationRoots(argument, decimalsLimit, nullptr, nullptr);
}

std::string ExpandEquation(const std::string& argument, int decimalsLimit) {
    Extended from = 0, to = 0;
    std::string roots = EquationRoots(argument, decimalsLimit, &from, &to);
    // An empty value would print as an empty line.
    if (roots.empty()) Raise(kind::MathError, std::string(msg::NoRootInInterval) + IntervalText(from, to));
    return roots;
}

} // namespace drovane
