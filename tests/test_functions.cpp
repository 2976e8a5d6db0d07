// SPDX-License-Identifier: GPL-3.0-or-later
#include <quadmath.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "engine/core/evaluator.h"
#include "engine/core/functions.h"
#include "engine/core/number_text.h"
#include "engine/core/operators.h"
#include "engine/core/stop.h"
#include "tests/test_support.h"

using namespace drovane;
using drovane::test::EngineTest;

namespace {

// AngleUnitCodes compares AngleFactor() with kPi / 180 and kPi / 200 exactly, so the digits and
// the L suffix matter: the constant has to round to the nearest long double, not to the nearest
// double.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Evaluates to the engine's own text and then formats it for display, so expectations are short
// decimals: Sin(0,1) reads "0,0.8414709848" here instead of two long internal numbers.
std::string Shown(const std::string& expression) {
    return FormatListText(EvalToText(expression, false));
}

// The name goes in exactly as the expression spells it, because the engine reports the alias that
// was called: Asin(2) names Asin, not Arcsin. The \r belongs to the message and is compared too.
std::string FunctionError(const std::string& name) {
    return "Lỗi khi xử lý hàm " + name + "\rCó thể đối số nằm ngoài vùng xác định hoặc tràn";
}

struct ValueCase {
    int unit; // 0 radians, 1 degrees, 2 grads
    const char* expression;
    long double expected;
};

// GoogleTest finds PrintTo through the argument's type, so it has to stay in the same namespace as
// ValueCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << "unit " << c.unit << ": " << c.expression;
}

class SingleNumberRules : public EngineTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SingleNumberRules, ComputeTheirValue) {
    const ValueCase& c = GetParam();
    // Set for radians as well, so a case does not depend on the unit that was in force before it,
    // and set before evaluating, since the unit changes the result.
    SetAngleUnit(c.unit);
    long double got = EvalToNumber(c.expression, false);
    // Relative for values above 1 and absolute below. Sin(30) in degrees expects 0.5 and may be
    // off by 1e-13, while Fib(70), about 1.9e14, may be off by about 19. The floor of 1 also keeps
    // the tolerance above zero for cases that expect 0.
    long double tolerance = 1e-13L * std::max(1.0L, std::fabs(c.expected));
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.expected), static_cast<double>(tolerance));
    // Every single-number result is written in the internal 23-character form.
    EXPECT_EQ(EvalToText(c.expression, false).size(), 23u);
}

