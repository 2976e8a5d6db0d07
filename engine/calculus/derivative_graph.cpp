// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/derivative_graph.h"

#include <functional>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_read.h"
#include "engine/core/stop.h"

namespace drovane::derivative {

// Turns a stream of postfix tokens into a graph of shared expression nodes, simplified while it is
// built. The builder keeps operands on a stack, where a chain of sums or products stays open as a
// run until something takes it as an operand. Closing a run calls the graph's sum or product,
// which gathers like terms or factors into canonical nodes. New nodes are interned, so an equal
// node gets the same id and comparing ids compares structure. Constant parts without names may be
// handed to the evaluator and replaced by an exact number.
[[noreturn]] void TooLong() {
    Raise(kind::MathError, msg::DerivativeTooLong);
}

// Matches the exact spelling, case included, and gives None for an unlisted name.
// Builder::Function also reads the result: a call with a rule is not folded, so adding a name here
// keeps its constant calls symbolic.
Rule FindRule(std::string_view name) {
    static const std::unordered_map<std::string_view, Rule> rules = {
        {"Sin", Rule::Sin},
        {"Cos", Rule::Cos},
        {"Tg", Rule::Tan},
        {"Tan", Rule::Tan},
        {"Ln", Rule::Ln},
        {"Cotg", Rule::Cotan},
        {"Cotan", Rule::Cotan},
        {"Arcsin", Rule::Arcsin},
        {"Asin", Rule::Arcsin},
        {"Arccos", Rule::Arccos},
        {"Acos", Rule::Arccos},
        {"Arctg", Rule::Arctan},
        {"Arctan", Rule::Arctan},
        {"Atan", Rule::Arctan},
        {"Arccotg", Rule::Arccotan},
        {"Acotan", Rule::Arccotan},
        {"Arccotan", Rule::Arccotan},
        {"Exp", Rule::Exp},
        {"Log", Rule::Log10},
        {"Log10", Rule::Log10},
        {"Log2", Rule::Log2},
        {"Abs", Rule::Abs},
        {"Sinh", Rule::Sinh},
        {"Cosh", Rule::Cosh},
        {"Tanh", Rule::Tanh},
        {"Asinh", Rule::Asinh},
        {"Arcsinh", Rule::Asinh},
        {"Acosh", Rule::Acosh},
        {"Arccosh", Rule::Acosh},
        {"Atanh", Rule::Atanh},
        {"Arctanh", Rule::Atanh},
        {"Logarit", Rule::LogBase},
    };
    const auto it = rules.find(name);
    return it == rules.end() ? Rule::None : it->second;
}

// Writes t as c times rest, with rest = -1 for a plain number. It relies on MakeProduct putting a
// product's number first: 3·x·y gives c = 3 and rest = x·y.
void Graph::Split(Id t, Rational& c, Id& rest) {
    const Node& n = (*this)[t];
    if (n.kind == Kind::Num) {
        c = Value(t);
        rest = -1;
    } else if (n.kind == Kind::Mul && IsNum(n.kids.front())) {
        c = Value(n.kids.front());
        // With one factor left MakeProduct returns that factor itself, so 3·x yields the same rest
        // as a bare x and the two meet as like terms in Sum.
        rest = MakeProduct(Rational(1), std::vector<Id>(n.kids.begin() + 1, n.kids.end()));
    } else {
        c = Rational(1);
        rest = t;
    }
}

// Flattens nested sums and adds up the coefficients of equal rests: 2x+3-x collects x with 2-1 and
// the number 3, giving x+3. Terms keep the order of first appearance and are not sorted, so x+1
// and 1+x are different nodes.
Id Graph::Sum(const std::vector<Id>& items) {
    struct Term {
        Rational c;
        Id rest;
    };
    std::vector<Term> terms;
    std::unordered_map<Id, std::size_t> where;
    std::function<void(Id, const Rational&)> item = [&](Id t, const Rational& k) {
        if ((*this)[t].kind == Kind::Add) {
            const std::vector<Id> kids = (*this)[t].kids;
            for (Id kid : kids) item(kid, k);
            return;
        }
        Rational c;
        Id rest;
        Split(t, c, rest);
        c = c * k;
        if (rest >= 0 && (*this)[rest].kind == Kind::Add) {
            // A number times a sum joins the sum term by term: (x-1)-(x+1) is -2.
            const std::vector<Id> kids = (*this)[rest].kids;
            for (Id kid : kids) item(kid, c);
            return;
        }
        // All plain numbers share the key -1 and so end in one term. The map holds indices, which
        // stay valid when terms grows.
        const auto [it, fresh] = where.try_emplace(rest, terms.size());
        if (fresh)
            terms.push_back({std::move(c), rest});
        else
            terms[it->second].c = terms[it->second].c + c;
    };
    const Rational one(1);
    for (Id t : items) item(t, one);
    std::vector<Id> kids;
    for (const Term& t : terms) {
        if (t.c.Sign() == 0) continue;
        kids.push_back(t.rest < 0 ? Number(t.c) : Scale(t.c, t.rest));
    }
    if (kids.empty()) return Int(0);
    if (kids.size() == 1) return kids.front();
    Node n{Kind::Add};
    n.kids = std::move(kids);
    return Intern(std::move(n));
}

// Numbers multiply into coef; other factors are grouped by base with their exponents listed. The
// exponents are then added: 3·x·x^2 has base x with exponents 1 and 2, and becomes 3·x^3.
Id Graph::Product(const std::vector<Id>& items) {
    if (items.size() == 1 && (*this)[items.front()].kind != Kind::Mul) {
        // One factor is itself; a lone sum keeps its own signs (-a-b, not -(a+b)).
        return items.front();
    }
    Rational coef(1);
    struct Factor {
        Id base;
        std::vector<Id> exponents;
    };
    std::vector<Factor> factors;
    std::unordered_map<Id, std::size_t> where;
    const Id one = Int(1);
    auto gather = [&](Id base, Id exponent) {
        // A sum of negative terms to a whole power gives its sign to the coefficient: -(x+1), not (-x-1).
        long k = 0;
        if ((*this)[base].kind == Kind::Add && IsNum(exponent) && Value(exponent).ToLong(k) && AllNegative(base)) {
            base = NegatedSum(base);
            // An even power loses the sign, (-x-1)^2 being (x+1)^2. The test is against 0 because
            // k % 2 is -1 for a negative odd k, as in a reciprocal.
            if (k % 2 != 0) coef = -coef;
        }
        const auto [it, fresh] = where.try_emplace(base, factors.size());
        if (fresh)
            factors.push_back({base, {exponent}});
        else
            factors[it->second].exponents.push_back(exponent);
    };
    std::function<void(Id)> item = [&](Id t) {
        const Node& n = (*this)[t];
        switch (n.kind) {
        case Kind::Num:
            coef = coef * Value(t);
            return;
        case Kind::Mul: {
            const std::vector<Id> kids = n.kids;
            for (Id kid : kids) item(kid);
            return;
        }
        case Kind::Pow:
            gather(n.kids[0], n.kids[1]);
            return;
        default:
            gather(t, one);
        }
    };
    for (Id t : items) item(t);
    if (coef.Sign() == 0) return Int(0);
    std::vector<Id> out;
    for (Factor& f : factors) {
        // Sum can cancel exponents of any form: 2^x·2^(1-x) adds up to exponent 1, Power returns
        // the number 2, and that goes into coef below.
        const Id e = f.exponents.size() == 1 ? f.exponents.front() : Sum(f.exponents);
        const Id p = Power(f.base, e);
        const Node& n = (*this)[p];
        if (n.kind == Kind::Num) {
            coef = coef * Value(p);
        } else if (n.kind == Kind::Mul) {
            // Power can hand back a product, as when Sqrt(2x)·Sqrt(2x) reaches exponent 1 and
            // gives 2·x. Its kids are spread out so that the number joins coef and no product
            // nests in another.
            for (Id kid : n.kids) {
                if (IsNum(kid))
                    coef = coef * Value(kid);
                else
                    out.push_back(kid);
            }
        } else {
            out.push_back(p);
        }
    }
    // Checked again because a power made in the loop may itself have been the number 0.
    if (coef.Sign() == 0) return Int(0);
    // A fixed order gives x·Sin(x) and Sin(x)·x the same kids, hence the same id.
    std::sort(out.begin(), out.end(), [this](Id a, Id b) { return Before(a, b); });
    return MakeProduct(coef, std::move(out));
}

Id Graph::Power(Id b, Id e) {
    const Node& bn = (*this)[b];
    if (IsNum(e)) {
        const Rational& ev = Value(e);
        // Tested before the base is looked at, so 0^0 also becomes 1.
        if (ev.Sign() == 0) return Int(1);
        if (ev.IsOne()) return b;
        long k = 0;
        const bool integer = ev.ToLong(k);
        if (bn.kind == Kind::Num) {
            const Rational& bv = Value(b);
            if (bv.IsOne()) return Int(1);
            if (bv.Sign() == 0 && ev.Sign() > 0) return Int(0);
            Rational r;
            // Only whole exponents are worked out, and only when Rational::Power succeeds;
            // otherwise the power stays a node, as 2^(1/2) does.
            if (integer && bv.Power(k, r)) return Number(r);
        }
        // (b^f)^k is b^(f·k) for a whole k: also where b is negative or f is a fraction.
        if (integer && bn.kind == Kind::Pow) {
            // Sqrt(x)^2 has exponent 1/2·2 = 1 and becomes x. The reverse, (x^2)^(1/2), is left
            // alone because it equals |x|.
            const Id base = bn.kids[0], f = bn.kids[1];
            return Power(base, Product({f, e}));
        }
        // (2x)^3 becomes 8·x^3. A fractional power is not spread: Sqrt(a·b) can be real where a
        // and b are both negative and their own roots are not.
        if (integer && bn.kind == Kind::Mul) {
            const std::vector<Id> kids = bn.kids;
            std::vector<Id> powers;
            for (Id kid : kids) powers.push_back(Power(kid, e));
            return Product(powers);
        }
    } else if (bn.kind == Kind::Num && Value(b).IsOne()) {
        return Int(1);
    }
    Node n{Kind::Pow};
    n.kids = {b, e};
    return Intern(std::move(n));
}

Id Graph::NegatedSum(Id sum) {
    const std::vector<Id> kids = (*this)[sum].kids;
    std::vector<Id> terms;
    for (Id kid : kids) {
        Rational c;
        Id rest;
        Split(kid, c, rest);
        terms.push_back(rest < 0 ? Number(-c) : Scale(-c, rest));
    }
    return Sum(terms);
}

// Requiring every term to be negative keeps the sign change one-way; with mixed signs x-1 and 1-x
// would turn into each other.
bool Graph::AllNegative(Id sum) const {
    const std::vector<Id>& kids = (*this)[sum].kids;
    return std::all_of(kids.begin(), kids.end(), [this](Id t) { return IsNegative(t); });
}

// Looks at the sign of the leading number, so x^(-n) counts as well as x^(-2).
bool Graph::NegativeExponent(Id f) const {
    const Node& n = (*this)[f];
    return n.kind == Kind::Pow && IsNegative(n.kids[1]);
}

// Judges the written coefficient and not the value: -a is negative here whatever a holds, and a
// sum is not.
bool Graph::IsNegative(Id t) const {
    const Node& n = (*this)[t];
    if (n.kind == Kind::Num) return Value(t).Sign() < 0;
    return n.kind == Kind::Mul && IsNum(n.kids.front()) && Value(n.kids.front()).Sign() < 0;
}

int Graph::KindRank(Kind k) {
    switch (k) {
    case Kind::Name:
    case Kind::Literal:
        return 0;
    case Kind::X:
        return 1;
    case Kind::Num:
        return 2;
    case Kind::Call:
        return 3;
    case Kind::Pow:
    case Kind::Mul:
        return 4;
    case Kind::Opaque:
        return 5;
    case Kind::Add:
        return 6;
    }
    return 7;
}

bool Graph::Before(Id a, Id b) const {
    const Node &na = (*this)[a], &nb = (*this)[b];
    const Node &ba = (*this)[BaseOf(a)], &bb = (*this)[BaseOf(b)];
    // The 10 exceeds every rank, so factors free of x come before those with x; the rank of the
    // base decides within each group.
    const int ra = (na.hasX ? 10 : 0) + KindRank(ba.kind), rb = (nb.hasX ? 10 : 0) + KindRank(bb.kind);
    if (ra != rb) return ra < rb;
    if (ba.text != bb.text) return ba.text < bb.text;
    // Then as made: the input's own factors keep their order.
    return a < b;
}

// rest must carry no number of its own, as Split leaves it; otherwise the product would hold two.
Id Graph::Scale(const Rational& c, Id rest) {
    if (c.IsOne()) return rest;
    const Node& n = (*this)[rest];
    if (n.kind == Kind::Mul) return MakeProduct(c, n.kids);
    return MakeProduct(c, {rest});
}

// Sets the form the other methods rely on: a product has at least two kids, and its number, if not
// 1, comes first. Factors must arrive sorted and free of numbers.
Id Graph::MakeProduct(const Rational& c, std::vector<Id> factors) {
    if (c.Sign() == 0) return Int(0);
    if (factors.empty()) return Number(c);
    if (c.IsOne() && factors.size() == 1) return factors.front();
    Node n{Kind::Mul};
    if (!c.IsOne()) n.kids.push_back(Number(c));
    n.kids.insert(n.kids.end(), factors.begin(), factors.end());
    return Intern(std::move(n));
}

// Looks for an equal node under the same hash before adding one. Kids are interned already, so
// comparing their ids is enough; for a number, the hash set by the caller is mixed in and the
// value compared.
Id Graph::Intern(Node n, const Rational* value) {
    std::uint64_t h = Mix(static_cast<std::uint64_t>(n.kind) + 7, std::hash<std::string>()(n.text));
    if (n.kind == Kind::Num) h = Mix(h, n.hash);
    for (Id kid : n.kids) {
        h = Mix(h, (*this)[kid].hash);
        n.hasX = n.hasX || (*this)[kid].hasX;
        n.hasName = n.hasName || (*this)[kid].hasName;
    }
    n.hash = h;
    const auto range = table_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
        const Node& m = (*this)[it->second];
        if (m.kind != n.kind || m.text != n.text || m.kids != n.kids) continue;
        if (value && !(Value(it->second) == *value)) continue;
        return it->second;
    }
    // Only a new node counts against the limit; finding an existing one never fails here.
    if (nodes_.size() >= kMaxNodes) TooLong();
    if ((nodes_.size() & 4095) == 0) CheckStop();
    if (value) {
        n.value = static_cast<int>(numbers_.size());
        numbers_.push_back(*value);
    }
    const Id id = static_cast<Id>(nodes_.size());
    nodes_.push_back(std::move(n));
    table_.emplace(h, id);
    return id;
}

