// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/derivative_graph.h"

#include "engine/core/state.h"

namespace drovane::derivative {

namespace {

// ---------------------------------------------------------------------------------------------
// Number texts

std::string DigitsOf(mpz_srcptr z) {
    // The estimated digit count may be one too high, and the 2 extra bytes hold a possible minus
    // sign and the closing NUL, so the string is then cut at the NUL actually written.
    std::string s(DROVANE_GMP(mpz_sizeinbase)(z, 10) + 2, '\0');
    DROVANE_GMP(mpz_get_str)(s.data(), 10, z);
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
}

// digits·10^exponent, written plainly or with an exponent part, whichever is shorter.
std::string ScaledDigits(std::string digits, long exponent) {
    // One digit is always kept, so zero stays "0". The value is unchanged: 1500 becomes 15 with
    // exponent 2.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    std::string plain;
    if (exponent >= 0) {
        plain = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else {
        // With digits "25", exponent -3 pads to "0.025", while exponent -1 splits the digits into
        // "2.5".
        const std::size_t fraction = static_cast<std::size_t>(-exponent);
        plain = fraction >= digits.size()
                    ? "0." + std::string(fraction - digits.size(), '0') + digits
                    : digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
    }
    // The power of ten of the leading digit: "375" with exponent -3 gives -1, so 3.75E-1.
    const long shift = exponent + static_cast<long>(digits.size()) - 1;
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    scientific += (shift < 0 ? "E-" : "E+") + std::to_string(shift < 0 ? -shift : shift);
    // A tie goes to the plain form, so 1000 stays as it is while 10000 becomes 1E+4.
    return scientific.size() < plain.size() ? scientific : plain;
}

std::string IntegerText(mpz_srcptr z) {
    // Callers pass non-negative integers, since ScaledDigits takes each character for a digit and
    // has no place for a sign.
    return ScaledDigits(DigitsOf(z), 0);
}

// When the denominator divides a power of ten (is one, with tenOnly), the decimal text of |v|; otherwise the
// empty text. A coefficient 1/2 reads better as a denominator: 1/(2Sqrt(x)), not 0.5/Sqrt(x).
std::string DecimalText(const Rational& v, bool tenOnly = false) {
    mpz_t rest, p;
    DROVANE_GMP(mpz_inits)(rest, p, nullptr);
    DROVANE_GMP(mpz_set)(rest, v.Denominator());
    DROVANE_GMP(mpz_set_ui)(p, 2);
    // All factors of 2, then of 5, are divided out of the denominator. A remainder of 1 means that
    // the decimal ends; for 1/3 the remainder is 3 and the text stays empty.
    const long twos = static_cast<long>(DROVANE_GMP(mpz_remove)(rest, rest, p));
    DROVANE_GMP(mpz_set_ui)(p, 5);
    const long fives = static_cast<long>(DROVANE_GMP(mpz_remove)(rest, rest, p));
    std::string text;
    // Equal counts mean that the denominator is exactly a power of ten. Integers pass as well,
    // with both counts 0, so tenOnly still gives them a text.
    if (DROVANE_GMP(_mpz_cmp_ui)(rest, 1) == 0 && (!tenOnly || twos == fives)) {
        // The smallest power of ten the denominator divides. For 3/8 it is 1000: 1000/8 is 125,
        // times 3 is 375, written with exponent -3 as 0.375.
        const long k = std::max(twos, fives);
        DROVANE_GMP(mpz_ui_pow_ui)(p, 10, static_cast<unsigned long>(k));
        DROVANE_GMP(mpz_divexact)(p, p, v.Denominator());
        DROVANE_GMP(mpz_mul)(p, p, v.Numerator());
        DROVANE_GMP(mpz_abs)(p, p);
        text = ScaledDigits(DigitsOf(p), -k);
    }
    DROVANE_GMP(mpz_clears)(rest, p, nullptr);
    return text;
}

} // namespace

void Printer::Expr(Id t) {
    NestingGuard guard;
    const Node& n = g_[t];
    if (n.kind == Kind::Add) {
        // A positive term goes first where the sum would begin with a minus: 1-x^2, not -x^2+1.
        std::size_t first = 0;
        while (first < n.kids.size() && g_.IsNegative(n.kids[first])) ++first;
        // If every term is negative, the order stays as it is and the text starts with a minus.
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

void Printer::Put(std::string_view s) {
    out_ += s;
    // The check follows the append, so the text can overshoot by one piece. The default bound ends
    // in TooLong; any other bound throws PastBound, which the caller that set it can catch.
    if (out_.size() > bound_) {
        if (bound_ == kMaxDerivativeText) TooLong();
        throw PastBound{};
    }
}

void Printer::Bracketed(Id t) {
    Put("(");
    Expr(t);
    Put(")");
}

void Printer::Magnitude(Id t) {
    const Node& n = g_[t];
    switch (n.kind) {
    case Kind::Num: {
        // The sign is dropped here because the caller has already written it, as Expr does before
        // each term.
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
        // A product's coefficient, if it has one, is its first factor; the rest go to Product
        // without it.
        const bool coef = g_.IsNum(n.kids.front());
        Product(coef ? g_.Value(n.kids.front()).Abs() : Rational(1),
                std::vector<Id>(n.kids.begin() + (coef ? 1 : 0), n.kids.end()));
        return;
    }
    case Kind::Pow:
        // A lone power takes the same path as a product, so that x^-1 comes out as 1/x.
        Product(Rational(1), {t});
        return;
    case Kind::Add:
        Bracketed(t);
        return;
    default:
        Atom(t);
    }
}

void Printer::Atom(Id t) {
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
        // A list's items need no brackets of their own, as the comma separates them, so each may
        // begin with a minus.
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

// Whether the node can stand beside any operator without brackets. Negative numbers, fractions
// such as 1/3 and numbers with an exponent part cannot.
bool Printer::Plain(Id t) const {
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

void Printer::Operand(Id t) {
    // Numbers go through Magnitude because Atom would put them in brackets.
    if (!Plain(t))
        Bracketed(t);
    else if (g_.IsNum(t))
        Magnitude(t);
    else
        Atom(t);
}

int Printer::Root(const Part& p) const {
    if (p.exponent < 0 || !g_.IsNum(p.exponent)) return 0;
    const Rational& e = g_.Value(p.exponent);
    // Values are in lowest terms, so a denominator of 2 picks out exactly the half powers.
    // Negative ones match neither numerator below; Product turns their sign round before they get
    // here.
    if (DROVANE_GMP(_mpz_cmp_ui)(e.Denominator(), 2) != 0) return 0;
    if (DROVANE_GMP(_mpz_cmp_ui)(e.Numerator(), 1) == 0) return 1;
    const Kind k = g_[p.base].kind;
    return DROVANE_GMP(_mpz_cmp_ui)(e.Numerator(), 3) == 0 && (k == Kind::X || k == Kind::Name) ? 2 : 0;
}

std::string Printer::Lead(const Part& p) const {
    if (Root(p) == 1) return "Sq";
    // Any digit will do here, since Juxtaposes only needs to see that no letter or bracket
    // follows.
    if (p.exponent < 0 && g_[p.base].kind == Kind::Num) return "1";
    if (!Plain(p.base)) return "(";
    const Node& n = g_[p.base];
    switch (n.kind) {
    case Kind::X:
        return "x";
    case Kind::Name:
    case Kind::Call:
    case Kind::Literal:
        // Two characters are enough to tell a name like e2, which would read on as an exponent
        // part.
        return n.text.substr(0, 2);
    default:
        return "1";
    }
}

bool Printer::Juxtaposes(const std::string& number, const std::string& lead) {
    // After a number such as 1E+20 the star is always written.
    if (number.find('E') != std::string::npos || lead.empty()) return false;
    const char c = lead[0];
    if (c == '(') return true;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return !((c == 'e' || c == 'E') && lead.size() > 1 && lead[1] >= '0' && lead[1] <= '9');
}

void Printer::Exponent(Id e) {
    if (g_.IsNum(e)) {
        const Rational& v = g_.Value(e);
        // DecimalText drops the sign, so a negative exponent must skip it and be bracketed, as 1/3
        // is in x^(1/3).
        const std::string decimal = v.Sign() >= 0 ? DecimalText(v) : std::string();
        if (!decimal.empty() && decimal.find('E') == std::string::npos)
            Put(decimal);
        else
            Bracketed(e);
    } else {
        Operand(e);
    }
}

void Printer::Write(const Part& p) {
    // An exponent of -1 marks a factor that was no power; it is no node id and must not be looked
    // up.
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
    // Product leaves an exponent of 1 when it moves x^-1 under the bar, and only the base is
    // written.
    if (g_.IsNum(p.exponent) && g_.Value(p.exponent).IsOne()) return;
    Put("^");
    Exponent(p.exponent);
}

void Printer::Join(const std::string& number, const std::vector<Part>& parts) {
    if (!number.empty()) Put(number);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only the first part can follow the number directly; between parts the star is always
        // needed.
        if (i > 0 || (!number.empty() && !Juxtaposes(number, Lead(parts[i])))) Put("*");
        Write(parts[i]);
    }
}

void Printer::Product(const Rational& c, const std::vector<Id>& factors) {
    std::vector<Part> up, down;
    for (Id f : factors) {
        // Neg may add nodes to the graph while this reference is in use, which is sound because
        // the nodes are kept in a deque.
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
            // A numerator of 1 is left out, so x/3 is not written 1x/3. For 3/2 times x times
            // y^(-1/2), top is "3" and bottom is "2", which gives 3x/(2Sqrt(y)).
            if (DROVANE_GMP(_mpz_cmp_ui)(c.Numerator(), 1) != 0) top = IntegerText(c.Numerator());
            bottom = IntegerText(c.Denominator());
        }
    }
    if (top.empty() && up.empty())
        Put("1");
    else
        Join(top, up);
    // Counts the factors below the bar. More than one needs brackets, because "/" and "*" are read
    // left to right; x*Sqrt(x) counts as two although it is a single part.
    int width = bottom.empty() ? 0 : 1;
    for (const Part& p : down) width += Width(p);
    if (width == 0) return;
    Put("/");
    if (width > 1) Put("(");
    Join(bottom, down);
    if (width > 1) Put(")");
}

} // namespace drovane::derivative
