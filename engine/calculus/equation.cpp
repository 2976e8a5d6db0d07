#include "engine/calculus/equation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/calculus/derivative.h"
#include "engine/calculus/extrema.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/tokenizer.h"

namespace drovane {
namespace {

// Bisection of an 80-bit bracket needs well under 200 halvings; more means the ends are adjacent
// floating-point values that no stop condition can separate.
constexpr int kMaxHalvings = 1000;

bool Opposite(Extended a, Extended b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Halves a bracket with a sign change; true with the root when it closes on a zero, false at a jump.
bool HalveSignChange(const CompiledExpression& f, Extended tol, Extended l, Extended r, Extended fl, Extended fr,
                     Extended& root) {
    Extended previousFm = fl;
    for (int step = 0; step < kMaxHalvings; ++step) {
        const Extended m = (l + r) / 2;
        if (std::fabs(m - l) + std::fabs(l - r) < 1e-10L && std::fabs(previousFm - fr) + std::fabs(fl - fr) > 1e-5L)
            return false;
        if (std::fabs(l - r) < tol && std::fabs(fl - fr) < 1e-4L) {
            root = m;
            return true;
        }
        Extended fm = 0;
        if (!TryEvalCompiledAtX(f, m, fm)) return false;
        if (std::fabs(fm) < tol) {
            root = m;
            return true;
        }
        if (fm * fl >= 0) {
            l = m;
            fl = fm;
        } else {
            r = m;
            fr = fm;
        }
        previousFm = fm;
    }
    return false;
}

struct EdgeSearch {
    const CompiledExpression& f;
    Extended tol;
    stack& roots;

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
        const std::string r = ExpandEquation(group, 12);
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

Extended RootTolerance() {
    return Decimals() < 15 ? std::pow(10.0L, -static_cast<Extended>(Decimals())) : 1e-14L;
}

stack SignChangeRoots(const std::string& equation, int n, Extended from, Extended to) {
    const CompiledExpression f = CompileExpression(equation, true, "x");
    stack roots;
    if (n < 1) return roots;
    const Extended tol = RootTolerance();
    Extended x0 = GridPoint(from, to, 0, n), f0 = 0;
    bool ok0 = TryEvalCompiledAtX(f, x0, f0);
    for (int k = 0; k < n; ++k) {
        CheckStop();
        if (ok0 && f0 == 0) roots.Push(FormatNumber(false, x0));
        const Extended x1 = GridPoint(from, to, k + 1, n);
        Extended f1 = 0;
        const bool ok1 = TryEvalCompiledAtX(f, x1, f1);
        Extended root = 0;
        if (ok0 && ok1 && Opposite(f0, f1) && HalveSignChange(f, tol, x0, x1, f0, f1, root))
            roots.Push(FormatNumber(false, root));
        x0 = x1;
        f0 = f1;
        ok0 = ok1;
    }
    // The last grid point is tested for an exact zero like the others, so a root at `to` is reported.
    if (ok0 && f0 == 0) roots.Push(FormatNumber(false, x0));
    return roots;
}

stack DomainEdgeRoots(const std::string& equation, int n, Extended from, Extended to) {
    const CompiledExpression f = CompileExpression(equation, false, "");
    stack roots;
    if (n < 1) return roots;
    EdgeSearch search{f, RootTolerance(), roots};
    const int depth = 5 * Decimals();
    Extended previous = GridPoint(from, to, 0, n), value = 0;
    bool definedBefore = TryEvalCompiledAtX(f, previous, value);
    for (int j = 1; j <= n - 1; ++j) {
        CheckStop();
        const Extended x = GridPoint(from, to, j, n);
        const bool defined = TryEvalCompiledAtX(f, x, value);
        if (definedBefore && !defined) search.EdgeBisect(depth, previous, x);
        if (!definedBefore && defined) search.EdgeBisect(depth, x, previous);
        previous = x;
        definedBefore = defined;
    }
    return roots;
}

stack StationaryRoots(const std::string& equation, int n, Extended from, Extended to) {
    stack roots;
    try {
        const stack candidates = SignChangeRoots(Differentiate(equation), n, from, to);
        const CompiledExpression f = CompileExpression(equation, false, "");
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

stack ExtremumRoots(const std::string& equation, int n, Extended from, Extended to) {
    stack minimumX, maximumX;
    const stack minima = FindExtrema(equation, n, minimumX, false, from, to);
    const stack maxima = FindExtrema(equation, n, maximumX, true, from, to);
    stack roots;
    for (int i = 1; i <= minima.count(); ++i)
        if (std::fabs(ParseNumber(minima[i])) < 1e-7L) roots.Push(minimumX[i]);
    for (int i = 1; i <= maxima.count(); ++i)
        if (std::fabs(ParseNumber(maxima[i])) < 1e-7L) roots.Push(maximumX[i]);
    return roots;
}

stack FindRoots(std::string equation, bool signChange, bool domainEdge, Extended from, Extended to, bool stationary,
                bool extremum, int n) {
    if (equation.find('=') != std::string::npos)
        equation = TextBefore(equation, "=") + "-(" + TextAfter(equation, "=") + ")";
    stack roots = signChange ? SignChangeRoots(equation, n, from, to) : stack();
    if (domainEdge) roots.PushAll(DomainEdgeRoots(equation, n, from, to));
    if (stationary) roots.PushAll(StationaryRoots(equation, n, from, to));
    if (extremum) roots.PushAll(ExtremumRoots(equation, n, from, to));
    roots.SortAndMerge(true);
    return roots;
}

std::string ExpandEquation(const std::string& argument, int decimalsLimit) {
    NestingGuard nesting; // inner forms expand recursively
    const uint8_t capped = static_cast<uint8_t>(std::clamp<int>(std::min<int>(Decimals(), decimalsLimit), 0, 255));
    ScopedValue<uint8_t> decimals(Decimals(), capped);

    Extended from = -10, to = 10;
    int n = 100;
    std::string text = argument;
    ExpandInnerForms(text);

    std::string equation = text;
    const std::size_t open = text.find('[');
    if (open != std::string::npos) {
        const std::size_t close = text.find(']');
        const std::size_t last = close == std::string::npos || close < open ? text.size() : close;
        const stack items = SplitList(EvalToText(text.substr(open + 1, last - open - 1), false), ',');
        // The leading "(" and the "," before "[" are not part of the equation.
        equation = open >= 2 ? text.substr(1, open - 2) : std::string();
        if (items.count() >= 2) {
            from = ParseNumber(items[1]);
            to = ParseNumber(items[2]);
        }
        if (items.count() == 3) n = RoundToInt(ParseNumber(items[3]));
    }
    return JoinList(FindRoots(equation, true, true, from, to, false, true, n), false);
}

} // namespace drovane