// ---------------------------------------------------------------------------------------------
void Builder::Token(const std::string& t, int kind) {
    // Operands come before their operator or function, which takes them from the stack and pushes
    // its result.
    switch (kind) {
    case kindNumber:
        Push(NumberToken(t));
        return;
    case kindVariable: {
        // A form supplied by the reader wins, even for x; -1 means there is none.
        const Id form = reader_ ? reader_->Form(t) : -1;
        Push(form >= 0 ? form : t == "x" ? g_.X() : g_.Atom(Kind::Name, t));
        return;
    }
    case kindList:
        Push(g_.Atom(Kind::Literal, t));
        return;
    case kindFunction:
        Push(Function(t, Take()));
        return;
    case kindOperator:
        if (!t.empty()) Operator(t);
        return;
    default:
        return;
    }
}

Id Builder::Take() {
    if (stack_.empty()) return g_.Atom(Kind::Literal, ""); // "F()": a call without an argument
    Item item = std::move(stack_.back());
    stack_.pop_back();
    return Make(item);
}

// Closes a run with one call for all its operands, so a+b+c+d is gathered once and not after each
// sign.
Id Builder::Make(const Item& item) {
    switch (item.run) {
    case Run::Sum:
        return g_.Sum(item.items);
    case Run::Product:
        return g_.Product(item.items);
    case Run::None:
        break;
    }
    return item.id;
}

