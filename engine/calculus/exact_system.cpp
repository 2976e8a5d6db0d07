// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/exact_system.h"

#include <gmp.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/gmp_library.h"
#include "engine/core/number_read.h"
#include "engine/core/stop.h"
#include "engine/session/engine_state.h"

namespace drovane {
namespace {

// A GMP fraction freed however its scope ends, copyable so that rows can be held in vectors.
class Fraction {
public:
    Fraction() { DROVANE_GMP(mpq_init)(q_); }
    // The copy gets numbers of its own, so it may outlive the fraction it came from. mpq_set needs
    // an initialised destination, hence mpq_init first.
    Fraction(const Fraction& other) {
        DROVANE_GMP(mpq_init)(q_);
        DROVANE_GMP(mpq_set)(q_, other.q_);
    }
    // The target was initialised when it was constructed, so only its value is replaced; a second
    // mpq_init here would leak the numbers it holds.
    Fraction& operator=(const Fraction& other) {
        if (this != &other) DROVANE_GMP(mpq_set)(q_, other.q_);
        return *this;
    }
    ~Fraction() { DROVANE_GMP(mpq_clear)(q_); }
    mpq_ptr get() { return q_; }
    mpq_srcptr get() const { return q_; }
    bool zero() const { return mpq_sgn(q_) == 0; }

private:
    mpq_t q_;
};

// Powers beyond this exponent are left to the engine: their fractions would only grow.
constexpr long kLargestExponent = 512;
// Counts nested Sum calls, the entry itself being the first: 63 brackets inside one another are
// read, a 64th makes the entry fail.
constexpr int kDeepest = 64;

// Recursive descent over the entry: sum, product, sign, power, primary, as the engine orders them
// ("-2^2" is -4, "2^3^2" is 64, "2e-1" is 0.2, "2pi" and "(1)(2)" are products).
class ExactReader {
public:
    explicit ExactReader(std::string_view text) : t_(text) {}

    // Succeeds only if the whole text is used up: "2)" reads 2 and then fails on the bracket left
    // over. After false, out may hold a partial value and must not be used.
    bool Read(Fraction& out) {
        if (!Sum(out)) return false;
        Blanks();
        return at_ == t_.size();
    }

private:
    std::string_view t_;
    std::size_t at_ = 0;
    int depth_ = 0;

