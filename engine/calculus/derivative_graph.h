// SPDX-License-Identifier: GPL-3.0-or-later
// The expression graph the derivative is built, simplified and printed on; shared by the derivative's own files.
#pragma once

#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/gmp_library.h"
#include "engine/core/tokenizer.h"

namespace drovane::derivative {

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

[[noreturn]] void TooLong();

// An exact rational number.
class Rational {
public:
    Rational() { DROVANE_GMP(mpq_init)(q_); }
    explicit Rational(long n, unsigned long d = 1) {
        DROVANE_GMP(mpq_init)(q_);
        DROVANE_GMP(mpq_set_si)(q_, n, d);
        DROVANE_GMP(mpq_canonicalize)(q_);
    }
    Rational(const Rational& o) {
        DROVANE_GMP(mpq_init)(q_);
        DROVANE_GMP(mpq_set)(q_, o.q_);
    }
    Rational(Rational&& o) noexcept {
        DROVANE_GMP(mpq_init)(q_);
        DROVANE_GMP(mpq_swap)(q_, o.q_);
    }
    Rational& operator=(Rational o) noexcept {
        DROVANE_GMP(mpq_swap)(q_, o.q_);
        return *this;
    }
    ~Rational() { DROVANE_GMP(mpq_clear)(q_); }

    int Sign() const { return mpq_sgn(q_); }
    bool IsInteger() const { return DROVANE_GMP(_mpz_cmp_ui)(mpq_denref(q_), 1) == 0; }
    bool IsOne() const { return DROVANE_GMP(_mpq_cmp_si)(q_, 1, 1) == 0; }
    bool operator==(const Rational& o) const { return DROVANE_GMP(mpq_equal)(q_, o.q_) != 0; }
    bool operator<(const Rational& o) const { return DROVANE_GMP(mpq_cmp)(q_, o.q_) < 0; }
    mpq_ptr Raw() { return q_; }
    mpz_srcptr Numerator() const { return mpq_numref(q_); }
    mpz_srcptr Denominator() const { return mpq_denref(q_); }
    std::size_t Bits() const {
        return DROVANE_GMP(mpz_sizeinbase)(Numerator(), 2) + DROVANE_GMP(mpz_sizeinbase)(Denominator(), 2);
    }
    bool ToLong(long& v) const {
        if (!IsInteger() || !DROVANE_GMP(mpz_fits_slong_p)(Numerator())) return false;
        v = DROVANE_GMP(mpz_get_si)(Numerator());
        return true;
    }
    std::uint64_t Hash() const {
        return (static_cast<std::uint64_t>(DROVANE_GMP(mpz_get_ui)(Numerator())) * 0x9e3779b97f4a7c15ULL) ^
               (static_cast<std::uint64_t>(DROVANE_GMP(mpz_get_ui)(Denominator())) << 1) ^
               static_cast<std::uint64_t>(Sign() + 1);
    }

    friend Rational operator+(const Rational& a, const Rational& b) {
        Rational r;
        DROVANE_GMP(mpq_add)(r.q_, a.q_, b.q_);
        return r;
    }
    friend Rational operator*(const Rational& a, const Rational& b) {
        Rational r;
        DROVANE_GMP(mpq_mul)(r.q_, a.q_, b.q_);
        return r;
    }
    Rational operator-() const {
        Rational r;
        DROVANE_GMP(mpq_neg)(r.q_, q_);
        return r;
    }
    Rational Abs() const {
        Rational r;
        DROVANE_GMP(mpq_abs)(r.q_, q_);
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
        DROVANE_GMP(mpz_inits)(n, d, nullptr);
        DROVANE_GMP(mpz_pow_ui)(n, Numerator(), m);
        DROVANE_GMP(mpz_pow_ui)(d, Denominator(), m);
        if (e < 0) DROVANE_GMP(mpz_swap)(n, d);
        Rational r;
        DROVANE_GMP(mpq_set_num)(r.q_, n);
        DROVANE_GMP(mpq_set_den)(r.q_, d);
        DROVANE_GMP(mpq_canonicalize)(r.q_);
        DROVANE_GMP(mpz_clears)(n, d, nullptr);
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
        DROVANE_GMP(mpz_set_str)(mpq_numref(r.q_), digits.c_str(), 10);
        mpz_t p;
        DROVANE_GMP(mpz_init)(p);
        DROVANE_GMP(mpz_ui_pow_ui)(p, 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
        if (exponent < 0)
            DROVANE_GMP(mpz_set)(mpq_denref(r.q_), p);
        else
            DROVANE_GMP(mpz_mul)(mpq_numref(r.q_), mpq_numref(r.q_), p);
        DROVANE_GMP(mpz_clear)(p);
        DROVANE_GMP(mpq_canonicalize)(r.q_);
        if (negative) DROVANE_GMP(mpq_neg)(r.q_, r.q_);
        out = std::move(r);
        return true;
    }

private:
    mpq_t q_;
};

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

Rule FindRule(std::string_view name);

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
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
    void Split(Id t, Rational& c, Id& rest);