void Builder::Operator(const std::string& t) {
    const char c = t[0];
    // A postfix sign with a single operand: 5% becomes 5·1/100 = 1/20.
    if (c == '%') {
        Push(g_.Product({Take(), g_.Number(Rational(1, 100))}));
        return;
    }
    if (c == '!') {
        Push(Fold(g_.Opaque("!", {Take()})));
        return;
    }
    if (stack_.size() < 2) {
        // A sign or a comma with nothing before it, as the evaluator reads them.
        if (!stack_.empty() && c == '-') Push(g_.Neg(Take()));
        return;
    }
    const bool chain = c == '+' || c == '-' || c == '*' || c == '/';
    const Run run = !chain ? Run::None : c == '+' || c == '-' ? Run::Sum : Run::Product;
    // The left operand is made before the right one, so that factors of equal rank keep the input's order.
    Item& pending = stack_[stack_.size() - 2];
    // For (a+b)*c the open sum is closed into a node first, since a run holds operands of one sort
    // only.
    if (pending.run != Run::None && pending.run != run) {
        pending.id = Make(pending);
        pending.run = Run::None;
        pending.items.clear();
    }
    if (chain) {
        Id right = Take();
        // Storing a-b as a+(-b), and a/b as a times the inverse of b, lets one run hold both signs
        // of its level.
        if (c == '-') right = g_.Neg(right);
        if (c == '/') right = g_.Inverse(right);
        if (stack_.back().run != run) {
            const Id left = Take();
            stack_.push_back({-1, run, std::vector<Id>{left}});
        }
        stack_.back().items.push_back(right);
        return;
    }
    // The right operand is on top of the stack and must be taken first; the declarators run in the
    // order written.
    const Id right = Take(), left = Take();
    if (c == '^') {
        Push(g_.Power(left, right));
        return;
    }
    const Id node = g_.Opaque(t, {left, right});
    // An assignment is never evaluated here: it would store.
    const bool value = c == '<' || c == '>' || c == '#' || c == '[';
    Push(value ? Fold(node) : node);
}