    void Blanks() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t')) ++at_;
    }
    // Skips blanks even when c is not found, so at_ can move although the answer is false.
    bool Take(char c) {
        Blanks();
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    static bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    bool Sum(Fraction& out) {
        if (++depth_ > kDeepest) return false;
        if (!Product(out)) return false;
        for (;;) {
            const bool plus = Take('+');
            if (!plus && !Take('-')) break;
            Fraction next;
            if (!Product(next)) return false;
            (plus ? DROVANE_GMP(mpq_add) : DROVANE_GMP(mpq_sub))(out.get(), out.get(), next.get());
        }
        // Only a successful Sum steps back out. A failure leaves depth_ raised, which does not
        // matter because each caller passes the failure up and the reading ends there.
        --depth_;
        return true;
    }

    // A factor may follow another without "*" when it starts with a letter or "(" ("2pi", "2(3)").
    bool Product(Fraction& out) {
        if (!Signed(out)) return false;
        for (;;) {
            Blanks();
            if (at_ >= t_.size()) return true;
            const char c = t_[at_];
            if (c == '*' || c == '/') {
                ++at_;
                Fraction next;
                if (!Signed(next)) return false;
                if (c == '/') {
                    // Has to be caught before mpq_div, which would raise a division by zero inside
                    // GMP.
                    if (next.zero()) return false; // the engine's own error
                    DROVANE_GMP(mpq_div)(out.get(), out.get(), next.get());
                } else {
                    DROVANE_GMP(mpq_mul)(out.get(), out.get(), next.get());
                }
            } else if (c == '(' || Letter(c)) {
                Fraction next;
                // Has the same rank as "*" and works from the left: "1/2(3)" is (1/2)*3 = 3/2, not
                // 1/6. Power suffices because the factor starts with a bracket or a letter, so no
                // sign can stand before it.
                if (!Power(next)) return false;
                DROVANE_GMP(mpq_mul)(out.get(), out.get(), next.get());
            } else {
                return true;
            }
        }
    }

    // The sign is applied after Power has taken in the exponents. Signs may be stacked, each by
    // one more call: "--2" is 2, and "2*-3" works because Product reads its right factors through
    // here.
    bool Signed(Fraction& out) {
        if (Take('-')) {
            if (!Signed(out)) return false;
            DROVANE_GMP(mpq_neg)(out.get(), out.get());
            return true;
        }
        if (Take('+')) return Signed(out);
        return Power(out);
    }

    bool Power(Fraction& out) {
        if (!Primary(out)) return false;
        while (Take('^')) {
            // Takes at most one sign and then a primary: "2^-3" and "2^-(3)" are read, "2^--3" is
            // not.
            Fraction exponent;
            bool negative = Take('-');
            if (!negative) Take('+');
            // Fractions are kept in lowest terms, so a denominator of 1 means a whole exponent:
            // "2^(4/2)" passes as 2^2, while "4^(1/2)" is refused.
            if (!Primary(exponent) || DROVANE_GMP(_mpz_cmp_ui)(mpq_denref(exponent.get()), 1) != 0 ||
                !DROVANE_GMP(mpz_fits_slong_p)(mpq_numref(exponent.get())))
                return false;
            long n = DROVANE_GMP(mpz_get_si)(mpq_numref(exponent.get()));
            if (negative) n = -n;
            // Zero to a negative power would make mpq_inv divide by zero. An exponent of 0 passes
            // and gives 1, for a zero base too.
            if (std::labs(n) > kLargestExponent || (n < 0 && out.zero())) return false;
            // Inverting first lets both parts be raised to the same positive power: (2/3)^-2
            // becomes 3/2, then 9/4.
            if (n < 0) DROVANE_GMP(mpq_inv)(out.get(), out.get());
            const unsigned long power = static_cast<unsigned long>(std::labs(n));
            DROVANE_GMP(mpz_pow_ui)(mpq_numref(out.get()), mpq_numref(out.get()), power);
            DROVANE_GMP(mpz_pow_ui)(mpq_denref(out.get()), mpq_denref(out.get()), power);
            DROVANE_GMP(mpq_canonicalize)(out.get());
        }
        return true;
    }

    bool Primary(Fraction& out) {
        Blanks();
        if (at_ >= t_.size()) return false;
        const char c = t_[at_];
        if (c == '(') {
            ++at_;
            if (!Sum(out)) return false;
            return Take(')');
        }
        if (Digit(c) || c == '.') return Number(out);
        if (Letter(c)) return Name(out);
        return false;
    }

    // Digits, a point and digits, and an exponent "E-5" or "e5" (a letter e not followed by a digit is the
    // variable e, multiplying).
    bool Number(Fraction& out) {
        // Collects the digits without the point while scale keeps the power of ten: "12.50" gives
        // 1250 with scale -2, thus 1250/100 = 25/2.
        std::string digits;
        long scale = 0;
        bool any = false;
        while (at_ < t_.size() && Digit(t_[at_])) digits += t_[at_++], any = true;
        if (at_ < t_.size() && t_[at_] == '.') {
            ++at_;
            while (at_ < t_.size() && Digit(t_[at_])) digits += t_[at_++], --scale, any = true;
        }
        // A lone "." has no digit and is refused.
        if (!any || digits.size() > 4000) return false;
        if (at_ < t_.size() && (t_[at_] == 'E' || t_[at_] == 'e')) {
            // Looks ahead with p and moves at_ only once a digit confirms the exponent. In "2e"
            // the number ends at 2, and Product then reads e as a name.
            std::size_t p = at_ + 1;
            const bool negative = p < t_.size() && t_[p] == '-';
            if (p < t_.size() && (t_[p] == '-' || t_[p] == '+')) ++p;
            if (p < t_.size() && Digit(t_[p])) {
                long exponent = 0;
                while (p < t_.size() && Digit(t_[p])) {
                    exponent = exponent * 10 + (t_[p++] - '0');
                    // Checked after each digit, so a long row of digits cannot overflow exponent.
                    if (exponent > 4000) return false;
                }
                scale += negative ? -exponent : exponent;
                at_ = p;
            }
        }
        // A number running straight into another point or an underscore, such as "1.2.3", is
        // refused as a whole.
        if (at_ < t_.size() && (t_[at_] == '.' || t_[at_] == '_' || Digit(t_[at_]))) return false;
        DROVANE_GMP(mpz_set_str)(mpq_numref(out.get()), digits.c_str(), 10);
        DROVANE_GMP(mpz_set_ui)(mpq_denref(out.get()), 1);
        mpz_t ten;
        DROVANE_GMP(mpz_init)(ten);
        DROVANE_GMP(mpz_ui_pow_ui)(ten, 10, static_cast<unsigned long>(std::labs(scale)));
        if (scale >= 0)
            DROVANE_GMP(mpz_mul)(mpq_numref(out.get()), mpq_numref(out.get()), ten);
        else
            DROVANE_GMP(mpz_set)(mpq_denref(out.get()), ten);
        DROVANE_GMP(mpz_clear)(ten);
        // GMP's fraction arithmetic expects operands in lowest terms, and the whole-exponent test
        // in Power relies on it too.
        DROVANE_GMP(mpq_canonicalize)(out.get());
        return true;
    }

    // A stored variable whose value is a plain number. The tokenizer writes every name with a small
    // first letter; a name before "(" may be a call, which is the engine's to read.
    bool Name(Fraction& out) {
        std::size_t end = at_;
        while (end < t_.size() && (Letter(t_[end]) || Digit(t_[end]) || t_[end] == '_')) ++end;
        std::string name(t_.substr(at_, end - at_));
        std::size_t next = end;
        while (next < t_.size() && (t_[next] == ' ' || t_[next] == '\t')) ++next;
        if (next < t_.size() && (t_[next] == '(' || t_[next] == '[')) return false;
        if (name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
        std::string value;
        if (!Memory().Get(name, value)) return false;
        const std::size_t first = value.find_first_not_of(' ');
        if (first == std::string::npos) return false;
        const std::string_view number = std::string_view(value).substr(first);
        if (!IsNumberText(number)) return false;
        // A separate reader, so the position and depth in the entry itself stay untouched while
        // the stored text is read.
        ExactReader stored(number);
        if (!stored.Read(out)) return false;
        at_ = end;
        return true;
    }
};

// The nearest extended number to a fraction (to within a unit of its last place).
Extended ToExtended(mpq_srcptr q) {
    if (mpq_sgn(q) == 0) return 0;
    mpz_t num, den;
    DROVANE_GMP(mpz_init)(num);
    DROVANE_GMP(mpz_init)(den);
    DROVANE_GMP(mpz_abs)(num, mpq_numref(q));
    DROVANE_GMP(mpz_set)(den, mpq_denref(q));
    // Chosen so that the quotient has 66 or 67 bits, more than the 64 of an extended mantissa. For
    // 1/3 the lengths are 1 and 2 bits, so shift is 67 and 2^67/3 has 66 bits.
    const long shift = 66 - (static_cast<long>(DROVANE_GMP(mpz_sizeinbase)(num, 2)) -
                             static_cast<long>(DROVANE_GMP(mpz_sizeinbase)(den, 2)));
    if (shift >= 0)
        DROVANE_GMP(mpz_mul_2exp)(num, num, static_cast<mp_bitcnt_t>(shift));
    else
        DROVANE_GMP(mpz_mul_2exp)(den, den, static_cast<mp_bitcnt_t>(-shift));
    DROVANE_GMP(mpz_tdiv_q)(num, num, den);
    Extended value = 0;
    // Joins the limbs from the highest down, each step weighing 2^64, which presumes 64-bit limbs.
    for (std::size_t i = DROVANE_GMP(mpz_size)(num); i-- > 0;)
        value = value * 18446744073709551616.0L +
                static_cast<Extended>(DROVANE_GMP(mpz_getlimbn)(num, static_cast<mp_size_t>(i)));
    DROVANE_GMP(mpz_clear)(num);
    DROVANE_GMP(mpz_clear)(den);
    // Takes the scaling back out; a negative shift, from a large fraction, multiplies here.
    value = std::ldexp(value, static_cast<int>(-shift));
    return mpq_sgn(q) < 0 ? -value : value;
}

} // namespace

bool ExactEntry(std::string_view text, std::string& fraction) {
    Fraction value;
    ExactReader reader(text);
    if (!reader.Read(value)) return false;
    // A whole value is written without a denominator ("3", not "3/1"), a form mpq_set_str reads
    // back as well.
    char* digits = DROVANE_GMP(mpq_get_str)(nullptr, 10, value.get());
    fraction = digits;
    void (*release)(void*, size_t) = nullptr;
    DROVANE_GMP(mp_get_memory_functions)(nullptr, nullptr, &release);
    // GMP allocated the text, so GMP's own release function must free it, with the length
    // including the closing zero. The length comes from the copy, which therefore has to be made
    // first.
    release(digits, fraction.size() + 1);
    return true;
}

// consistent is only ever cleared here, so the caller sets it to true beforehand. Row i of x
// describes unknown i: columns 1 to k hold the factors of the free parameters, column k+1 the
// constant. For x+y=3 and 2x+2y=6, k is 1, the first row is -1, 3, the second has 1 for its
// parameter, and m drops from 2 to 1.
void SolveExactSystem(const std::vector<std::string>& entries, int& m, int n, int& k, bool& consistent, Matrix& x) {
    const auto width = static_cast<std::size_t>(n) + 1;
    std::vector<std::vector<Fraction>> a(static_cast<std::size_t>(m), std::vector<Fraction>(width));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < width; ++j)
            DROVANE_GMP(mpq_set_str)(a[i][j].get(), entries[i * width + j].c_str(), 10);

