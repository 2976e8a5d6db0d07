// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/derivative.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/calculus/derivative_graph.h"
#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/tokenizer.h"

namespace drovane {
namespace {

using namespace derivative;

// ---------------------------------------------------------------------------------------------
// Differentiation on the graph, each node once.

class Deriver {
public:
    explicit Deriver(Graph& g) : g_(g) {}

    Id D(Id t) {
        if (!g_.HasX(t)) return g_.Int(0);
        const auto found = memo_.find(t);
        if (found != memo_.end()) return found->second;
        NestingGuard guard;
        CheckStop();
        const Node& n = g_[t];
        Id r = -1;
        switch (n.kind) {
        case Kind::X:
            r = g_.Int(1);
            break;
        case Kind::Add: {
            std::vector<Id> terms;
            terms.reserve(n.kids.size());
            for (Id kid : n.kids) terms.push_back(D(kid));
            r = g_.Sum(terms);
            break;
        }
        case Kind::Mul:
            r = Product(t);
            break;
        case Kind::Pow:
            r = Power(t);
            break;
        case Kind::Call:
            r = Call(t);
            break;
        case Kind::Opaque:
            r = Operator(t);
            break;
        default:
            r = g_.Int(0);
        }
        memo_.emplace(t, r);
        return r;
    }

private:
    Id Operator(Id t) {
        const Node& n = g_[t];
        if (n.text == "!") Raise(kind::MathError, msg::DerivativeOfFactorial);
        if (n.text == "," || n.text == "[") Raise(kind::MathError, msg::DerivativeOfList);
        // "a:b" is worth b; an assignment is worth what it stores.
        const Kind left = g_[n.kids[0]].kind;
        if (n.text == ":" || (n.text == "=" && (left == Kind::Name || left == Kind::X))) return D(n.kids[1]);
        // A comparison is 0 or 1, which x changes only where the sides meet.
        return g_.Int(0);
    }

    // The items of a list of arguments, "a,b,c".
    std::vector<Id> Items(Id t) const {
        const Node& n = g_[t];
        if (n.kind != Kind::Opaque || n.text != ",") return {t};
        std::vector<Id> items;
        for (Id kid : n.kids) {
            const std::vector<Id> more = Items(kid);
            items.insert(items.end(), more.begin(), more.end());
        }
        return items;
    }

    // Calls without a rule of the table: a choice and a sum go by their parts, a function that rounds is
    // flat, any other is said to have no derivative here rather than given a wrong 0.
    Id WithoutRule(Id t) {
        const Node& n = g_[t];
        const std::vector<Id> items = Items(n.kids[0]);
        if (n.text == "If" && items.size() == 3) {
            const Id a = D(items[1]), b = D(items[2]);
            if (a == b && g_.IsNum(a)) return a;
            return g_.Call("If", g_.Opaque(",", {g_.Opaque(",", {items[0], a}), b}));
        }
        if (n.text == "Sum" && items.size() == 2 && g_[items[1]].kind == Kind::Literal) {
            const Id term = D(items[0]);
            if (g_.IsNum(term) && g_.Value(term).Sign() == 0) return term;
            return g_.Call("Sum", g_.Opaque(",", {term, items[1]}));
        }
        if (IsStepFunction(n.text)) return g_.Int(0);
        if (!IsBuiltin(n.text)) Raise(kind::Exception, std::string(msg::UndefinedFunction) + n.text);
        Raise(kind::MathError, std::string(msg::DerivativeOfFunction) + n.text);
    }

    // A product with factors under the fraction bar takes the quotient rule, as a student does:
    // (u/v)' = (u'v - uv')/v^2, with the factors the whole numerator shares with v^2 cancelled.
    Id Product(Id t) {
        const Node& n = g_[t];
        std::vector<Id> constant, up, down, varying;
        for (Id f : n.kids) {
            if (!g_.HasX(f)) {
                constant.push_back(f);
                continue;
            }
            varying.push_back(f);
            if (g_.NegativeExponent(f))
                down.push_back(g_.Inverse(f));
            else
                up.push_back(f);
        }
        Id rest = -1;
        if (!up.empty() && !down.empty()) {
            const Id u = g_.Product(up), v = g_.Product(down);
            const Id top = g_.Sum({g_.Product({D(u), v}), g_.Neg(g_.Product({u, D(v)}))});
            rest = Quotient(top, g_.Power(v, g_.Int(2)));
        } else if (!down.empty() || std::any_of(up.begin(), up.end(), [&](Id f) { return Fractional(f); })) {
            // Reciprocals and roots leave a sum of fractions, often shorter over one bar.
            rest = Quotient(Factors(varying, 0, varying.size()), g_.Int(1));
        } else {
            rest = Factors(varying, 0, varying.size());
        }
        constant.push_back(rest);
        return g_.Product(constant);
    }