// A number that does not read as an exact fraction stays as text. Its minus is split off so that
// the sign can join the coefficient.
Id Builder::NumberToken(const std::string& t) {
    Rational v;
    if (Rational::Read(t, v)) return g_.Number(v);
    if (t.size() > 1 && t[0] == '-') return g_.Neg(g_.Atom(Kind::Literal, t.substr(1)));
    return g_.Atom(Kind::Literal, t);
}

Id Builder::Function(const std::string& name, Id arg) {
    // Roots and squares become powers so that the power rules apply: Sqrt(x)·Sqrt(x) adds 1/2+1/2
    // and gives x.
    if (name == "Sqrt") return g_.Power(arg, g_.Number(Rational(1, 2)));
    if (name == "Sqr") return g_.Power(arg, g_.Int(2));
    if (reader_)
        if (const Id body = reader_->UserCall(name, arg); body >= 0) return body;
    const Id call = g_.Call(name, arg);
    // A draw is no constant: folded, the derivative would keep one number drawn.
    if (FindRule(name) != Rule::None || name == "Ran" || name == "Rnd" || name == "Random") return call;
    return Fold(call);
}

// Prints a constant node, evaluates the text and keeps the result only if it reads as an exact
// number. A node with x or a name is returned as it is, so stored values are not baked into the
// derivative.
Id Builder::Fold(Id node) {
    if (g_.HasX(node) || g_[node].hasName) return node;
    std::string text;
    Printer(g_, text).Expr(node);
    try {
        Rational v;
        if (Rational::Read(TrimNumberText(EvalToText(text, false)), v)) return g_.Number(v);
    } catch (const EngineError& e) {
        // An ordinary evaluation error leaves the node unfolded; errors that end the evaluation
        // must still reach the caller.
        if (EndsEvaluation(e)) throw;
    }
    return node;
}

} // namespace drovane::derivative