    // A sum: terms flattened, like terms gathered where the first of them stood, zeros dropped.
    Id Sum(const std::vector<Id>& items);

    // A product: factors flattened, numbers multiplied into one coefficient, like factors gathered into
    // one power (x·x is x^2, x/x is 1), and the factors put in their reading order.
    Id Product(const std::vector<Id>& items);

    Id Power(Id b, Id e);

    // -sum term by term; made without Product, which calls this.
    Id NegatedSum(Id sum);

    bool AllNegative(Id sum) const;

    // A factor's exponent is negative: it belongs under the fraction bar.
    bool NegativeExponent(Id f) const;
    bool IsNegative(Id t) const;

    std::size_t size() const { return nodes_.size(); }

private:
    // Numbers first, then names, x, calls and sums; factors free of x before those that hold it.
    static int KindRank(Kind k);
    Id BaseOf(Id f) const { return (*this)[f].kind == Kind::Pow ? (*this)[f].kids[0] : f; }
    bool Before(Id a, Id b) const;

    // c·rest, rest free of a coefficient.
    Id Scale(const Rational& c, Id rest);

    // A product node from a coefficient and factors already gathered and ordered.
    Id MakeProduct(const Rational& c, std::vector<Id> factors);

    Id Intern(Node n, const Rational* value = nullptr);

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

    void Expr(Id t);

private:
    struct Part {
        Id base;
        Id exponent; // -1: the base itself
    };

    void Put(std::string_view s);
    void Bracketed(Id t);

    // |t| for a term of a sum.
    void Magnitude(Id t);

    void Atom(Id t);
    bool Plain(Id t) const;
    void Operand(Id t);

    // How a power is written with Sqrt: 1 for b^(1/2) (Sqrt(b)), 2 for a name to 3/2 (x*Sqrt(x)), 0 for
    // neither; larger half powers keep their exponent (b^2.5), shorter and evaluated as the input is.
    int Root(const Part& p) const;

    // How many factors a part writes.
    int Width(const Part& p) const { return Root(p) == 2 ? 2 : 1; }

    // The first characters a part writes: whether a number may stand right before it.
    std::string Lead(const Part& p) const;

    // "2x", "2Sin(x)", "2(x+1)"; never where the number would read on ("2*2^x", "2*e2" is not 2E2).
    static bool Juxtaposes(const std::string& number, const std::string& lead);

    void Exponent(Id e);
    void Write(const Part& p);
    void Join(const std::string& number, const std::vector<Part>& parts);

    // c·factors with c > 0: the factors with negative exponents go under the fraction bar, with the
    // coefficient's denominator unless that is a power of ten (0.3x).
    void Product(const Rational& c, const std::vector<Id>& factors);

    Graph& g_;
    std::string& out_;
    std::size_t bound_;
};

// ---------------------------------------------------------------------------------------------
// The graph of the tokenizer's postfix, in one pass. Runs of "+" and "-" (and of "*" and "/") are
// gathered into one sum (one product) before it is made, so a flat sum of n terms costs n, not n².

class Reader;

class Builder final : public PostfixSink {
public:
    explicit Builder(Graph& g, Reader* reader = nullptr) : g_(g), reader_(reader) {}

    void Token(const std::string& t, int kind) override;
    Id Result() { return stack_.empty() ? g_.Int(0) : Take(); }

private:
    enum class Run { None, Sum, Product };
    struct Item {
        Id id;
        Run run;
        std::vector<Id> items;
    };

    void Push(Id id) { stack_.push_back({id, Run::None, {}}); }

    Id Take();
    Id Make(const Item& item);
    void Operator(const std::string& t);
    Id NumberToken(const std::string& t);
    Id Function(const std::string& name, Id arg);

    // A constant the graph has no rule for (a user's function, Floor(2.5), 5!) becomes its value, as
    // the evaluator gives it; one that cannot be evaluated stays as written. Stored names stay names.
    Id Fold(Id node);

    Graph& g_;
    Reader* reader_;
    std::vector<Item> stack_;
};

// Reads texts into the graph: the input, and what its calls stand for, which the derivative needs as
// expressions and the evaluator would only give as values: a user's function as its body with the
// arguments put in, a sum over a fixed range whose terms hold x as its body and range.
class Reader {
public:
    explicit Reader(Graph& g) : g_(g) {}

    Id Read(std::string text);
    // A call of a user's function holding x, as its body; -1 for a built-in, or a call that stays a value.
    Id UserCall(const std::string& name, Id arg);
    // The form a token of Defer stands for; -1 for every other token.
    Id Form(const std::string& token);
    // A token in place of a sum whose terms hold x, read when the postfix reaches it.
    std::string Defer(std::string body, std::string range);

private:
    struct Sum {
        std::string body, range;
    };
    Graph& g_;
    std::vector<Sum> sums_;
    std::map<std::pair<std::string, Id>, Id> calls_;
};

// Whether a call of the function is a number of its own that x does not move almost anywhere (Round):
// its derivative is 0.
bool IsStepFunction(std::string_view name);
// Whether the name is one of the calculator's own functions, which come before the user's.
bool IsBuiltin(std::string_view name);

} // namespace drovane::derivative