    bool Fractional(Id f) const {
        const Node& n = g_[f];
        return n.kind == Kind::Pow && g_.IsNum(n.kids[1]) && !g_.Value(n.kids[1]).IsInteger();
    }

    // The product rule over f[lo, hi): flat for a few factors, half by half beyond, so that the text
    // grows as n·log n and not as n².
    Id Factors(const std::vector<Id>& f, std::size_t lo, std::size_t hi) {
        if (hi - lo == 1) return D(f[lo]);
        if (hi - lo <= kFlatProductRule) {
            std::vector<Id> terms;
            for (std::size_t i = lo; i < hi; ++i) {
                std::vector<Id> items(f.begin() + static_cast<long>(lo), f.begin() + static_cast<long>(hi));
                items[i - lo] = D(f[i]);
                terms.push_back(g_.Product(items));
            }
            return g_.Sum(terms);
        }
        NestingGuard guard;
        const std::size_t mid = lo + (hi - lo) / 2;
        const auto range = [&](std::size_t a, std::size_t b) {
            return g_.Product(std::vector<Id>(f.begin() + static_cast<long>(a), f.begin() + static_cast<long>(b)));
        };
        const Id left = range(lo, mid), right = range(mid, hi);
        return g_.Sum({g_.Product({Factors(f, lo, mid), right}), g_.Product({left, Factors(f, mid, hi)})});
    }

    // The exponent of base in a term, when it is a number; 0 when the term does not hold it.
    Rational ExponentIn(Id term, Id base) const {
        const auto of = [&](Id f, Rational& e) {
            if (f == base) {
                e = Rational(1);
                return true;
            }
            const Node& n = g_[f];
            if (n.kind == Kind::Pow && n.kids[0] == base) {
                e = g_.IsNum(n.kids[1]) ? g_.Value(n.kids[1]) : Rational(0);
                return true;
            }
            return false;
        };
        Rational e(0);
        const Node& n = g_[term];
        if (n.kind == Kind::Mul) {
            for (Id kid : n.kids)
                if (of(kid, e)) return e;
            return Rational(0);
        }
        of(term, e);
        return e;
    }

    // The numerator over the denominator as written, multiplied out, or over a common denominator of its
    // own fractions (x+2 over 2(x+1)Sqrt(x+1), not Sqrt(x+1)-x/(2Sqrt(x+1)) over x+1): the shortest.
    Id Quotient(Id top, Id den) {
        Id best = Cancel(top, den);
        std::size_t length = Length(best);
        if (length > kTidyText) return best;
        const auto consider = [&](Id t, Id d) {
            const Id candidate = Cancel(t, d);
            const std::size_t l = Length(candidate);
            if (l < length) {
                best = candidate;
                length = l;
            }
        };
        const Id expanded = Expand(top);
        if (expanded != top) consider(expanded, den);
        Id common = -1;
        if (CommonDenominator(top, common)) {
            // Term by term first, so that each term's own denominator cancels before anything is multiplied out.
            std::vector<Id> terms;
            for (Id term : g_[top].kids) terms.push_back(g_.Product({term, common}));
            const Id t = Expand(g_.Sum(terms));
            consider(t, g_.Product({den, common}));
        }
        return best;
    }

    std::size_t Length(Id t) {
        std::string text;
        try {
            Printer(g_, text, kTidyText).Expr(t);
        } catch (const PastBound&) {
            return kTidyText + 1;
        }
        return text.size();
    }

    // t multiplied out, a few levels deep (x*(x-1) inside a product of sums), while it stays a few dozen terms.
    Id Expand(Id t) {
        for (int level = 0; level < 4; ++level) {
            const Id next = ExpandOnce(t);
            if (next == t) break;
            t = next;
        }
        return t;
    }

    // The terms of t with every product of sums multiplied out, or t itself past a few dozen terms.
    Id ExpandOnce(Id t) {
        std::vector<Id> terms;
        const Node& n = g_[t];
        const std::vector<Id> parts = n.kind == Kind::Add ? n.kids : std::vector<Id>{t};
        for (Id part : parts) {
            std::vector<Id> product{g_.Int(1)};
            const Node& pn = g_[part];
            const std::vector<Id> factors = pn.kind == Kind::Mul ? pn.kids : std::vector<Id>{part};
            for (Id f : factors) {
                const Node& fn = g_[f];
                long k = 1;
                Id sum = f;
                if (fn.kind == Kind::Pow && g_[fn.kids[0]].kind == Kind::Add && g_.IsNum(fn.kids[1]) &&
                    g_.Value(fn.kids[1]).ToLong(k) && k >= 1 && k <= 4)
                    sum = fn.kids[0];
                else
                    k = 1;
                for (long j = 0; j < k; ++j) {
                    const std::vector<Id> by = g_[sum].kind == Kind::Add ? g_[sum].kids : std::vector<Id>{sum};
                    if (product.size() * by.size() > kExpandTerms) return t;
                    std::vector<Id> next;
                    for (Id a : product)
                        for (Id b : by) next.push_back(g_.Product({a, b}));
                    product = std::move(next);
                }
            }
            terms.insert(terms.end(), product.begin(), product.end());
            if (terms.size() > kExpandTerms) return t;
        }
        return g_.Sum(terms);
    }