// Several rules show only in the numbers. Halves round to the even neighbour: Round(2.5) is 2 and
// Round(3.5) is 4, and likewise Fib(8.5) is Fib(8) = 21 but Fib(9.5) is Fib(10) = 55. The inverse
// cotangent follows atan(1/x), so Acotan(-2) is negative, with a quarter turn at 0. Fib(0) is 1.
// Random numbers with a bound of 0 or less give 0. The angle unit leaves hyperbolic functions
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, SingleNumberRules,
    ::testing::Values(
        // radians, every name and alias
        ValueCase{0, "Sin(1)", std::sin(1.0L)}, ValueCase{0, "Cos(1)", std::cos(1.0L)},
        ValueCase{0, "Tan(1)", std::tan(1.0L)}, ValueCase{0, "Tg(1)", std::tan(1.0L)},
        ValueCase{0, "Cotg(1)", 1 / std::tan(1.0L)}, ValueCase{0, "Cotan(2)", 1 / std::tan(2.0L)},
        ValueCase{0, "Arcsin(0.5)", std::asin(0.5L)}, ValueCase{0, "Asin(1)", kPi / 2},
        ValueCase{0, "Arccos(0.5)", std::acos(0.5L)}, ValueCase{0, "Acos(0)", kPi / 2},
        ValueCase{0, "Arctg(1)", kPi / 4}, ValueCase{0, "Arctan(2)", std::atan(2.0L)},
        ValueCase{0, "Atan(-1)", -kPi / 4}, ValueCase{0, "Arccotg(2)", std::atan(0.5L)},
        ValueCase{0, "Arccotan(0)", kPi / 2}, ValueCase{0, "Acotan(-2)", std::atan(-0.5L)},
        ValueCase{0, "Sinh(1)", std::sinh(1.0L)}, ValueCase{0, "Cosh(1)", std::cosh(1.0L)},
        ValueCase{0, "Tanh(1)", std::tanh(1.0L)}, ValueCase{0, "Asinh(1)", std::asinh(1.0L)},
        ValueCase{0, "Arcsinh(2)", std::asinh(2.0L)}, ValueCase{0, "Acosh(2)", std::acosh(2.0L)},
        ValueCase{0, "Arccosh(3)", std::acosh(3.0L)}, ValueCase{0, "Atanh(0.5)", std::atanh(0.5L)},
        ValueCase{0, "Arctanh(-0.5)", std::atanh(-0.5L)}, ValueCase{0, "Sqr(3)", 9}, ValueCase{0, "Sqrt(9)", 3},
        ValueCase{0, "Exp(1)", std::exp(1.0L)}, ValueCase{0, "Ln(10)", std::log(10.0L)}, ValueCase{0, "Log(100)", 2},
        ValueCase{0, "Log10(1000)", 3}, ValueCase{0, "Log2(8)", 3}, ValueCase{0, "Abs(-2.5)", 2.5},
        ValueCase{0, "Trunc(-2.7)", -2}, ValueCase{0, "Trunc(2.7)", 2}, ValueCase{0, "Round(2.5)", 2},
        ValueCase{0, "Round(-2.5)", -2}, ValueCase{0, "Round(3.5)", 4}, ValueCase{0, "Fac(5)", 120},
        ValueCase{0, "Factorial(5)", 120}, ValueCase{0, "5!", 120}, ValueCase{0, "Fac(0)", 1},
        ValueCase{0, "Fac(2.5)", 3.3233509704478425512L}, ValueCase{0, "Fib(1)", 1}, ValueCase{0, "Fib(2)", 1},
        ValueCase{0, "Fib(0)", 1}, ValueCase{0, "Fib(10)", 55}, ValueCase{0, "Fib(8.5)", 21},
        ValueCase{0, "Fib(9.5)", 55}, ValueCase{0, "Fib(70)", 190392490709135.0L}, ValueCase{0, "Count(7)", 1},
        ValueCase{0, "Ran(0)", 0}, ValueCase{0, "Random(-3)", 0}, ValueCase{0, "Rnd(-1E+30)", 0},
        // degrees: the argument of a trigonometric function and the result of an inverse one
        ValueCase{1, "Sin(30)", 0.5}, ValueCase{1, "Cos(60)", 0.5}, ValueCase{1, "Tan(45)", 1},
        ValueCase{1, "Cotg(45)", 1}, ValueCase{1, "Asin(0.5)", 30}, ValueCase{1, "Acos(0.5)", 60},
        ValueCase{1, "Atan(1)", 45}, ValueCase{1, "Acotan(0)", 90}, ValueCase{1, "Arccotg(1)", 45},
        ValueCase{1, "Sinh(1)", std::sinh(1.0L)}, ValueCase{1, "Sqrt(2)", std::sqrt(2.0L)},
        // grads
        ValueCase{2, "Sin(100)", 1}, ValueCase{2, "Cos(200)", -1}, ValueCase{2, "Tan(50)", 1},
        ValueCase{2, "Asin(1)", 100}, ValueCase{2, "Atan(1)", 50}, ValueCase{2, "Acotan(0)", 100},
        ValueCase{2, "Tanh(0.5)", std::tanh(0.5L)}));

// The expected text is compared character by character, with no numeric tolerance. ListRules
// compares it with the formatted text, PlainTextResults with the engine's unformatted text.
struct TextCase {
    const char* expression;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.expression;
}

// Results of the list rules as the main window shows them (Decimals 10).
class ListRules : public EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ListRules, GiveTheShownValue) {
    EXPECT_EQ(Shown(GetParam().expression), GetParam().expected);
}

