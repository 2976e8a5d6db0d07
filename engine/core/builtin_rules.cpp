// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/builtin_rules.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/exact_integer.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/operators.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane::builtin {

constexpr Extended kLn10 = 2.302585092994045684017991454684364208L;
constexpr Extended kLn2 = 0.693147180559945309417232121458176568L;

[[noreturn]] void InvalidOp() {
    Raise(kind::InvalidOp, msg::InvalidOperation);
}
[[noreturn]] void ZeroDivide() {
    Raise(kind::ZeroDivide, msg::DivisionByZero);
}
[[noreturn]] void Overflow() {
    Raise(kind::Overflow, msg::FloatOverflow);
}

int32_t RoundToInt32(Extended x) {
    int64_t v = RoundToInt64(x);
    if (v < INT32_MIN || v > INT32_MAX) InvalidOp();
    return static_cast<int32_t>(v);
}

// ---- random numbers ----

RandomSource& Random() {
    return State().random;
}

int64_t RandomBetween(int64_t a, int64_t b) {
    return std::uniform_int_distribution<int64_t>(a, b)(Random().Get());
}

// ---- single-number rules ----

Extended Factor() {
    return AngleFactor();
}

Extended LnChecked(Extended x) {
    if (x == 0) ZeroDivide();
    if (x < 0) InvalidOp();
    return std::log(x);
}

// Cody–Waite reduction by π/2 in three parts: the first two end in enough zero bits that n·P1 and n·P2
// are exact for n below 2^24. The library's own reduction is exact for every argument but several times
// slower, and sums over [1, 100000] spend most of their time in it.
constexpr Extended kTwoOverPi = 0.636619772367581343075535053490057448L;
constexpr Extended kHalfPi1 = 0xc90fdaa221p-39L;
constexpr Extended kHalfPi2 = 0x34611a6263p-78L;
constexpr Extended kHalfPi3 = 0x3145c06e0e689481p-142L;