    // What every term of a sum is multiplied by to leave no fraction in it: the denominators' least
    // common multiple and each base's most negative numeric exponent; false when nothing is under a bar.
    bool CommonDenominator(Id top, Id& common) {
        const Node& tn = g_[top];
        if (tn.kind != Kind::Add) return false;
        mpz_t lcm;
        DROVANE_GMP(mpz_init_set_ui)(lcm, 1);
        std::vector<std::pair<Id, Rational>> lowest;
        for (Id term : tn.kids) {
            const Node& n = g_[term];
            const std::vector<Id> factors = n.kind == Kind::Mul ? n.kids : std::vector<Id>{term};
            for (Id f : factors) {
                if (g_.IsNum(f)) {
                    DROVANE_GMP(mpz_lcm)(lcm, lcm, g_.Value(f).Denominator());
                    continue;
                }
                const Node& fn = g_[f];
                if (fn.kind != Kind::Pow || !g_.IsNum(fn.kids[1]) || g_.Value(fn.kids[1]).Sign() >= 0) continue;
                const Id base = fn.kids[0];
                const Rational& e = g_.Value(fn.kids[1]);
                const auto it =
                    std::find_if(lowest.begin(), lowest.end(), [&](const auto& p) { return p.first == base; });
                if (it == lowest.end())
                    lowest.emplace_back(base, e);
                else if (e < it->second)
                    it->second = e;
            }
        }
        const bool any = DROVANE_GMP(_mpz_cmp_ui)(lcm, 1) != 0 || !lowest.empty();
        if (any) {
            std::vector<Id> items;
            Rational c;
            DROVANE_GMP(mpq_set_z)(c.Raw(), lcm);
            items.push_back(g_.Number(c));
            for (const auto& [base, e] : lowest) items.push_back(g_.Power(base, g_.Number(-e)));
            common = g_.Product(items);
        }
        DROVANE_GMP(mpz_clear)(lcm);
        return any;
    }

    Id Cancel(Id top, Id den) {
        const Node& tn = g_[top];
        if (tn.kind != Kind::Add) return g_.Product({top, g_.Inverse(den)});
        const std::vector<Id> factors = g_[den].kind == Kind::Mul ? g_[den].kids : std::vector<Id>{den};
        std::vector<Id> divisors, remaining;
        for (Id f : factors) {
            Id base = f;
            Rational k(1);
            if (g_[f].kind == Kind::Pow) {
                base = g_[f].kids[0];
                if (!g_.IsNum(g_[f].kids[1]) || g_.IsNum(base)) {
                    remaining.push_back(f);
                    continue;
                }
                k = g_.Value(g_[f].kids[1]);
            } else if (g_.IsNum(f)) {
                remaining.push_back(f);
                continue;
            }
            Rational m = k;
            for (Id term : tn.kids) {
                const Rational e = ExponentIn(term, base);
                if (e < m) m = e;
                if (m.Sign() <= 0) break;
            }
            if (m.Sign() > 0) {
                divisors.push_back(g_.Power(base, g_.Number(-m)));
                remaining.push_back(g_.Power(base, g_.Number(k + -m)));
            } else {
                remaining.push_back(f);
            }
        }
        if (divisors.empty()) return g_.Product({top, g_.Inverse(den)});
        std::vector<Id> terms;
        for (Id term : tn.kids) {
            std::vector<Id> items = divisors;
            items.push_back(term);
            terms.push_back(g_.Product(items));
        }
        return g_.Product({g_.Sum(terms), g_.Inverse(g_.Product(remaining))});
    }

    Id Power(Id t) {
        const Id b = g_[t].kids[0], e = g_[t].kids[1];
        if (!g_.HasX(e)) return g_.Product({e, g_.Power(b, g_.Sum({e, g_.Int(-1)})), D(b)});
        if (!g_.HasX(b)) return g_.Product({g_.Call("Ln", b), t, D(e)});
        // u^v·(v·u'/u + v'·ln u)
        return g_.Product({t, g_.Sum({g_.Product({e, D(b), g_.Inverse(b)}), g_.Product({D(e), g_.Call("Ln", b)})})});
    }

