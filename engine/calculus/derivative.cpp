// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/derivative.h"

#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"
#include "engine/core/number_read.h"
#include "engine/core/number_write.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/tokenizer.h"

namespace drovane {
namespace {

// A text past this size is no answer anyone can read; the expression graph shares sub-expressions, so its
// text can be far longer than the graph.
constexpr std::size_t kMaxDerivativeText = 4u << 20;
// The graph's own bound, as the text's: a few hundred megabytes at most.
constexpr std::size_t kMaxNodes = 3u << 20;
// Exact powers of numbers stay this small (bits of numerator and denominator); larger ones stay powers.
constexpr std::size_t kMaxPowerBits = 1u << 16;
// Decimal exponents of number tokens past this stay the token's own text.
constexpr long kMaxDecimalExponent = 10000;
// Products of more factors than this are differentiated half by half: the flat rule writes n² factors.
constexpr std::size_t kFlatProductRule = 12;
// A quotient's numerator is tried multiplied out and over a common denominator while its text is this short,
// and while multiplying out gives no more terms than this.
constexpr std::size_t kTidyText = 400;
constexpr std::size_t kExpandTerms = 48;

[[noreturn]] void TooLong() {
    Raise(kind::MathError, msg::DerivativeTooLong);
}

// An exact rational number.
class Rational {
public:
    Rational() { mpq_init(q_); }
    explicit Rational(long n, unsigned long d = 1) {
        mpq_init(q_);
        mpq_set_si(q_, n, d);
        mpq_canonicalize(q_);
    }
    Rational(const Rational& o) {
        mpq_init(q_);
        mpq_set(q_, o.q_);
    }
    Rational(Rational&& o) noexcept {
        mpq_init(q_);
        mpq_swap(q_, o.q_);
    }
    Rational& operator=(Rational o) noexcept {
        mpq_swap(q_, o.q_);
        return *this;
    }
    ~Rational() { mpq_clear(q_); }

    int Sign() const { return mpq_sgn(q_); }
    bool IsInteger() const { return mpz_cmp_ui(mpq_denref(q_), 1) == 0; }
    bool IsOne() const { return mpq_cmp_si(q_, 1, 1) == 0; }
    bool operator==(const Rational& o) const { return mpq_equal(q_, o.q_) != 0; }
    bool operator<(const Rational& o) const { return mpq_cmp(q_, o.q_) < 0; }
    mpq_ptr Raw() { return q_; }
    mpz_srcptr Numerator() const { return mpq_numref(q_); }
    mpz_srcptr Denominator() const { return mpq_denref(q_); }
    std::size_t Bits() const { return mpz_sizeinbase(Numerator(), 2) + mpz_sizeinbase(Denominator(), 2); }
    bool ToLong(long& v) const {
        if (!IsInteger() || !mpz_fits_slong_p(Numerator())) return false;
        v = mpz_get_si(Numerator());
        return true;
    }
    std::uint64_t Hash() const {
        return (static_cast<std::uint64_t>(mpz_get_ui(Numerator())) * 0x9e3779b97f4a7c15ULL) ^
               (static_cast<std::uint64_t>(mpz_get_ui(Denominator())) << 1) ^ static_cast<std::uint64_t>(Sign() + 1);
    }

    friend Rational operator+(const Rational& a, const Rational& b) {
        Rational r;
        mpq_add(r.q_, a.q_, b.q_);
        return r;
    }
    friend Rational operator*(const Rational& a, const Rational& b) {
        Rational r;
        mpq_mul(r.q_, a.q_, b.q_);
        return r;
    }
    Rational operator-() const {
        Rational r;
        mpq_neg(r.q_, q_);
        return r;
    }
    Rational Abs() const {
        Rational r;
        mpq_abs(r.q_, q_);
        return r;
    }
    // Whether the power's exact value is small enough to keep; then sets it. Zero has no negative power.
    bool Power(long e, Rational& out) const {
        if (Sign() == 0) {
            if (e <= 0) return false;
            out = Rational(0);
            return true;
        }
        const unsigned long m = e < 0 ? 0UL - static_cast<unsigned long>(e) : static_cast<unsigned long>(e);
        if (Bits() > kMaxPowerBits || m > kMaxPowerBits / std::max<std::size_t>(Bits() - 1, 1)) return false;
        mpz_t n, d;
        mpz_inits(n, d, nullptr);
        mpz_pow_ui(n, Numerator(), m);
        mpz_pow_ui(d, Denominator(), m);
        if (e < 0) mpz_swap(n, d);
        Rational r;
        mpq_set_num(r.q_, n);
        mpq_set_den(r.q_, d);
        mpq_canonicalize(r.q_);
        mpz_clears(n, d, nullptr);
        out = std::move(r);
        return true;
    }