    // Gauss-Jordan: each pivot column cleared above and below, so that the rows give the solution at once.
    std::vector<int> pivotRow(static_cast<std::size_t>(n), -1);
    std::size_t row = 0;
    Fraction factor, product;
    for (int c = 0; c < n && row < a.size(); ++c) {
        CheckStop();
        const auto col = static_cast<std::size_t>(c);
        // The first nonzero entry will do as pivot; exact arithmetic has no rounding error that a
        // larger one would reduce.
        std::size_t p = row;
        while (p < a.size() && a[p][col].zero()) ++p;
        // No pivot: the unknown stays free, and row does not advance, so the next column tries the
        // same row.
        if (p == a.size()) continue;
        std::swap(a[p], a[row]);
        DROVANE_GMP(mpq_inv)(factor.get(), a[row][col].get());
        // Starts at col because the pivot row is already zero to the left. The inverse sits in
        // factor since the pivot itself turns into 1 at the first step.
        for (std::size_t j = col; j < width; ++j) DROVANE_GMP(mpq_mul)(a[row][j].get(), a[row][j].get(), factor.get());
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i == row || a[i][col].zero()) continue;
            // Copied out because the first subtraction turns a[i][col] into zero while the rest of
            // the row still needs it.
            DROVANE_GMP(mpq_set)(factor.get(), a[i][col].get());
            for (std::size_t j = col; j < width; ++j) {
                DROVANE_GMP(mpq_mul)(product.get(), factor.get(), a[row][j].get());
                DROVANE_GMP(mpq_sub)(a[i][j].get(), a[i][j].get(), product.get());
            }
        }
        pivotRow[col] = static_cast<int>(row++);
    }
    // The rows below the last pivot have only zero coefficients left, so a nonzero constant there
    // says 0 = c and no solution exists.
    for (std::size_t i = row; i < a.size(); ++i)
        if (!a[i][width - 1].zero()) consistent = false;

    k = 0;
    std::vector<int> parameter(static_cast<std::size_t>(n), 0);
    for (std::size_t c = 0; c < parameter.size(); ++c)
        if (pivotRow[c] < 0) parameter[c] = ++k;
    x = NewMatrix(n, k + 1);
    for (std::size_t c = 0; c < parameter.size(); ++c) {
        const int i = static_cast<int>(c) + 1;
        if (parameter[c] > 0) {
            x[static_cast<std::size_t>(i)][static_cast<std::size_t>(parameter[c])] = 1;
            continue;
        }
        // The pivot row reads x_c + sum(r[f]*x_f) = constant, so the free unknowns change sign
        // when moved to the right.
        const auto& r = a[static_cast<std::size_t>(pivotRow[c])];
        x[static_cast<std::size_t>(i)][static_cast<std::size_t>(k) + 1] = ToExtended(r[width - 1].get());
        for (std::size_t f = 0; f < parameter.size(); ++f)
            if (parameter[f] > 0)
                x[static_cast<std::size_t>(i)][static_cast<std::size_t>(parameter[f])] = -ToExtended(r[f].get());
    }
    // The rank replaces the row count only for a solvable system; otherwise m keeps the value
    // passed in.
    if (consistent) m = static_cast<int>(row);
}

} // namespace drovane