    Id Call(Id t) {
        const Node& n = g_[t];
        const Id u = n.kids[0];
        const Rule rule = FindRule(n.text);
        const Node& un = g_[u];
        const bool pair = un.kind == Kind::Opaque && un.text == "," && un.kids.size() == 2;
        if (rule == Rule::LogBase || (rule == Rule::Log10 && pair && n.text == "Log")) {
            // The logarithm to a base is a quotient of natural logarithms.
            if (!pair) Raise(kind::MathError, std::string(msg::DerivativeOfFunction) + n.text); // no base
            const Id base = un.kids[0], of = un.kids[1];
            return D(g_.Product({g_.Call("Ln", of), g_.Inverse(g_.Call("Ln", base))}));
        }
        if (rule == Rule::None) return WithoutRule(t);
        if (AngleFactor() != 1) return g_.Product({Outer(rule, u), Unit(rule), D(u)});
        return g_.Product({Outer(rule, u), D(u)});
    }

    // In degrees and grads Sin(u) is sin(k·u), k radians to the unit, and Arcsin(u) is arcsin(u)/k: their
    // derivatives carry k and 1/k, to the digits the unit's factor has.
    Id Unit(Rule rule) {
        const Extended k = AngleFactor();
        Extended factor = 1;
        switch (rule) {
        case Rule::Sin:
        case Rule::Cos:
        case Rule::Tan:
        case Rule::Cotan:
            factor = k;
            break;
        case Rule::Arcsin:
        case Rule::Arccos:
        case Rule::Arctan:
        case Rule::Arccotan:
            factor = 1 / k;
            break;
        default:
            return g_.Int(1);
        }
        // A factor of its own, not merged into the coefficient, where its twenty digits would make a fraction.
        char text[64];
        std::snprintf(text, sizeof text, "%.20Lg", factor);
        return g_.Atom(Kind::Literal, text);
    }

    // The derivative of f(u) with respect to u.
    Id Outer(Rule rule, Id u) {
        Graph& g = g_;
        const auto square = [&] { return g.Power(u, g.Int(2)); };
        const auto oneMinusSquare = [&] { return g.Sum({g.Int(1), g.Neg(square())}); };
        const Id minusHalf = g.Number(Rational(-1, 2));
        switch (rule) {
        case Rule::Sin:
            return g.Call("Cos", u);
        case Rule::Cos:
            return g.Neg(g.Call("Sin", u));
        case Rule::Tan:
            return g.Sum({g.Int(1), g.Power(g.Call("Tan", u), g.Int(2))});
        case Rule::Ln:
            return g.Inverse(u);
        case Rule::Cotan:
            return g.Neg(g.Power(g.Call("Sin", u), g.Int(-2)));
        case Rule::Arcsin:
            return g.Power(oneMinusSquare(), minusHalf);
        case Rule::Arccos:
            return g.Neg(g.Power(oneMinusSquare(), minusHalf));
        case Rule::Arctan:
            return g.Inverse(g.Sum({g.Int(1), square()}));
        case Rule::Arccotan:
            return g.Neg(g.Inverse(g.Sum({g.Int(1), square()})));
        case Rule::Exp:
            return g.Call("Exp", u);
        case Rule::Log10:
            return g.Inverse(g.Product({u, g.Call("Ln", g.Int(10))}));
        case Rule::Log2:
            return g.Inverse(g.Product({u, g.Call("Ln", g.Int(2))}));
        case Rule::Abs:
            return g.Product({u, g.Inverse(g.Call("Abs", u))});
        case Rule::Sinh:
            return g.Call("Cosh", u);
        case Rule::Cosh:
            return g.Call("Sinh", u);
        case Rule::Tanh:
            return g.Sum({g.Int(1), g.Neg(g.Power(g.Call("Tanh", u), g.Int(2)))});
        case Rule::Asinh:
            return g.Power(g.Sum({square(), g.Int(1)}), minusHalf);
        case Rule::Acosh:
            return g.Power(g.Sum({square(), g.Int(-1)}), minusHalf);
        case Rule::Atanh:
            return g.Inverse(oneMinusSquare());
        default:
            return g.Int(0);
        }
    }

    Graph& g_;
    std::unordered_map<Id, Id> memo_;
};

} // namespace

std::string Differentiate(std::string text) {
    StripComments(text);
    Graph g;
    const Id f = Reader(g).Read(std::move(text));
    const Id d = Deriver(g).D(f);
    std::string out;
    Printer(g, out).Expr(d);
    return out;
}

} // namespace drovane