// Roundto takes a power of ten: 2 rounds 123.456 to hundreds, giving 100, and -2 to hundredths,
// giving 123.46. Log takes the base first, so Log(2,8) is 3. A condition of 2 counts as true in
// If. Elements may be expressions, as 2+3 in Max, and a single-number function given a list is
// applied element by element. Round(-0.4) has to show "0", without a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Table, ListRules,
    ::testing::Values(TextCase{"Max(1,2+3,1-2)", "5"}, TextCase{"Min(4,-1,3)", "-1"}, TextCase{"If(1>2,10,20)", "20"},
                      TextCase{"If(2,10,20)", "10"}, TextCase{"Log(2,8)", "3"}, TextCase{"Logarit(10,1000)", "3"},
                      TextCase{"Nck(5,2)", "10"}, TextCase{"C(6,3)", "20"}, TextCase{"Npk(5,2)", "20"},
                      TextCase{"P(4,4)", "24"}, TextCase{"Roundto(123.456,2)", "100"},
                      TextCase{"Roundto(123.456,-2)", "123.46"}, TextCase{"Roundto(2.5,0)", "2"},
                      TextCase{"Sin(0,1)", "0,0.8414709848"}, TextCase{"Fib(Range(1,10))", "1,1,2,3,5,8,13,21,34,55"},
                      TextCase{"Log10(10,100)", "1,2"}, TextCase{"Round(2.5,3.5,-0.4)", "2,4,0"},
                      TextCase{"Abs(-1,2)", "1,2"}, TextCase{"Sqr(2,3)", "4,9"}, TextCase{"Fac(3,4)", "6,24"},
                      TextCase{"Arccotg(1,2)", "0.7853981634,0.463647609"},
                      TextCase{"Acotan(1,-1)", "0.7853981634,-0.7853981634"}));

// Rules that write plain integers or fixed-point text rather than the internal form.
class PlainTextResults : public EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PlainTextResults, AreWrittenAsIs) {
    // Deliberately not passed through FormatListText: a rule that switched to the 23-character
    // form would display the same number but fail here.
    EXPECT_EQ(EvalToText(GetParam().expression, false), GetParam().expected);
}

// Range rounds its ends half to even, so -1.5 and 0.5 become -2 and 0. Find looks for its first
// argument among the rest and counts from 1: in 1,3,5,3 the value 3 is first at 2 and last at 4,
// and 0 means absent. Gcd and Lcm accept fractions and ignore the sign of -12. Ran(5,5) and
// Rnd(6,5) each have a single possible result, so they can be tested as fixed text.
INSTANTIATE_TEST_SUITE_P(Table, PlainTextResults,
                         ::testing::Values(TextCase{"Count(1,2,3)", "3"}, TextCase{"Range(3,1)", "3,2,1"},
                                           TextCase{"Range(2,2)", "2"}, TextCase{"Int(1,4)", "1,2,3,4"},
                                           TextCase{"Range(-1.5,0.5)", "-2,-1,0"}, TextCase{"Find(3,1,3,5,3)", "2"},
                                           TextCase{"FindFirst(3,1,3,5,3)", "2"}, TextCase{"FindLast(3,1,3,5,3)", "4"},
                                           TextCase{"Find(9,1,2)", "0"}, TextCase{"FindLast(9,1,2)", "0"},
                                           TextCase{"Gcd(12,18,8)", "2"}, TextCase{"Lcm(4,6)", "12"},
                                           TextCase{"Gcd(0,5)", "5"}, TextCase{"Gcd(1.5,2.5)", "0.5"},
                                           TextCase{"Lcm(1.5,2.5)", "7.5"}, TextCase{"Gcd(-12,18)", "6"},
                                           TextCase{"Lcm(2,3,4)", "12"}, TextCase{"Gcd(0.00004,0.00006)", "0.0001"},
                                           TextCase{"Gcd(1,1E+14)", "1"},
                                           TextCase{"Gcd(7E+13,49E+12)", "7000000000000"}, TextCase{"Ran(5,5)", "5"},
                                           TextCase{"Rnd(6,5)", "6"}));