    // A number token read exactly ("2", "0.25", "1.5E-7", " 5.00000000000000E+0000"); false for any other.
    static bool Read(std::string_view t, Rational& out) {
        std::size_t i = 0;
        while (i < t.size() && t[i] == ' ') ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
        std::string digits;
        long scale = 0;
        bool point = false;
        for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.'); ++i) {
            if (t[i] == '.') {
                if (point) return false;
                point = true;
            } else {
                digits += t[i];
                if (point) ++scale;
            }
        }
        if (digits.empty() || digits.size() > 100000) return false;
        long exponent = 0;
        if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
            ++i;
            bool minus = false;
            if (i < t.size() && (t[i] == '-' || t[i] == '+')) minus = t[i++] == '-';
            if (i == t.size()) return false;
            for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
                exponent = exponent * 10 + (t[i] - '0');
                if (exponent > kMaxDecimalExponent) return false;
            }
            if (minus) exponent = -exponent;
        }
        if (i != t.size()) return false;
        exponent -= scale;
        if (exponent > kMaxDecimalExponent || exponent < -kMaxDecimalExponent) return false;
        Rational r;
        mpz_set_str(mpq_numref(r.q_), digits.c_str(), 10);
        mpz_t p;
        mpz_init(p);
        mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
        if (exponent < 0)
            mpz_set(mpq_denref(r.q_), p);
        else
            mpz_mul(mpq_numref(r.q_), mpq_numref(r.q_), p);
        mpz_clear(p);
        mpq_canonicalize(r.q_);
        if (negative) mpq_neg(r.q_, r.q_);
        out = std::move(r);
        return true;
    }

private:
    mpq_t q_;
};

// ---------------------------------------------------------------------------------------------
// Number texts

std::string DigitsOf(mpz_srcptr z) {
    std::string s(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, z);
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
}

// digits·10^exponent, written plainly or with an exponent part, whichever is shorter.
std::string ScaledDigits(std::string digits, long exponent) {
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    std::string plain;
    if (exponent >= 0) {
        plain = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else {
        const std::size_t fraction = static_cast<std::size_t>(-exponent);
        plain = fraction >= digits.size()
                    ? "0." + std::string(fraction - digits.size(), '0') + digits
                    : digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
    }
    const long shift = exponent + static_cast<long>(digits.size()) - 1;
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    scientific += (shift < 0 ? "E-" : "E+") + std::to_string(shift < 0 ? -shift : shift);
    return scientific.size() < plain.size() ? scientific : plain;
}

std::string IntegerText(mpz_srcptr z) {
    return ScaledDigits(DigitsOf(z), 0);
}

// When the denominator divides a power of ten (is one, with tenOnly), the decimal text of |v|; otherwise the
// empty text. A coefficient 1/2 reads better as a denominator: 1/(2Sqrt(x)), not 0.5/Sqrt(x).
std::string DecimalText(const Rational& v, bool tenOnly = false) {
    mpz_t rest, p;
    mpz_inits(rest, p, nullptr);
    mpz_set(rest, v.Denominator());
    mpz_set_ui(p, 2);
    const long twos = static_cast<long>(mpz_remove(rest, rest, p));
    mpz_set_ui(p, 5);
    const long fives = static_cast<long>(mpz_remove(rest, rest, p));
    std::string text;
    if (mpz_cmp_ui(rest, 1) == 0 && (!tenOnly || twos == fives)) {
        const long k = std::max(twos, fives);
        mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(k));
        mpz_divexact(p, p, v.Denominator());
        mpz_mul(p, p, v.Numerator());
        mpz_abs(p, p);
        text = ScaledDigits(DigitsOf(p), -k);
    }
    mpz_clears(rest, p, nullptr);
    return text;
}