bool ReduceByHalfPi(Extended y, Extended& r, int& quadrant) {
    if (!(std::fabs(y) < 1e7L) || y == 0) return false;
    Extended n = std::rint(y * kTwoOverPi);
    r = ((y - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
    return true;
}

// Sine and cosine on [-π/4, π/4] by their Taylor series (the first term left out is below 2e-22 there),
// for the reduced arguments above: the library's extended kernels take 2.5 times as long, which was
// half the time of a sum of sines. Against a 113-bit reference over 4 million arguments the sine is
// within 0.73 units in the last place and the cosine within 0.56 (the library: 0.53 and 0.52); rounded
// to 15 digits, 5 of the 4 million results differ from the library's.
Extended SinKernel(Extended r) {
    const Extended z = r * r;
    Extended p = -0x9.7a4da340a0ab926p-60L; // -1/19!
    p = p * z + 0xc.a963b81856a5359p-52L;   // 1/17!
    p = p * z - 0xd.73f9f399dc0f88fp-44L;   // 1/15!
    p = p * z + 0xb.092309d43684be5p-36L;   // 1/13!
    p = p * z - 0xd.7322b3faa271c7fp-29L;   // 1/11!
    p = p * z + 0xb.8ef1d2ab6399c7dp-22L;   // 1/9!
    p = p * z - 0xd.00d00d00d00d00dp-16L;   // 1/7!
    p = p * z + 0x8.888888888888889p-10L;   // 1/5!
    p = p * z - 0xa.aaaaaaaaaaaaaabp-6L;    // 1/3!
    return r + r * z * p;
}

Extended CosKernel(Extended r) {
    const Extended z = r * r;
    Extended p = 0xf.2a15d201011283dp-65L; // 1/20!
    p = p * z - 0xb.413c31dcbecbbdep-56L;  // 1/18!
    p = p * z + 0xd.73f9f399dc0f88fp-48L;  // 1/16!
    p = p * z - 0xc.9cba54603e4e906p-40L;  // 1/14!
    p = p * z + 0x8.f76c77fc6c4bdaap-32L;  // 1/12!
    p = p * z - 0x9.3f27dbbc4fae397p-25L;  // 1/10!
    p = p * z + 0xd.00d00d00d00d00dp-19L;  // 1/8!
    p = p * z - 0xb.60b60b60b60b60bp-13L;  // 1/6!
    p = p * z + 0xa.aaaaaaaaaaaaaabp-8L;   // 1/4!
    // 1 - z/2 carries the result: the rounding of z (exact by Dekker's split of r into two halves of
    // 32 bits) and of the subtraction are added back, or the cosine would be off by up to one unit.
    const Extended t = r * 4294967297.0L, high = t - (t - r), low = r - high;
    const Extended zError = ((high * high - z) + 2 * high * low) + low * low;
    const Extended half = z * 0.5L, s = 1 - half, sError = (1 - s) - half;
    return s + (sError - (zError * 0.5L - z * z * p));
}

// Whether y = F·x, reduced to r in the quadrant q, lies on a multiple of π/2 to the digits x carries:
// two units of its fifteenth digit. x given or computed to the internal form's digits stands for the
// multiple it rounds (Sin(pi) is 0, Cos(90) in degrees is 0); one more digit from it and it does not.
// Beyond 10^7 radians a unit of the fifteenth digit is no longer small against π/2: nothing is snapped.
// Apart, so that the common case keeps its values in registers: the caller has seen |r| <= 2e-14 |y|.
[[gnu::noinline]] bool NearHalfPiMultiple(const Extended& y, const Extended& r) {
    const Extended x = y / Factor(); // near enough for its digits' place
    const Extended unit = std::pow(10.0L, std::floor(std::log10(std::fabs(x))) - 14);
    return std::fabs(r) <= 2 * unit * Factor();
}

inline bool OnHalfPiMultiple(const Extended& y, const Extended& r) {
    return std::fabs(r) <= 2e-14L * std::fabs(y) && NearHalfPiMultiple(y, r);
}

Extended SinOf(Extended y) {
    Extended r;
    int q;
    if (!ReduceByHalfPi(y, r, q)) return std::sin(y);
    if (OnHalfPiMultiple(y, r)) return q == 1 ? 1 : q == 3 ? -1 : 0;
    switch (q) {
    case 0:
        return SinKernel(r);
    case 1:
        return CosKernel(r);
    case 2:
        return -SinKernel(r);
    default:
        return -CosKernel(r);
    }
}

Extended CosOf(Extended y) {
    Extended r;
    int q;
    if (!ReduceByHalfPi(y, r, q)) return std::cos(y);
    if (OnHalfPiMultiple(y, r)) return q == 0 ? 1 : q == 2 ? -1 : 0;
    switch (q) {
    case 0:
        return CosKernel(r);
    case 1:
        return -SinKernel(r);
    case 2:
        return -CosKernel(r);
    default:
        return SinKernel(r);
    }
}

Extended Sin(Extended x) {
    return SinOf(Factor() * x);
}
Extended Cos(Extended x) {
    return CosOf(Factor() * x);
}
// The quadrant of y when it lies on a multiple of π/2 to the digits of x, -1 elsewhere.
int HalfPiMultiple(Extended y) {
    Extended r;
    int q;
    if (!ReduceByHalfPi(y, r, q) || !OnHalfPiMultiple(y, r)) return -1;
    return q;
}
// On the multiples of π/2 the tangent is 0 or has a pole (the division error), the cotangent the other.
Extended Tan(Extended x) {
    const Extended y = Factor() * x;
    if (const int q = HalfPiMultiple(y); q >= 0) {
        if (q % 2 != 0) ZeroDivide();
        return 0;
    }
    return std::tan(y);
}
Extended Cotg(Extended x) {
    const Extended y = Factor() * x;
    if (const int q = HalfPiMultiple(y); q >= 0) {
        if (q % 2 == 0) ZeroDivide();
        return 0;
    }
    Extended t = std::tan(y);
    if (t == 0) ZeroDivide();
    return 1 / t;
}
Extended Arcsin(Extended x) {
    return std::asin(x) / Factor();
}
Extended Arccos(Extended x) {
    return std::acos(x) / Factor();
}
Extended Arctan(Extended x) {
    return std::atan(x) / Factor();
}
Extended Arccot(Extended x) {
    return (x == 0 ? kPi / 2 : std::atan(1 / x)) / Factor();
}
// On lists arccot has no special case at 0, so 0 meets the division by zero.
Extended ArccotEach(Extended x) {
    if (x == 0) ZeroDivide();
    return std::atan(1 / x) / Factor();
}
Extended Sinh(Extended x) {
    return std::sinh(x);
}
Extended Cosh(Extended x) {
    return std::cosh(x);
}
Extended Tanh(Extended x) {
    return std::tanh(x);
}
Extended Asinh(Extended x) {
    return std::asinh(x);
}
Extended Acosh(Extended x) {
    return std::acosh(x);
}
Extended Atanh(Extended x) {
    if (std::fabs(x) == 1) ZeroDivide();
    return std::atanh(x);
}
Extended Sqr(Extended x) {
    return x * x;
}
Extended Sqrt(Extended x) {
    return std::sqrt(x);
}
Extended Exp(Extended x) {
    return std::exp(x);
}
Extended Ln(Extended x) {
    return LnChecked(x);
}
Extended Log10(Extended x) {
    return LnChecked(x) / kLn10;
}
Extended Log2(Extended x) {
    return LnChecked(x) / kLn2;
}
Extended Abs(Extended x) {
    return std::fabs(x);
}
// Whole-number results are integers, so a zero comes out without its sign.
Extended Trunc(Extended x) {
    return std::trunc(x) + 0.0L;
}
Extended Round(Extended x) {
    return RoundHalfEven(x) + 0.0L;
}
Extended Fac(Extended x) {
    return FactorialProduct(x);
}
Extended One(Extended) {
    return 1;
}

Extended Fib(Extended x) {
    int32_t m = RoundToInt32(x);
    if (m <= 2) return 1;
    std::vector<Extended>& cache = State().fibonacciCache;
    if (cache.size() < 3) cache.assign(3, 1.0L);
    while (cache.size() <= static_cast<std::size_t>(m)) {
        Extended next = cache[cache.size() - 1] + cache[cache.size() - 2];
        if (std::isinf(next)) Overflow();
        cache.push_back(next);
    }
    return cache[static_cast<std::size_t>(m)];
}

// Below 1 there is nothing to draw from, so the answer is 0, however far below.
Extended RandomBelow(Extended x) {
    if (!(RoundHalfEven(x) > 0)) return 0;
    return static_cast<Extended>(RandomBetween(0, RoundToInt64(x) - 1));
}

Extended Prime(Extended x) {
    return Stores().NthPrime(RoundToInt32(x));
}
Extended IsPrime(Extended x) {
    return Stores().TestPrime(RoundToInt32(x)) ? 1 : 0;
}

// The exact result of a rule whose value is an integer beyond the internal form: n! and Fib(n) from
// 10^15 on, the square of an integer, and the square, |x|, Round and Trunc of an integer text of more
// digits. False where the rule's own value stands.
bool ExactRule(NumberRule f, std::string_view argument, std::string& result) {
    if (f != Fac && f != Fib && f != Sqr && f != Abs && f != Round && f != Trunc) return false;
    if (IsLongIntegerText(argument)) {
        if (f == Sqr) return ExactBinary(Op::Times, argument, argument, result);
        if (f == Abs) {
            result = AbsInteger(argument);
            return true;
        }
        if (f == Round || f == Trunc) return ExactBinary(Op::Plus, argument, "0", result);
        return false; // n! and Fib(n) of such an n are past every range
    }
    Extended v;
    if (!ReadNumberToken(argument, v)) return false;
    if (f == Fac && FactorialNeedsText(v)) return ExactFactorialText(static_cast<long>(v), result);
    if (f == Fib && FibonacciNeedsText(v)) return ExactFibonacciText(static_cast<long>(RoundHalfEven(v)), result);
    if (f == Sqr && NeedsExactText(Op::Times, v, v)) return ExactBinary(Op::Times, argument, argument, result);
    return false;
}

// ---- list rules ----

Extended Item(const ListItems& items, int i) {
    return ParseNumber(items[i]);
}
std::string Internal(Extended x) {
    return FormatNumber(false, Checked(x));
}

// Max and Min of a list that holds an integer beyond the internal form: by exact comparison while every
// element is an exact integer, the element itself the result. False for other lists.
bool ExactExtreme(const ListItems& items, int sign, std::string& result) {
    bool anyLong = false;
    for (int i = 1; i <= items.count() && !anyLong; ++i) anyLong = IsLongIntegerText(items[i]);
    if (!anyLong) return false;
    std::string_view best = items[1];
    for (int i = 2; i <= items.count(); ++i) {
        int order;
        const std::string_view item = items[i];
        if (!ExactCompare(item, best, order)) return false;
        if (order * sign > 0) best = item;
    }
    return ExactBinary(Op::Plus, best, "0", result);
}

bool MaxRule(const ListItems& items, std::string& result) {
    if (items.empty()) return false;
    if (ExactExtreme(items, 1, result)) return true;
    Extended best = Item(items, 1);
    for (int i = 2; i <= items.count(); ++i) best = std::max(best, Item(items, i));
    result = Internal(best);
    return true;
}

bool MinRule(const ListItems& items, std::string& result) {
    if (items.empty()) return false;
    if (ExactExtreme(items, -1, result)) return true;
    Extended best = Item(items, 1);
    for (int i = 2; i <= items.count(); ++i) best = std::min(best, Item(items, i));
    result = Internal(best);
    return true;
}

bool IfRule(const ListItems& items, std::string& result) {
    if (items.count() != 3) Raise(kind::InOutError, msg::IfArguments);
    result = Internal(Item(items, Item(items, 1) != 0 ? 2 : 3));
    return true;
}

bool LogarithmRule(const ListItems& items, std::string& result) {
    if (items.count() != 2) return false;
    Extended base = Item(items, 1);
    if (!(base > 0)) Raise(kind::InOutError, msg::LogBasePositive);
    if (base == 1) Raise(kind::InOutError, msg::LogBaseNotOne);
    result = Internal(LnChecked(Item(items, 2)) / std::log(base));
    return true;
}

// Counting with whole n >= 0 and k: no way to choose more than n, or fewer than none, and otherwise
// the exact count. False for other arguments, which keep the factorial product's formula.
bool ExactCount(Extended n, Extended k, bool choose, std::string& result) {
    if (!IsExactValue(n) || !IsExactValue(k) || n < 0) return false;
    if (k < 0 || k > n) {
        result = Internal(0);
        return true;
    }
    const auto whole = static_cast<unsigned long>(n), part = static_cast<unsigned long>(k);
    return choose ? ExactChooseText(whole, part, result) : ExactArrangeText(whole, part, result);
}

// A negative integer, where the factorial has a pole: n! there is an error, and 1/k! is 0, so that a
// choice of more than there is (Nck(5,7)) counts none.
bool IsFactorialPole(Extended v) {
    return v < 0 && v == std::floor(v);
}

bool NckRule(const ListItems& items, std::string& result) {
    if (items.count() != 2) Raise(kind::InOutError, msg::NckArguments);
    Extended n = Item(items, 1), k = Item(items, 2);
    if (IsFactorialPole(n)) Raise(kind::MathError, msg::FactorialOfNegative);
    if (ExactCount(n, k, true, result)) return true;
    const bool none = IsFactorialPole(k) || IsFactorialPole(n - k);
    result = Internal(none ? 0 : FactorialProduct(n) / FactorialProduct(k) / FactorialProduct(n - k));
    return true;
}

bool NpkRule(const ListItems& items, std::string& result) {
    if (items.count() != 2) Raise(kind::InOutError, msg::NpkArguments);
    Extended n = Item(items, 1), k = Item(items, 2);
    if (IsFactorialPole(n)) Raise(kind::MathError, msg::FactorialOfNegative);
    if (ExactCount(n, k, false, result)) return true;
    result = Internal(IsFactorialPole(n - k) ? 0 : FactorialProduct(n) / FactorialProduct(n - k));
    return true;
}

bool RandomRule(const ListItems& items, std::string& result) {
    int n = items.count();
    if (n == 2) {
        int64_t a = RoundToInt64(Item(items, 1)), b = RoundToInt64(Item(items, 2));
        int64_t r = a;
        if (a <= b)
            r = RandomBetween(a, b);
        else if (a > b + 1)
            r = RandomBetween(b + 1, a - 1);
        result = std::to_string(r);
        return true;
    }
    if (n > 2) {
        result = items[static_cast<int>(RandomBetween(1, n))];
        return true;
    }
    return false;
}

bool CountRule(const ListItems& items, std::string& result) {
    result = std::to_string(items.count());
    return true;
}

bool RoundtoRule(const ListItems& items, std::string& result) {
    if (items.count() < 2) Raise(kind::Exception, msg::InvalidArgument);
    Extended d = RoundHalfEven(Item(items, 2));
    if (!(d >= -20 && d <= 20)) Raise(kind::Exception, msg::InvalidArgument);
    Extended x = Item(items, 1);
    // Powers of ten up to 10^20 are exact, so a negative d multiplies rather than divides by 10^d.
    Extended p = std::pow(10.0L, std::fabs(d));
    result = Internal(d >= 0 ? RoundHalfEven(x / p) * p : RoundHalfEven(x * p) / p);
    return true;
}

// The length of the text "a,a±1,...,b": the digits and signs of every number and the commas between.
std::size_t RangeTextSize(int64_t a, int64_t b) {
    const int64_t low = std::min(a, b), high = std::max(a, b);
    // The numbers of each length, counted on both sides of zero from the powers of ten.
    auto digitsUpTo = [](uint64_t m) { // sum of the digit counts of 1..m
        std::size_t total = 0;
        uint64_t from = 1;
        for (std::size_t length = 1; from <= m; ++length) {
            const uint64_t to = from > UINT64_MAX / 10 ? m : std::min(m, from * 10 - 1);
            total += length * static_cast<std::size_t>(to - from + 1);
            if (to == m) break;
            from *= 10;
        }
        return total;
    };
    std::size_t size = static_cast<std::size_t>(high - low); // the commas
    if (low <= 0 && high >= 0) size += 1;                    // "0"
    if (high > 0)
        size += digitsUpTo(static_cast<uint64_t>(high)) - (low > 0 ? digitsUpTo(static_cast<uint64_t>(low - 1)) : 0);
    if (low < 0) {
        // Each negative number is its magnitude's digits and a sign.
        const uint64_t far = 0 - static_cast<uint64_t>(low);
        const uint64_t near = high < 0 ? 0 - static_cast<uint64_t>(high) : 1;
        size += digitsUpTo(far) - (near > 1 ? digitsUpTo(near - 1) : 0) + static_cast<std::size_t>(far - near + 1);
    }
    return size;
}

bool RangeRule(const ListItems& items, std::string& result) {
    if (items.count() < 2) Raise(kind::Exception, msg::InvalidArgument);
    int64_t a = RoundToInt64(Item(items, 1)), b = RoundToInt64(Item(items, 2));
    int64_t step = a <= b ? 1 : -1;
    if (std::fabs(static_cast<Extended>(b) - static_cast<Extended>(a)) >= kListItemLimit)
        Raise(kind::Overflow, msg::ListTooLong);
    // Written into one block of the exact size: growing it would hold the old and the new block at once.
    const std::size_t size = RangeTextSize(a, b);
    result.resize(size);
    char* out = result.data();
    char* const end = out + size;
    for (int64_t k = a;; k += step) {
        if ((k & 4095) == 0) CheckStop();
        out = std::to_chars(out, end, k).ptr;
        if (k == b) break;
        *out++ = ',';
    }
    return true;
}

int FindPosition(const ListItems& items, bool last) {
    Extended v = Item(items, 1);
    int n = items.count();
    for (int j = 0; j < n - 1; ++j) {
        int i = last ? n - j : j + 2;
        if (Item(items, i) == v) return i - 1;
    }
    return 0;
}

bool FindFirstRule(const ListItems& items, std::string& result) {
    result = std::to_string(FindPosition(items, false));
    return true;
}

bool FindLastRule(const ListItems& items, std::string& result) {
    result = std::to_string(FindPosition(items, true));
    return true;
}

// Gcd and Lcm count in ten-thousandths, exactly.
constexpr int64_t kFixedScale = 10000;

int64_t ToFixed(std::string_view text) {
    Extended scaled = RoundHalfEven(ParseNumber(text) * kFixedScale);
    if (!(scaled > -9.2e18L && scaled < 9.2e18L)) InvalidOp();
    return static_cast<int64_t>(scaled);
}

int64_t FixedGcd(int64_t a, int64_t b) {
    uint64_t x = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    uint64_t y = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    while (y != 0) {
        uint64_t r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int64_t>(x);
}

int64_t FixedLcm(int64_t a, int64_t b) {
    int64_t g = FixedGcd(a, b);
    if (g == 0) InvalidOp(); // 0/0
    // |a·b| / g in ten-thousandths is |a|/g · |b| scaled once: g divides a, so this is exact.
    __int128 l = static_cast<__int128>(a < 0 ? -static_cast<__int128>(a) : a) / g;
    l *= (b < 0 ? -static_cast<__int128>(b) : b);
    if (l > INT64_MAX) InvalidOp();
    return static_cast<int64_t>(l);
}

std::string FixedText(int64_t v) {
    bool negative = v < 0;
    uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string text = negative ? "-" : "";
    text += std::to_string(u / kFixedScale);
    uint64_t fraction = u % kFixedScale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction + kFixedScale).substr(1);
        while (digits.back() == '0') digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}

bool FoldFixed(const ListItems& items, std::string& result, int64_t (*op)(int64_t, int64_t)) {
    if (items.count() < 2) return false;
    int64_t acc = ToFixed(items[1]);
    for (int i = 2; i <= items.count(); ++i) acc = op(acc, ToFixed(items[i]));
    result = FixedText(acc);
    return true;
}

bool GcdRule(const ListItems& items, std::string& result) {
    if (items.count() >= 2 && ExactGcdOrLcm(items, false, result)) return true;
    return FoldFixed(items, result, FixedGcd);
}
bool LcmRule(const ListItems& items, std::string& result) {
    if (items.count() >= 2 && ExactGcdOrLcm(items, true, result)) return true;
    return FoldFixed(items, result, FixedLcm);
}

} // namespace drovane::builtin

namespace drovane {

int64_t RoundToInt64(Extended x) {
    Extended r = RoundHalfEven(x);
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) builtin::InvalidOp();
    return static_cast<int64_t>(r);
}

} // namespace drovane