// The message is a std::string, unlike the other two fields, because FunctionError builds it at
// run time and the case has to own the result.
struct ErrorCase {
    const char* expression;
    const char* kind;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.expression;
}

class FunctionErrors : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

// One body serves both instantiations below. Their prefixes, SingleNumber and Lists, keep the
// generated test names apart.
TEST_P(FunctionErrors, RaiseKindAndMessage) {
    EXPECT_ENGINE_ERROR(EvalToText(GetParam().expression, false), GetParam().kind, GetParam().message);
}

// With one argument, the cause of a numeric failure is hidden behind EMathError and the function's
// name: Ln(0) and Exp(100000) differ only in that name. Min and Nck report a lone argument the
// same way. Names are case-sensitive, so SIN is an undefined function although Sin exists.
INSTANTIATE_TEST_SUITE_P(SingleNumber, FunctionErrors,
                         ::testing::Values(ErrorCase{"Ln(0)", "EMathError", FunctionError("Ln")},
                                           ErrorCase{"Sqrt(-1)", "EMathError", FunctionError("Sqrt")},
                                           ErrorCase{"Asin(2)", "EMathError", FunctionError("Asin")},
                                           ErrorCase{"Log(0)", "EMathError", FunctionError("Log")},
                                           ErrorCase{"Cotg(0)", "EMathError", FunctionError("Cotg")},
                                           ErrorCase{"Atanh(1)", "EMathError", FunctionError("Atanh")},
                                           ErrorCase{"Exp(100000)", "EMathError", FunctionError("Exp")},
                                           ErrorCase{"Fac(30000)", "EMathError", FunctionError("Fac")},
                                           ErrorCase{"Fib(500000)", "EMathError", FunctionError("Fib")},
                                           ErrorCase{"Khong(1)", "Exception", "Chưa định nghĩa hàm:Khong"},
                                           ErrorCase{"Min(3)", "EMathError", FunctionError("Min")},
                                           ErrorCase{"Nck(5)", "EMathError", FunctionError("Nck")},
                                           ErrorCase{"SIN(1)", "Exception", "Chưa định nghĩa hàm:SIN"}));

// In a list the underlying error comes through unwrapped, and one bad element fails the whole
// call: Sqrt(4,-1) gives EInvalidOp and no partial result. A zero in an inverse cotangent list is
// a division by zero, although Acotan(0) alone gives a quarter turn. For logarithms, base 1 has
// its own message, while zero and negative bases share another.
INSTANTIATE_TEST_SUITE_P(
    Lists, FunctionErrors,
    ::testing::Values(
        ErrorCase{"Sqrt(4,-1)", "EInvalidOp", "Invalid floating point operation"},
        ErrorCase{"Ln(1,0)", "EZeroDivide", "Floating point division by zero"},
        ErrorCase{"Acotan(1,0)", "EZeroDivide", "Floating point division by zero"},
        ErrorCase{"Arccotg(0,1)", "EZeroDivide", "Floating point division by zero"},
        ErrorCase{"Exp(1,100000)", "EOverflow", "Floating point overflow"},
        ErrorCase{"Fac(1,30000)", "EOverflow", "Floating point overflow"},
        ErrorCase{"Nck(2000.5,2)", "EOverflow", "Floating point overflow"},
        ErrorCase{"Fib(1,500000)", "EOverflow", "Floating point overflow"},
        ErrorCase{"Lcm(0,0)", "EInvalidOp", "Invalid floating point operation"},
        ErrorCase{"If(1,2)", "EInOutError",
                  "Lỗi đối số của hàm IF, 3 đối số, đối số 1 là biểu thức điều kiện, 2,3 lần lượt thực hiện nếu bt "
                  "đó đúng hoặc sai"},
        ErrorCase{"Nck(1,2,3)", "EInOutError", "Lỗi đối số của hàm tổ hợp nCk\rVí dụ c(5,4)"},
        ErrorCase{"C(1,2,3)", "EInOutError", "Lỗi đối số của hàm tổ hợp nCk\rVí dụ c(5,4)"},
        ErrorCase{"Npk(5,4,3)", "EInOutError", "Lỗi đối số của hàm chỉnh hợp nPk\rVí dụ p(5,4)"},
        ErrorCase{"Log(1,8)", "EInOutError", "Cơ số hàm lôga khác 1 ( và dương )"},
        ErrorCase{"Log(-2,8)", "EInOutError", "Cơ số hàm lôga phải dương(và khác 1)"},
        ErrorCase{"Logarit(0,8)", "EInOutError", "Cơ số hàm lôga phải dương(và khác 1)"},
        ErrorCase{"Log(2,0)", "EZeroDivide", "Floating point division by zero"},
        ErrorCase{"Roundto(1,21)", "Exception", "Invalid argument"},
        ErrorCase{"Roundto(1,-21)", "Exception", "Invalid argument"},
        // Log with other than two elements, and Ran with one, are user-function calls
        ErrorCase{"Log(1,2,3)", "Exception", "Chưa định nghĩa hàm:Log"},
        ErrorCase{"Khong(1,2)", "Exception", "Chưa định nghĩa hàm:Khong"}));