// ---------------------------------------------------------------------------------------------
// The expression graph. Every node is made once (equal structure, equal id), so comparing two
// sub-expressions is comparing two numbers, and gathering like terms and factors is a table look-up.

using Id = int;
enum class Kind : std::uint8_t { Num, X, Name, Literal, Add, Mul, Pow, Call, Opaque };

struct Node {
    explicit Node(Kind k) : kind(k) {}
    Kind kind;
    bool hasX = false;
    bool hasName = false; // holds a stored variable's name, which stays a name
    std::uint64_t hash = 0;
    int value = -1;   // Num: its index among the numbers
    std::string text; // Name, Literal: the token; Call: the function; Opaque: the operator
    std::vector<Id> kids;
};

// The functions whose derivative the graph knows.
enum class Rule {
    None,
    Sin,
    Cos,
    Tan,
    Ln,
    Cotan,
    Arcsin,
    Arccos,
    Arctan,
    Arccotan,
    Exp,
    Log10,
    Log2,
    Abs,
    Sinh,
    Cosh,
    Tanh,
    Asinh,
    Acosh,
    Atanh,
    LogBase
};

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

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

class Graph {
public:
    const Node& operator[](Id id) const { return nodes_[static_cast<std::size_t>(id)]; }
    const Rational& Value(Id id) const { return numbers_[static_cast<std::size_t>((*this)[id].value)]; }
    bool IsNum(Id id) const { return (*this)[id].kind == Kind::Num; }
    bool HasX(Id id) const { return (*this)[id].hasX; }

    Id Number(const Rational& r) {
        Node n{Kind::Num};
        n.hash = Mix(1, r.Hash());
        return Intern(std::move(n), &r);
    }
    Id Int(long v) { return Number(Rational(v)); }
    Id X() {
        Node n{Kind::X};
        n.hasX = true;
        return Intern(std::move(n));
    }
    Id Atom(Kind kind, std::string text) {
        Node n{kind};
        n.hasName = kind == Kind::Name;
        n.text = std::move(text);
        return Intern(std::move(n));
    }
    Id Call(std::string name, Id arg) {
        Node n{Kind::Call};
        n.text = std::move(name);
        n.kids = {arg};
        return Intern(std::move(n));
    }
    Id Opaque(std::string op, std::vector<Id> kids) {
        Node n{Kind::Opaque};
        n.text = std::move(op);
        n.kids = std::move(kids);
        return Intern(std::move(n));
    }

    Id Neg(Id a) { return Product({Int(-1), a}); }
    Id Inverse(Id a) { return Power(a, Int(-1)); }

    // The coefficient of a term and the rest (-1 for a number): 3x^2 is 3 and x^2.
    void Split(Id t, Rational& c, Id& rest) {
        const Node& n = (*this)[t];
        if (n.kind == Kind::Num) {
            c = Value(t);
            rest = -1;
        } else if (n.kind == Kind::Mul && IsNum(n.kids.front())) {
            c = Value(n.kids.front());
            rest = MakeProduct(Rational(1), std::vector<Id>(n.kids.begin() + 1, n.kids.end()));
        } else {
            c = Rational(1);
            rest = t;
        }
    }