// A list that splits into one element ("5," left by an empty value) gives these rules no second one.
TEST_F(EngineTest, OneElementListsAreInvalidArguments) {
    for (const char* name : {"Roundto", "Int", "Range"}) {
        SCOPED_TRACE(name);
        EXPECT_ENGINE_ERROR(ApplyFunction(name, "5,", true), "Exception", "Invalid argument");
    }
    // Reaches the same one-element case through the evaluator, where Array(5) supplies the
    // argument, rather than by handing the text to ApplyFunction.
    EXPECT_ENGINE_ERROR(EvalToText("Range(Array(5))", false), "Exception", "Invalid argument");
    // The trailing comma does not count as a second, empty element. Count and Max work with the
    // one element, which shows that the errors above come from rules needing two and not from the
    // text "5,".
    EXPECT_EQ(ApplyFunction("Count", "5,", true), "1");
    EXPECT_EQ(FormatListText(ApplyFunction("Max", "5,", true)), "5");
}

// Range writes its text in one block of the size it works out from its ends: every integer between
// them, joined as std::to_string writes each, across the lengths of numbers on both sides of zero.
TEST_F(EngineTest, RangeIsEveryIntegerBetweenItsEndsInOrder) {
    // The pairs sit where a computed text size is easiest to get wrong: the step from 9 to 10, 99
    // to 100 and 999 to 1000, the minus sign, crossing zero, and both directions. The last pair
    // ends one below the int64_t maximum, where neighbouring integers are too close together for a
    // double to tell them apart.
    const std::pair<int64_t, int64_t> ends[] = {{0, 0},
                                                {1, 1},
                                                {-1, -1},
                                                {-1, 0},
                                                {0, 1},
                                                {5, -5},
                                                {-3, -1},
                                                {-1, -3},
                                                {9, 11},
                                                {-11, -9},
                                                {-10, 10},
                                                {99, 101},
                                                {98, 1002},
                                                {-1002, -98},
                                                {-1001, 1},
                                                {1, 1001},
                                                {9999, 99},
                                                {-99, 9999},
                                                {999999999999990, 1000000000000005},
                                                {-1000000000000005, -999999999999990},
                                                {9223372036854775800, 9223372036854775806}};
    for (const auto& [a, b] : ends) {
        std::string expected;
        // There is no loop condition because the exit comes after the append: both ends are
        // included, equal ends give one number, and k never steps past b. For -1 and 0 it writes
        // "-1", then ",0", and stops.
        for (int64_t k = a;; k += a <= b ? 1 : -1) {
            expected += (expected.empty() ? "" : ",") + std::to_string(k);
            if (k == b) break;
        }
        EXPECT_EQ(ApplyFunction("Range", std::to_string(a) + "," + std::to_string(b), true), expected)
            << a << ".." << b;
    }
}

TEST_F(EngineTest, RandomNumbersStayInTheirRange) {
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        std::string between = EvalToText("Rnd(4,9)", false);
        seen.insert(between);
        // std::stoi fits here because the two-argument form writes a plain integer. The
        // one-argument Ran below gives the internal form, so it is read with EvalToNumber instead.
        int v = std::stoi(between);
        EXPECT_TRUE(v >= 4 && v <= 9) << between;
        int reversed = std::stoi(EvalToText("Ran(9,5)", false)); // a > b + 1: from b+1 to a-1
        EXPECT_TRUE(reversed >= 6 && reversed <= 8) << reversed;
        // More than two arguments mean a choice among them, not a range. The list is unsorted and
        // lacks 3 and 6, so a draw between its smallest and largest value could be caught.
        std::string picked = EvalToText("Random(1,4,5,7,2)", false);
        EXPECT_TRUE(picked == "1" || picked == "4" || picked == "5" || picked == "7" || picked == "2") << picked;
        long double below = EvalToNumber("Ran(5)", false);
        EXPECT_TRUE(below >= 0 && below <= 4 && below == std::floor(below)) << static_cast<double>(below);
    }
    // For even draws the chance that some value of the six is missing after 300 draws is about 6 ×
    // (5/6)^300, near 1e-23, so a smaller count points to a value that cannot be reached.
    EXPECT_EQ(seen.size(), 6u) << "every value of 4..9 should turn up in 300 draws";
}

// A reset is a fresh start for everything the engine owns: no stop request or progress callback left over,
// and the random numbers start again from the fixed seed.
TEST_F(EngineTest, ResetCoversStopProgressAndRandomSource) {
    // The final comparison needs the fixture to start the test in the state that a reset leaves. A
    // random number drawn before this loop would shift the sequence and make the two texts differ.
    std::string first;
    for (int i = 0; i < 5; ++i) first += EvalToText("Ran(1000000)", false) + ";";
    int calls = 0;
    // The callback holds a reference to the local counter, so it must not outlive this test. The
    // reset below removes it, and the count of 0 at the end shows that the later evaluations did
    // not call it.
    SetProgressCallback([&] { ++calls; });
    RequestStop();
    ResetEngineState();
    EXPECT_FALSE(StopRequested());
    EXPECT_FALSE(ProgressCallback());
    std::string again;
    for (int i = 0; i < 5; ++i) again += EvalToText("Ran(1000000)", false) + ";";
    EXPECT_EQ(again, first);
    EXPECT_EQ(calls, 0);
}

// Fib(10) is asked before and after a longer run has filled the shared cache, so an answer that
// depended on the cache's contents would differ.
TEST_F(EngineTest, FibonacciIsTheSameWhateverWasComputedBefore) {
    EXPECT_EQ(Shown("Fib(10)"), "55");
    EXPECT_EQ(Shown("Fib(Range(1,70))").substr(0, 12), "1,1,2,3,5,8,");
    EXPECT_EQ(Shown("Fib(10)"), "55");
    // Fib(70) needs the indices 0 to 70, which makes 71 entries. The bound is a minimum, so the
    // cache may hold more.
    EXPECT_GE(State().fibonacciCache.size(), 71u);
    // Bottom-up, so a large index needs no deep recursion.
    EXPECT_NEAR(static_cast<double>(EvalToNumber("Fib(20000)", false) / EvalToNumber("Fib(19999)", false)),
                1.6180339887498949, 1e-12);
}