    // A sum: terms flattened, like terms gathered where the first of them stood, zeros dropped.
    Id Sum(const std::vector<Id>& items) {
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

    // A product: factors flattened, numbers multiplied into one coefficient, like factors gathered into
    // one power (x·x is x^2, x/x is 1), and the factors put in their reading order.
    Id Product(const std::vector<Id>& items) {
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
            const Id e = f.exponents.size() == 1 ? f.exponents.front() : Sum(f.exponents);
            const Id p = Power(f.base, e);
            const Node& n = (*this)[p];
            if (n.kind == Kind::Num) {
                coef = coef * Value(p);
            } else if (n.kind == Kind::Mul) {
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
        if (coef.Sign() == 0) return Int(0);
        std::sort(out.begin(), out.end(), [this](Id a, Id b) { return Before(a, b); });
        return MakeProduct(coef, std::move(out));
    }

    Id Power(Id b, Id e) {
        const Node& bn = (*this)[b];
        if (IsNum(e)) {
            const Rational& ev = Value(e);
            if (ev.Sign() == 0) return Int(1);
            if (ev.IsOne()) return b;
            long k = 0;
            const bool integer = ev.ToLong(k);
            if (bn.kind == Kind::Num) {
                const Rational& bv = Value(b);
                if (bv.IsOne()) return Int(1);
                if (bv.Sign() == 0 && ev.Sign() > 0) return Int(0);
                Rational r;
                if (integer && bv.Power(k, r)) return Number(r);
            }
            // (b^f)^k is b^(f·k) for a whole k: also where b is negative or f is a fraction.
            if (integer && bn.kind == Kind::Pow) {
                const Id base = bn.kids[0], f = bn.kids[1];
                return Power(base, Product({f, e}));
            }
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

    // -sum term by term; made without Product, which calls this.
    Id NegatedSum(Id sum) {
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

    bool AllNegative(Id sum) const {
        const std::vector<Id>& kids = (*this)[sum].kids;
        return std::all_of(kids.begin(), kids.end(), [this](Id t) { return IsNegative(t); });
    }

    // A factor's exponent is negative: it belongs under the fraction bar.
    bool NegativeExponent(Id f) const {
        const Node& n = (*this)[f];
        return n.kind == Kind::Pow && IsNegative(n.kids[1]);
    }
    bool IsNegative(Id t) const {
        const Node& n = (*this)[t];
        if (n.kind == Kind::Num) return Value(t).Sign() < 0;
        return n.kind == Kind::Mul && IsNum(n.kids.front()) && Value(n.kids.front()).Sign() < 0;
    }

    std::size_t size() const { return nodes_.size(); }

private:
    // Numbers first, then names, x, calls and sums; factors free of x before those that hold it.
    static int KindRank(Kind k) {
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
    Id BaseOf(Id f) const { return (*this)[f].kind == Kind::Pow ? (*this)[f].kids[0] : f; }
    bool Before(Id a, Id b) const {
        const Node &na = (*this)[a], &nb = (*this)[b];
        const Node &ba = (*this)[BaseOf(a)], &bb = (*this)[BaseOf(b)];
        const int ra = (na.hasX ? 10 : 0) + KindRank(ba.kind), rb = (nb.hasX ? 10 : 0) + KindRank(bb.kind);
        if (ra != rb) return ra < rb;
        if (ba.text != bb.text) return ba.text < bb.text;
        // Then as made: the input's own factors keep their order.
        return a < b;
    }

    // c·rest, rest free of a coefficient.
    Id Scale(const Rational& c, Id rest) {
        if (c.IsOne()) return rest;
        const Node& n = (*this)[rest];
        if (n.kind == Kind::Mul) return MakeProduct(c, n.kids);
        return MakeProduct(c, {rest});
    }

    // A product node from a coefficient and factors already gathered and ordered.
    Id MakeProduct(const Rational& c, std::vector<Id> factors) {
        if (c.Sign() == 0) return Int(0);
        if (factors.empty()) return Number(c);
        if (c.IsOne() && factors.size() == 1) return factors.front();
        Node n{Kind::Mul};
        if (!c.IsOne()) n.kids.push_back(Number(c));
        n.kids.insert(n.kids.end(), factors.begin(), factors.end());
        return Intern(std::move(n));
    }

    Id Intern(Node n, const Rational* value = nullptr) {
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

    std::deque<Node> nodes_; // a deque: references stay valid while nodes are added
    std::deque<Rational> numbers_;
    std::unordered_multimap<std::uint64_t, Id> table_;
};

// ---------------------------------------------------------------------------------------------
// Printing with the fewest brackets: "+" and "-" bind loosest, then "*" and "/" (left to right), then
// "^" (left to right, so a power as exponent keeps its brackets), then calls. A leading "-" stands only
// where the language reads it as "0-": at the start of the text, of a bracket or of an argument.

// Thrown by a printer with a bound of its own, once the text is past it.
struct PastBound {};

class Printer {
public:
    Printer(Graph& g, std::string& out, std::size_t bound = kMaxDerivativeText) : g_(g), out_(out), bound_(bound) {}

    void Expr(Id t) {
        NestingGuard guard;
        const Node& n = g_[t];
        if (n.kind == Kind::Add) {
            // A positive term goes first where the sum would begin with a minus: 1-x^2, not -x^2+1.
            std::size_t first = 0;
            while (first < n.kids.size() && g_.IsNegative(n.kids[first])) ++first;
            if (first == n.kids.size()) first = 0;
            if (g_.IsNegative(n.kids[first])) Put("-");
            Magnitude(n.kids[first]);
            for (std::size_t i = 0; i < n.kids.size(); ++i) {
                if (i == first) continue;
                Put(g_.IsNegative(n.kids[i]) ? "-" : "+");
                Magnitude(n.kids[i]);
            }
            return;
        }
        if (g_.IsNegative(t)) Put("-");
        Magnitude(t);
    }

private:
    struct Part {
        Id base;
        Id exponent; // -1: the base itself
    };

    void Put(std::string_view s) {
        out_ += s;
        if (out_.size() > bound_) {
            if (bound_ == kMaxDerivativeText) TooLong();
            throw PastBound{};
        }
    }

    void Bracketed(Id t) {
        Put("(");
        Expr(t);
        Put(")");
    }

    // |t| for a term of a sum.
    void Magnitude(Id t) {
        const Node& n = g_[t];
        switch (n.kind) {
        case Kind::Num: {
            const Rational v = g_.Value(t).Abs();
            const std::string decimal = DecimalText(v);
            if (!decimal.empty()) {
                Put(decimal);
            } else {
                Put(IntegerText(v.Numerator()));
                Put("/");
                Put(IntegerText(v.Denominator()));
            }
            return;
        }
        case Kind::Mul: {
            const bool coef = g_.IsNum(n.kids.front());
            Product(coef ? g_.Value(n.kids.front()).Abs() : Rational(1),
                    std::vector<Id>(n.kids.begin() + (coef ? 1 : 0), n.kids.end()));
            return;
        }
        case Kind::Pow:
            Product(Rational(1), {t});
            return;
        case Kind::Add:
            Bracketed(t);
            return;
        default:
            Atom(t);
        }
    }

    void Atom(Id t) {
        const Node& n = g_[t];
        switch (n.kind) {
        case Kind::X:
            Put("x");
            return;
        case Kind::Name:
        case Kind::Literal:
            Put(n.text);
            return;
        case Kind::Call:
            Put(n.text);
            Bracketed(n.kids[0]);
            return;
        case Kind::Opaque:
            if (n.text == ",") {
                for (std::size_t i = 0; i < n.kids.size(); ++i) {
                    if (i > 0) Put(",");
                    Expr(n.kids[i]);
                }
            } else if (n.text == "[") {
                Operand(n.kids[0]);
                Put("[");
                Expr(n.kids[1]);
                Put("]");
            } else if (n.kids.size() == 1) {
                Operand(n.kids[0]);
                Put(n.text);
            } else {
                Operand(n.kids[0]);
                Put(n.text);
                Operand(n.kids[1]);
            }
            return;
        default:
            Bracketed(t);
        }
    }

    bool Plain(Id t) const {
        const Node& n = g_[t];
        switch (n.kind) {
        case Kind::X:
        case Kind::Name:
        case Kind::Call:
            return true;
        case Kind::Num: {
            const Rational& v = g_.Value(t);
            if (v.Sign() < 0) return false;
            const std::string decimal = DecimalText(v);
            return !decimal.empty() && decimal.find('E') == std::string::npos;
        }
        case Kind::Literal:
            return !n.text.empty() && n.text.find_first_of("E-") == std::string::npos;
        default:
            return false;
        }
    }

    void Operand(Id t) {
        if (!Plain(t))
            Bracketed(t);
        else if (g_.IsNum(t))
            Magnitude(t);
        else
            Atom(t);
    }

    // How a power is written with Sqrt: 1 for b^(1/2) (Sqrt(b)), 2 for a name to 3/2 (x*Sqrt(x)), 0 for
    // neither; larger half powers keep their exponent (b^2.5), shorter and evaluated as the input is.
    int Root(const Part& p) const {
        if (p.exponent < 0 || !g_.IsNum(p.exponent)) return 0;
        const Rational& e = g_.Value(p.exponent);
        if (mpz_cmp_ui(e.Denominator(), 2) != 0) return 0;
        if (mpz_cmp_ui(e.Numerator(), 1) == 0) return 1;
        const Kind k = g_[p.base].kind;
        return mpz_cmp_ui(e.Numerator(), 3) == 0 && (k == Kind::X || k == Kind::Name) ? 2 : 0;
    }

    // How many factors a part writes.
    int Width(const Part& p) const { return Root(p) == 2 ? 2 : 1; }

    // The first characters a part writes: whether a number may stand right before it.
    std::string Lead(const Part& p) const {
        if (Root(p) == 1) return "Sq";
        if (p.exponent < 0 && g_[p.base].kind == Kind::Num) return "1";
        if (!Plain(p.base)) return "(";
        const Node& n = g_[p.base];
        switch (n.kind) {
        case Kind::X:
            return "x";
        case Kind::Name:
        case Kind::Call:
        case Kind::Literal:
            return n.text.substr(0, 2);
        default:
            return "1";
        }
    }

    // "2x", "2Sin(x)", "2(x+1)"; never where the number would read on ("2*2^x", "2*e2" is not 2E2).
    static bool Juxtaposes(const std::string& number, const std::string& lead) {
        if (number.find('E') != std::string::npos || lead.empty()) return false;
        const char c = lead[0];
        if (c == '(') return true;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
        return !((c == 'e' || c == 'E') && lead.size() > 1 && lead[1] >= '0' && lead[1] <= '9');
    }

    void Exponent(Id e) {
        if (g_.IsNum(e)) {
            const Rational& v = g_.Value(e);
            const std::string decimal = v.Sign() >= 0 ? DecimalText(v) : std::string();
            if (!decimal.empty() && decimal.find('E') == std::string::npos)
                Put(decimal);
            else
                Bracketed(e);
        } else {
            Operand(e);
        }
    }

    void Write(const Part& p) {
        if (p.exponent < 0) {
            Operand(p.base);
            return;
        }
        if (const int root = Root(p)) {
            if (root == 2) {
                Operand(p.base);
                Put("*");
            }
            Put("Sqrt");
            Bracketed(p.base);
            return;
        }
        Operand(p.base);
        if (g_.IsNum(p.exponent) && g_.Value(p.exponent).IsOne()) return;
        Put("^");
        Exponent(p.exponent);
    }

    void Join(const std::string& number, const std::vector<Part>& parts) {
        if (!number.empty()) Put(number);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0 || (!number.empty() && !Juxtaposes(number, Lead(parts[i])))) Put("*");
            Write(parts[i]);
        }
    }

    // c·factors with c > 0: the factors with negative exponents go under the fraction bar, with the
    // coefficient's denominator unless that is a power of ten (0.3x).
    void Product(const Rational& c, const std::vector<Id>& factors) {
        std::vector<Part> up, down;
        for (Id f : factors) {
            const Node& n = g_[f];
            if (n.kind != Kind::Pow)
                up.push_back({f, -1});
            else if (g_.IsNegative(n.kids[1]))
                down.push_back({n.kids[0], g_.Neg(n.kids[1])});
            else
                up.push_back({n.kids[0], n.kids[1]});
        }
        std::string top, bottom;
        if (!c.IsOne()) {
            top = DecimalText(c, true);
            if (top.empty()) {
                if (mpz_cmp_ui(c.Numerator(), 1) != 0) top = IntegerText(c.Numerator());
                bottom = IntegerText(c.Denominator());
            }
        }
        if (top.empty() && up.empty())
            Put("1");
        else
            Join(top, up);
        int width = bottom.empty() ? 0 : 1;
        for (const Part& p : down) width += Width(p);
        if (width == 0) return;
        Put("/");
        if (width > 1) Put("(");
        Join(bottom, down);
        if (width > 1) Put(")");
    }

    Graph& g_;
    std::string& out_;
    std::size_t bound_;
};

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
        default:
            // Comparisons, lists and operators without a rule: as a constant, the way it always was.
            r = g_.Int(0);
        }
        memo_.emplace(t, r);
        return r;
    }

private:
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
        mpz_init_set_ui(lcm, 1);
        std::vector<std::pair<Id, Rational>> lowest;
        for (Id term : tn.kids) {
            const Node& n = g_[term];
            const std::vector<Id> factors = n.kind == Kind::Mul ? n.kids : std::vector<Id>{term};
            for (Id f : factors) {
                if (g_.IsNum(f)) {
                    mpz_lcm(lcm, lcm, g_.Value(f).Denominator());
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
        const bool any = mpz_cmp_ui(lcm, 1) != 0 || !lowest.empty();
        if (any) {
            std::vector<Id> items;
            Rational c;
            mpq_set_z(c.Raw(), lcm);
            items.push_back(g_.Number(c));
            for (const auto& [base, e] : lowest) items.push_back(g_.Power(base, g_.Number(-e)));
            common = g_.Product(items);
        }
        mpz_clear(lcm);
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
            if (!pair) return g_.Int(0);
            const Id base = un.kids[0], of = un.kids[1];
            return D(g_.Product({g_.Call("Ln", of), g_.Inverse(g_.Call("Ln", base))}));
        }
        // Outside the table (Floor, a user's function) a call contributes nothing, as it always did.
        if (rule == Rule::None) return g_.Int(0);
        return g_.Product({Outer(rule, u), D(u)});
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

// ---------------------------------------------------------------------------------------------
// The graph of the tokenizer's postfix, in one pass. Runs of "+" and "-" (and of "*" and "/") are
// gathered into one sum (one product) before it is made, so a flat sum of n terms costs n, not n².

class Builder final : public PostfixSink {
public:
    explicit Builder(Graph& g) : g_(g) {}

    void Token(const std::string& t, int kind) override {
        switch (kind) {
        case kindNumber:
            Push(NumberToken(t));
            return;
        case kindVariable:
            Push(t == "x" ? g_.X() : g_.Atom(Kind::Name, t));
            return;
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

    Id Result() { return stack_.empty() ? g_.Int(0) : Take(); }

private:
    enum class Run { None, Sum, Product };
    struct Item {
        Id id;
        Run run;
        std::vector<Id> items;
    };

    void Push(Id id) { stack_.push_back({id, Run::None, {}}); }

    Id Take() {
        if (stack_.empty()) return g_.Atom(Kind::Literal, ""); // "F()": a call without an argument
        Item item = std::move(stack_.back());
        stack_.pop_back();
        return Make(item);
    }

    Id Make(const Item& item) {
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

    void Operator(const std::string& t) {
        const char c = t[0];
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
        if (pending.run != Run::None && pending.run != run) {
            pending.id = Make(pending);
            pending.run = Run::None;
            pending.items.clear();
        }
        if (chain) {
            Id right = Take();
            if (c == '-') right = g_.Neg(right);
            if (c == '/') right = g_.Inverse(right);
            if (stack_.back().run != run) {
                const Id left = Take();
                stack_.push_back({-1, run, std::vector<Id>{left}});
            }
            stack_.back().items.push_back(right);
            return;
        }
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

    Id NumberToken(const std::string& t) {
        Rational v;
        if (Rational::Read(t, v)) return g_.Number(v);
        if (t.size() > 1 && t[0] == '-') return g_.Neg(g_.Atom(Kind::Literal, t.substr(1)));
        return g_.Atom(Kind::Literal, t);
    }

    Id Function(const std::string& name, Id arg) {
        if (name == "Sqrt") return g_.Power(arg, g_.Number(Rational(1, 2)));
        if (name == "Sqr") return g_.Power(arg, g_.Int(2));
        const Id call = g_.Call(name, arg);
        return FindRule(name) == Rule::None ? Fold(call) : call;
    }

    // A constant the graph has no rule for (a user's function, Floor(2.5), 5!) becomes its value, as
    // the evaluator gives it; one that cannot be evaluated stays as written. Stored names stay names.
    Id Fold(Id node) {
        if (g_.HasX(node) || g_[node].hasName) return node;
        std::string text;
        Printer(g_, text).Expr(node);
        try {
            Rational v;
            if (Rational::Read(TrimNumberText(EvalToText(text, false)), v)) return g_.Number(v);
        } catch (const EngineError& e) {
            if (EndsEvaluation(e)) throw;
        }
        return node;
    }

    Graph& g_;
    std::vector<Item> stack_;
};

} // namespace

std::string Differentiate(std::string text) {
    StripComments(text);
    Graph g;
    Id f = -1;
    {
        const TextStack tokens = Tokenize(std::move(text));
        Builder builder(g);
        ToPostfix(tokens, builder);
        f = builder.Result();
    }
    const Id d = Deriver(g).D(f);
    std::string out;
    Printer(g, out).Expr(d);
    return out;
}

} // namespace drovane