// Between the integers the factorial is Γ(x + 1); the values are mpmath's gamma at 30 digits.
TEST_F(EngineTest, FactorialIsGammaBetweenTheIntegersAndHasNoneAtNegativeIntegers) {
    EXPECT_EQ(FactorialProduct(1), 1);
    // 20! is below 2^63 and so fits the extended type exactly, which is why this can be an
    // equality and not a tolerance.
    EXPECT_EQ(FactorialProduct(20), 2432902008176640000.0L);
    // Pairs of x and Γ(x + 1). For -0.5 that is Γ(0.5), the square root of π, and for -1.5 it is
    // Γ(-0.5), which is negative, so the sign is covered as well.
    const std::pair<Extended, Extended> gamma[] = {{3.5L, 11.6317283965674489291442241094L},
                                                   {-0.5L, 1.77245385090551602729816748334L},
                                                   {-1.5L, -3.54490770181103205459633496668L},
                                                   {0.1L, 0.951350769866873183629248717727L},
                                                   {170.5L, 9.4833675668247993362534054692e307L}};
    // Dividing by the reference makes the tolerance relative, so the same 1e-15 suits 0.95 and
    // 9.48e307. It is a few steps of a double near 1, the type in which EXPECT_NEAR compares.
    for (const auto& [x, value] : gamma) EXPECT_NEAR(FactorialProduct(x) / value, 1, 1e-15L) << static_cast<double>(x);
    for (Extended negative : {-1.0L, -3.0L, -1e6L})
        EXPECT_ENGINE_ERROR(FactorialProduct(negative), "EMathError", "Số nguyên âm không có giai thừa");
    // 1754! is the last factorial within the extended range. The next one has to raise an overflow
    // error rather than return infinity.
    EXPECT_TRUE(std::isfinite(FactorialProduct(1754)));
    EXPECT_ENGINE_ERROR(FactorialProduct(1755), "EOverflow", "Floating point overflow");
}

TEST_F(EngineTest, AngleUnitCodes) {
    SetAngleUnit(1);
    // Radians per unit, compared without tolerance: the factor has to equal π divided by 180 in
    // extended precision, and for grads π divided by 200.
    EXPECT_EQ(AngleFactor(), kPi / 180);
    SetAngleUnit(7); // unknown codes leave the unit alone
    EXPECT_EQ(AngleFactor(), kPi / 180);
    SetAngleUnit(2);
    EXPECT_EQ(AngleFactor(), kPi / 200);
    SetAngleUnit(0);
    EXPECT_EQ(AngleFactor(), 1);
}

TEST_F(EngineTest, PrimeFunctionsAskThePrimeTable) {
    test::TempDir dir;
    test::WriteAll("prime.txt", "2\r\n3\r\n5\r\n7\r\n11\r\n13\r\n");
    // The file already exists, but its presence is not enough: until LoadTable has read it, even
    // the first prime is an error.
    EXPECT_ENGINE_ERROR(EvalToText("Prime(1)", false), "EMathError", FunctionError("Prime"));
    Primes().LoadTable("prime.txt");
    // Prime counts from 1, so the fourth entry of the table is 7.
    EXPECT_EQ(Shown("Prime(4)"), "7");
    EXPECT_EQ(Shown("IsPrime(13)"), "1");
    EXPECT_EQ(Shown("Isprime(12)"), "0");
    EXPECT_EQ(Shown("IsPrime(Range(1,8))"), "0,1,1,0,1,0,1,0");
    EXPECT_EQ(Shown("Prime(1,6)"), "2,13");
    // The table holds six primes. Asking for a seventh is an error, not a reason to compute one.
    EXPECT_ENGINE_ERROR(EvalToText("Prime(7)", false), "EMathError", FunctionError("Prime"));
}

} // namespace

namespace {

// Sine and cosine reduce their argument by their own means; the library's exact reduction is the oracle,
// also next to the zeros of both, where a sloppy reduction loses the most digits.
TEST_F(EngineTest, SineAndCosineAgreeWithTheLibrary) {
    // 355, 710 and 103993 lie very close to multiples of π, and 52174 close to an odd multiple of
    // π/2, so the sine or cosine there is tiny and errors in the reduction show. The last two are
    // π and π/2 cut after a few digits, for the same purpose without a large argument.
    const long double arguments[] = {
        0.25L, 1,     2,    3,      -7,   10,     100,    355,  710,           1e4L,
        52174, 99999, 1e5L, 103993, 1e6L, 9.9e6L, 1.5e7L, 1e9L, 3.1415926535L, 1.57079632679L};
    for (long double x : arguments) {
        for (long double sign : {1.0L, -1.0L}) {
            long double a = sign * x;
            ASSERT_TRUE(FindNumberRule("Sin") && FindNumberRule("Cos"));
            const long double s = ApplyNumberRule(FindNumberRule("Sin"), "Sin", a);
            const long double c = ApplyNumberRule(FindNumberRule("Cos"), "Cos", a);
            // The relative part, 1e-17, is smaller than the spacing of doubles, about 1e-16, so in
            // effect both results have to round to the same double. The 1e-30 only matters for
            // values near zero.
            EXPECT_NEAR(static_cast<double>(s), static_cast<double>(std::sin(a)),
                        1e-17 * std::fabs(double(std::sin(a))) + 1e-30)
                << "Sin " << static_cast<double>(a);
            EXPECT_NEAR(static_cast<double>(c), static_cast<double>(std::cos(a)),
                        1e-17 * std::fabs(double(std::cos(a))) + 1e-30)
                << "Cos " << static_cast<double>(a);
        }
    }
}

// The sine and cosine of their own reduction and kernels against 113-bit ones, for arguments in every
// quadrant and for the integers a sum runs over: within 2.5 units in the last place of the extended
// result. The kernels take up to 0.73 of them; the reduction's last rounding weighs most next to a zero
// (Sin(6899): 1.75 units, as with the library's kernels).
TEST_F(EngineTest, SineAndCosineWithinAUnitOfA113BitReference) {
    const NumberRule sine = FindNumberRule("Sin");
    const NumberRule cosine = FindNumberRule("Cos");
    ASSERT_TRUE(sine && cosine);
    // Distance from the reference, counted in steps of the extended type at that magnitude. The
    // subtraction stays in 128 bits, so rounding the reference affects the size of the step but
    // not the error being measured. A value next to the correctly rounded one scores roughly 0.5
    // to 1.5.
    auto units = [](long double value, __float128 reference) {
        const long double rounded = static_cast<long double>(reference);
        const long double unit = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
        return static_cast<double>(fabsq(static_cast<__float128>(value) - reference) / unit);
    };
    // The seed is fixed, so a failing argument comes up again on the next run with the same
    // standard library.
    std::mt19937_64 random(17);
    // The narrow range goes just past π/2, about 1.5708, on both sides: it samples small arguments
    // densely, including the first zeros of the cosine, which the wide range would seldom hit.
    std::uniform_real_distribution<long double> wide(-1e6L, 1e6L), narrow(-1.6L, 1.6L);
    std::vector<long double> arguments;
    for (int k = 1; k <= 20000; ++k) arguments.push_back(k);
    for (int i = 0; i < 20000; ++i) arguments.push_back(wide(random));
    for (int i = 0; i < 20000; ++i) arguments.push_back(narrow(random));
    for (long double a : arguments) {
        // Widening to 128 bits is exact, so the reference is computed for the very same argument
        // and the measured error belongs to the rule alone.
        const __float128 q = a;
        // ASSERT rather than EXPECT: the test ends at the first bad argument instead of reporting
        // up to 120000 of them.
        ASSERT_LE(units(ApplyNumberRule(sine, "Sin", a), sinq(q)), 2.5) << "Sin " << static_cast<double>(a);
        ASSERT_LE(units(ApplyNumberRule(cosine, "Cos", a), cosq(q)), 2.5) << "Cos " << static_cast<double>(a);
    }
}

} // namespace

namespace drovane {
namespace {

// Every process starts the generator afresh; the tests' state starts from the fixed seed.
TEST(RandomStart, FreshInEveryProcessFixedInTests) {
    RandomSource first, second; // as two processes would start
    // Neither source has been reset, so their first draws must differ. The fixed sequence comes
    // from ResetEngineState, not from constructing a source.
    EXPECT_NE(first.Get()(), second.Get()());
    ResetEngineState();
    const std::string a = EvalToText("Rnd(1000000000)", false);
    // The draw above has moved the generator on, so it takes this second reset to get the same
    // number again. The bound of a billion makes a match by chance very unlikely.
    ResetEngineState();
    EXPECT_EQ(EvalToText("Rnd(1000000000)", false), a);
}

} // namespace
} // namespace drovane
