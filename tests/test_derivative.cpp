// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calculus/derivative.h"
#include "engine/core/evaluator.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

class DerivativeTest : public test::EngineTest {};

struct TextCase {
    const char* input;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.input;
}

class DerivativeTextTest : public DerivativeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DerivativeTextTest, WritesTheSimplifiedForm) {
    EXPECT_EQ(Differentiate(GetParam().input), GetParam().expected);
}

// What a student writes. Where the text differs from the one the request for it gave, that one follows.
INSTANTIATE_TEST_SUITE_P(StudentForms, DerivativeTextTest,
                         ::testing::Values(TextCase{"x^2", "2x"}, TextCase{"3x^2+2x", "6x+2"},
                                           TextCase{"Sin(x)*x^2", "2x*Sin(x)+x^2*Cos(x)"},
                                           TextCase{"Ln(x)/x", "(1-Ln(x))/x^2"}, TextCase{"Exp(-x^2)", "-2x*Exp(-x^2)"},
                                           TextCase{"x*Ln(x)", "Ln(x)+1"}, TextCase{"x^x", "x^x*(1+Ln(x))"},
                                           TextCase{"1/Sqrt(x)", "-1/(2x*Sqrt(x))"}, // -1/(2*x*Sqrt(x))
                                           TextCase{"(x+1)/(x-1)", "-2/(x-1)^2"}));

INSTANTIATE_TEST_SUITE_P(
    Rules, DerivativeTextTest,
    ::testing::Values(
        TextCase{"x", "1"}, TextCase{"5", "0"}, TextCase{"Sin(x)", "Cos(x)"}, TextCase{"sin(X)", "Cos(x)"},
        TextCase{"Sin(2*x)", "2Cos(2x)"}, TextCase{"x^3", "3x^2"}, TextCase{"(x+1)^3", "3(x+1)^2"},
        TextCase{"1/x", "-1/x^2"}, TextCase{"Sin(x)*x", "Sin(x)+x*Cos(x)"}, TextCase{"1-x", "-1"}, TextCase{"x+1", "1"},
        TextCase{"-x", "-1"}, TextCase{"Tan(2*x)", "2(1+Tan(2x)^2)"}, TextCase{"Sin(x)-(x^2+x)", "Cos(x)-2x-1"},
        TextCase{"x-Cos(x)", "1+Sin(x)"}, TextCase{"x // a comment", "1"},
        TextCase{"Cos(x+Ln(x)*Sin(x))", "-Sin(x+Ln(x)*Sin(x))*(1+Sin(x)/x+Cos(x)*Ln(x))"},
        // Constants are exact: no rounding, no internal number form.
        TextCase{"x*(2+3)", "5"}, TextCase{"(2+3)*x^2", "10x"}, TextCase{"x/3", "1/3"}, TextCase{"x*1E-20", "1E-20"},
        TextCase{"1.5E+300*x^2", "3E+300*x"}, TextCase{"x%", "0.01"}, TextCase{"x^(2/3)", "2/(3x^(1/3))"},
        // Built-ins the graph has no rule for are evaluated; those it has stay names.
        TextCase{"5!*x", "120"}, TextCase{"Round(2.6)*x", "3"}, TextCase{"x*Sin(1)", "Sin(1)"},
        TextCase{"Sin(Exp(1))*x", "Sin(Exp(1))"}, TextCase{"x2^3", "0"}, TextCase{"Max(2,3)*x", "3"},
        // A draw stays a call: folded, the derivative would keep one number drawn.
        TextCase{"Ran(5)*x", "Ran(5)"},
        // Rounding and comparing are flat where they do not jump; Eqn's x is its own unknown.
        TextCase{"Round(x)", "0"}, TextCase{"Trunc(x^2)", "0"}, TextCase{"Roundto(x,1)", "0"},
        TextCase{"Round(x)*x", "Round(x)"}, TextCase{"x<2", "0"}, TextCase{"Count(x)", "0"},
        TextCase{"Eqn(x-1)*x", "1"}, TextCase{"Sum(x,[x,1,3])*x", "6"},
        // A sequence is worth its last part, an assignment what it stores.
        TextCase{"x:x^2", "2x"}, TextCase{"y=x^2", "2x"}, TextCase{"x^2=4", "0"},
        // Like factors: a*a is a^2, x/x is 1, a power of a power one power.
        TextCase{"x*x", "2x"}, TextCase{"x^2*x^3", "5x^4"}, TextCase{"x/x^3", "-2/x^3"}, TextCase{"(x^2)^3", "6x^5"},
        TextCase{"Sqrt(x)^2", "1"}, TextCase{"x^0.5*x^0.5", "1"}, TextCase{"Sqr(Sqrt(x))", "1"},
        // A function name takes a bracketed argument; "^" groups to the left, so a power as exponent keeps its
        // brackets; a number never runs into what follows it ("2*2^x" is not "22^x", "2*e2" not 2E2).
        TextCase{"2^x", "Ln(2)*2^x"}, TextCase{"Sin(x)^x", "Sin(x)^x*(x*Cos(x)/Sin(x)+Ln(Sin(x)))"},
        TextCase{"2^x^2", "2Ln(2)*2^(2x)"}, TextCase{"2^(x^2)", "2Ln(2)*x*2^(x^2)"}, TextCase{"1^x", "0"},
        TextCase{"3*2^x/Ln(2)", "3*2^x"}, TextCase{"e2*x^2", "2*e2*x"}, TextCase{"(1/3)^x", "Ln(1/3)*(1/3)^x"},
        TextCase{"(-2)^x", "Ln(-2)*(-2)^x"}, TextCase{"Sin(x)^0.25", "Cos(x)/(4Sin(x)^0.75)"},
        // Juxtaposition is a product.
        TextCase{"2x", "2"}, TextCase{"3x^2", "6x"},
        // The extended table, with and without a chain factor.
        TextCase{"Exp(x)", "Exp(x)"}, TextCase{"Exp(2*x)", "2Exp(2x)"}, TextCase{"Sqrt(x)", "1/(2Sqrt(x))"},
        TextCase{"Abs(x)", "x/Abs(x)"}, TextCase{"Tanh(3*x)", "3(1-Tanh(3x)^2)"}, TextCase{"Log(2,x)", "1/(Ln(2)*x)"},
        TextCase{"Cotan(x)", "-1/Sin(x)^2"}));

// Rows checked in from a computer-algebra system: our text, and sympy's derivative at a few points; a fifth
// field defines the user's functions the row calls.
TEST_F(DerivativeTest, AgreesWithTheOracleTable) {
    const auto rows = test::ReadTable("derivatives.txt");
    ASSERT_GE(rows.size(), 50u);
    for (const auto& row : rows) {
        ASSERT_TRUE(row.size() == 4u || row.size() == 5u) << row[0];
        if (row.size() == 5u) {
            std::istringstream definitions(row[4]);
            for (std::string d; std::getline(definitions, d, ';');) UserFunctions().Define(d.substr(d[0] == ' '));
        }
        const std::string text = Differentiate(row[0]);
        EXPECT_EQ(text, row[1]) << row[0];
        const CompiledExpression d = CompileExpression(text, false, "x"); // x named: a sum's terms see it
        const std::vector<long double> points = test::Numbers(row[2]), values = test::Numbers(row[3]);
        ASSERT_EQ(points.size(), values.size()) << row[0];
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(static_cast<double>(EvalCompiled(d, "x", points[i])), static_cast<double>(values[i]),
                        1e-12 * std::max(1.0, std::fabs(static_cast<double>(values[i]))))
                << row[0] << " at x = " << static_cast<double>(points[i]) << ", derivative " << text;
    }
}

// Where the language has no derivative, the derivative says so instead of giving a wrong 0.
TEST_F(DerivativeTest, WhatHasNoDerivativeHereIsAnError) {
    UserFunctions().Define("F(x)=x^2+1");
    UserFunctions().Define("R(x)=R(x-1)+1");
    const auto function = [](const char* name) { return std::string(msg::DerivativeOfFunction) + name; };
    const struct {
        const char* input;
        ErrorKind kind;
        std::string message;
    } cases[] = {
        {"Max(x,2)", kind::MathError, function("Max")},
        {"Min(x^2,1)", kind::MathError, function("Min")},
        {"Gcd(x,4)", kind::MathError, function("Gcd")},
        {"Lcm(x,4)", kind::MathError, function("Lcm")},
        {"Fib(x)", kind::MathError, function("Fib")},
        {"Nck(x,2)", kind::MathError, function("Nck")},
        {"Npk(x,2)", kind::MathError, function("Npk")},
        {"Fac(x)", kind::MathError, function("Fac")},
        {"Prime(x)", kind::MathError, function("Prime")},
        {"Ran(x)", kind::MathError, function("Ran")},
        {"Logarit(x)", kind::MathError, function("Logarit")}, // without its base
        {"x*Max(x,F(x))", kind::MathError, function("Max")},
        {"x!", kind::MathError, std::string(msg::DerivativeOfFactorial)},
        {"Sin(x)!", kind::MathError, std::string(msg::DerivativeOfFactorial)},
        {"x,2", kind::MathError, std::string(msg::DerivativeOfList)},
        {"F(x,2)", kind::MathError, std::string(msg::DerivativeOfList)}, // F of each item
        {"Array(x*k,[k,1,3])", kind::MathError, function("Array")},
        {"Loop(x+1,[3])", kind::MathError, function("Loop")},
        {"Sum(x^k,[k,1,x])", kind::MathError, function("Sum")}, // a range that moves with x
        {"Sum(x,x^2)", kind::MathError, function("Sum")},
        {"Qq(x)", kind::Exception, std::string(msg::UndefinedFunction) + "Qq"},
        {"R(x)", kind::StackOverflow, std::string(msg::NestingTooDeep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_ENGINE_ERROR(Differentiate(c.input), c.kind, c.message);
    }
}

// A call of a user's function without x stays the value the evaluator gives it, also one that fails; one
// whose body does not depend on its argument is a constant.
TEST_F(DerivativeTest, UserFunctionsWithoutXStayValues) {
    UserFunctions().Define("F(x)=x^2+1");
    UserFunctions().Define("W(t)=t*x");
    UserFunctions().Define("Z(t)=t-t+3");
    EXPECT_EQ(Differentiate("Z(x)"), "0");
    EXPECT_EQ(Differentiate("Z(x)*x"), "3");
    EXPECT_EQ(Differentiate("F(2)*x"), "5");
    EXPECT_EQ(Differentiate("F(1,2,3)*x^2"), "2F(1,2,3)*x");
    EXPECT_EQ(Differentiate("W(3)"), "3"); // the body's own x
    Memory().Set("a", " 4.00000000000000E+0000");
    EXPECT_EQ(Differentiate("F(a)*x"), "F(a)"); // stored names stay names, as in Sin(a)
}

// In degrees and grads the angle functions take their argument in that unit: their derivatives carry the
// unit's factor. Values: mpmath at 30 digits.
TEST_F(DerivativeTest, AngleUnitsCarryTheirFactor) {
    const struct {
        int unit;
        const char* input;
        long double at, expected;
    } cases[] = {
        {1, "Sin(x)", 30, 0.0151149947019518154216L},           {1, "Arcsin(x)", 0.5L, 66.1594674506150459414L},
        {1, "Sin(x)*Arcsin(x)", 0.5L, 1.10092177982262752334L}, {2, "Cos(2x)", 50, -0.0314159265358979323846L},
        {1, "Sinh(x)", 0.5L, 1.12762596520638078523L}, // no angle in it: cosh(0.5)
    };
    for (const auto& c : cases) {
        SetAngleUnit(c.unit);
        const std::string d = Differentiate(c.input);
        const CompiledExpression g = CompileExpression(d, false, "x");
        EXPECT_NEAR(static_cast<double>(EvalCompiled(g, "x", c.at)), static_cast<double>(c.expected),
                    1e-13 * std::fabs(static_cast<double>(c.expected)))
            << c.input << " in unit " << c.unit << ": " << d;
    }
    SetAngleUnit(0);
    EXPECT_EQ(Differentiate("Sin(x)"), "Cos(x)");
}

TEST_F(DerivativeTest, ExponentKeepsItsDigitsWithFewDecimals) {
    // The exponent 1/3 becomes part of the derivative's text. Were it written with the two
    // decimals set here, 0.33*8^(-0.67) would give about 0.0819 instead of 1/3*8^(-2/3) = 1/12,
    // about 0.0833, far outside the tolerance.
    Decimals() = 2;
    const std::string d = Differentiate("x^(1/3)");
    const CompiledExpression c = CompileExpression(d, false, "");
    EXPECT_NEAR(static_cast<double>(EvalCompiled(c, "x", 8)), 1.0 / 12.0, 1e-12) << d;
}

TEST_F(DerivativeTest, SyntaxErrorsOfTheInputReachTheCaller) {
    EXPECT_ENGINE_ERROR(Differentiate("Sin(x))"), kind::InOutError, msg::Brackets);
    EXPECT_ENGINE_ERROR(Differentiate("x**2"), kind::InOutError, msg::SyntaxStarStar);
}

// A flat sum or product is one node however long it is; only nesting is bounded.
TEST_F(DerivativeTest, LongFlatInputWorksDeepInputEndsWithAnError) {
    std::string sum = "x";
    for (int i = 0; i < 20000; ++i) sum += "+x";
    EXPECT_EQ(Differentiate(sum), "20001");
    std::string product = "x";
    for (int i = 0; i < 999; ++i) product += "*x";
    EXPECT_EQ(Differentiate(product), "1000x^999");
    std::string nested = "x";
    for (int i = 0; i < 2000; ++i) nested = "Sin(" + nested + ")";
    EXPECT_ENGINE_ERROR(Differentiate(nested), kind::StackOverflow, msg::NestingTooDeep);
}

// The product rule over n factors written flat has n² factors; half by half it has n·log n, and the
// derivative of a thousand factors stays well inside the text bound and right in value.
TEST_F(DerivativeTest, AProductOfAThousandFactors) {
    std::string product = "(1+x)";
    for (int k = 2; k <= 1000; ++k) product += "*(1+x/" + std::to_string(k) + ")";
    const std::string d = Differentiate(product);
    EXPECT_LT(d.size(), 400000u);
    const CompiledExpression f = CompileExpression(product, false, "");
    const CompiledExpression g = CompileExpression(d, false, "");
    const Extended x = 0.5L, h = 1e-5L;
    const Extended difference = (EvalCompiled(f, "x", x + h) - EvalCompiled(f, "x", x - h)) / (2 * h);
    EXPECT_NEAR(static_cast<double>(EvalCompiled(g, "x", x)), static_cast<double>(difference),
                1e-6 * std::fabs(static_cast<double>(difference)));
}

// A 128 KB flat sum and a 64,000-deep nesting, each in a child whose address space is bounded to 1 GB more
// than it has: the sum is one node, the nesting ends in the nesting error. ASan keeps a huge one of its own.
TEST_F(DerivativeTest, LongInputStaysWithinBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any bound leaves";
#else
    std::string sum = "x";
    for (int i = 0; i < 64000; ++i) sum += "+x";
    std::string nested;
    for (int i = 0; i < 64000; ++i) nested += "Sin(";
    nested += "x" + std::string(64000, ')');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t bound = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (1u << 30);
        const rlimit limit{bound, bound};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            if (Differentiate(sum) != "64001") ::_exit(2);
            Differentiate(nested);
        } catch (const EngineError& e) {
            ::_exit(e.kind() == kind::StackOverflow && e.message() == msg::NestingTooDeep ? 0 : 1);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

// Brackets around the whole text are dropped however many there are; a ")" that closes more than was
// opened stays the syntax error it is.
TEST_F(DerivativeTest, BracketsAroundTheWholeTextAtAnyDepth) {
    for (const int pairs : {1, 2, 30000}) {
        const std::string open(static_cast<std::size_t>(pairs), '('), close(static_cast<std::size_t>(pairs), ')');
        EXPECT_EQ(Differentiate(open + "x^2" + close), "2x") << pairs;
        EXPECT_EQ(Differentiate(open + "x)*(x" + close), "2x") << pairs;
    }
}

// A stop request ends a derivative, however little it folds on the way (the seed
// fuzz/corpus/derivative/deep-product).
TEST_F(DerivativeTest, AStopRequestEndsALongDerivative) {
    std::string product = "(x+1)";
    for (int k = 2; k < 200; ++k) product += "*(x+" + std::to_string(k) + ")";
    // The request is made before the call, so the outcome depends on neither timing nor a second
    // thread. It also means that Differentiate must not clear a request already pending.
    RequestStop();
    EXPECT_ENGINE_ERROR(Differentiate(product), kind::Abort, msg::Stopped);
}

// The derivative text, evaluated, must agree with a central difference of the original.
struct Formula {
    const char* text;
    // The points must lie where the formula is defined and smooth, with room for the step on both
    // sides.
    std::vector<double> points;
};

void PrintTo(const Formula& f, std::ostream* os) {
    *os << f.text;
}

class DerivativeAgreesWithDifference : public DerivativeTest, public ::testing::WithParamInterface<Formula> {};

TEST_P(DerivativeAgreesWithDifference, AtEveryPoint) {
    const std::string text = GetParam().text;
    const std::string derivative = Differentiate(text);
    const CompiledExpression f = CompileExpression(text, false, "");
    const CompiledExpression d = CompileExpression(derivative, false, "");
    for (double point : GetParam().points) {
        const Extended x = point;
        // The step grows with x, for example 2.1e-5 at 2.1. The error of a central difference
        // shrinks with the square of the step, here around 1e-10, which leaves the tolerance of
        // 1e-6 to judge the derivative itself.
        const Extended h = 1e-5L * std::max<Extended>(1, std::fabs(x));
        const Extended difference = (EvalCompiled(f, "x", x + h) - EvalCompiled(f, "x", x - h)) / (2 * h);
        const Extended exact = EvalCompiled(d, "x", x);
        EXPECT_NEAR(static_cast<double>(exact), static_cast<double>(difference),
                    1e-6 * std::max<double>(1, std::fabs(static_cast<double>(difference))))
            << text << " at x = " << point << ", derivative " << derivative;
    }
}

// kPositive suits logarithms, roots and variable bases; kUnit has both signs and stays inside -1
// to 1 for the inverse functions. Neither holds 0 or 1, where 1/x has its pole and Abs(x-1) its
// kink.
const std::vector<double> kPositive = {0.3, 0.7, 1.3, 2.1};
const std::vector<double> kUnit = {-0.6, -0.2, 0.3, 0.7};

// Some formulas bring their own points because their domain is narrow. Sqrt(Ln(x)) needs x above
// 1, and Asin(x+2Ln(x)) needs an argument between -1 and 1: it is about 0.69 at 0.9 but already
// 1.82 at 1.3.
INSTANTIATE_TEST_SUITE_P(
    Formulas, DerivativeAgreesWithDifference,
    ::testing::Values(
        // sums, products, quotients
        Formula{"x^2+3*x-5", kUnit}, Formula{"x^3-3x+2", kUnit}, Formula{"-x^3+2", kUnit}, Formula{"x*Sin(x)", kUnit},
        Formula{"Sin(x)*Cos(x)", kUnit}, Formula{"x/(x^2+1)", kUnit}, Formula{"1/x", kPositive},
        Formula{"(x^2+1)/(x-3)", kUnit}, Formula{"3/(x+2)^2", kUnit}, Formula{"(x^2-4)/(x-2)+5x", kUnit},
        Formula{"x*Exp(x)/(1+x)", kPositive},
        // powers with constant and variable bases and exponents
        Formula{"(x+1)^3", kUnit}, Formula{"x^0.5", kPositive}, Formula{"x^-2", kPositive},
        Formula{"(2*x+1)^(1/3)", kPositive}, Formula{"2^x", kUnit}, Formula{"0.5^(x^2)", kUnit},
        Formula{"x^x", kPositive}, Formula{"2^x^2", kUnit}, Formula{"(3^x)^-1", kUnit},
        Formula{"Sin(x)^x", {0.3, 0.7, 1.3, 2.1}}, Formula{"x^Sin(x)", kPositive}, Formula{"(x+1)^(x-0.5)", kPositive},
        // the classic table, nested
        Formula{"Sin(2*x)", kUnit}, Formula{"Cos(x^2)", kUnit}, Formula{"Tan(3x)", kPositive}, Formula{"Tg(x)", kUnit},
        Formula{"Cotan(x)", kPositive}, Formula{"Cotg(2*x)", kPositive}, Formula{"Ln(x)", kPositive},
        Formula{"Ln(Sin(x))", kPositive}, Formula{"Ln(x^2+1)", kUnit}, Formula{"Arcsin(x/3)", kUnit},
        Formula{"Asin(x/3)", kUnit}, Formula{"Arccos(x/3)", kUnit}, Formula{"Acos(x)", kUnit},
        Formula{"Arctan(x^2)", kUnit}, Formula{"Arctg(x)", kUnit}, Formula{"Atan(2*x)", kUnit},
        Formula{"Arccotg(x)", kPositive}, Formula{"Acotan(x+1)", kPositive},
        // the extended table
        Formula{"Arccotan(x)", kPositive}, Formula{"Exp(x)", kUnit}, Formula{"Exp(Sin(x))", kUnit},
        Formula{"Exp(-x^2)", kUnit}, Formula{"Sqrt(x^2+1)", kUnit}, Formula{"Sqrt(Ln(x))", {1.3, 2.1, 3.5}},
        Formula{"Sqr(Sin(x))", kUnit}, Formula{"Log(x)", kPositive}, Formula{"Log10(x^2)", kPositive},
        Formula{"Log(2,x)", kPositive}, Formula{"Log2(x+1)", kPositive}, Formula{"Abs(x-1)", kUnit},
        Formula{"Sinh(x)", kUnit}, Formula{"Cosh(2x)", kUnit}, Formula{"Tanh(x^2)", kUnit}, Formula{"Asinh(x)", kUnit},
        Formula{"Arcsinh(2x)", kUnit}, Formula{"Acosh(x+1)", kPositive}, Formula{"Arccosh(x^2+1)", kPositive},
        Formula{"Atanh(x/3)", kUnit}, Formula{"Arctanh(x/4)", kUnit},
        // the tools window's samples and longer chains
        Formula{"Cos(x+Ln(x)*Sin(x))", kPositive}, Formula{"Sin(x)+Cos(x)", kUnit},
        Formula{"Ln(x+Tan(x))", {0.3, 0.7, 1.3}}, Formula{"Cos(Sin(x)+Tan(Ln(x)*x))", {0.3, 0.7, 1.3}},
        Formula{"x+Tan(x)*Ln(x)", kPositive}, Formula{"2x+Tan(x)*x+Sin(x)", kPositive},
        Formula{"Asin(x+2Ln(x))", {0.7, 0.8, 0.9}}, Formula{"Sin(Cos(Tan(x/2)))*Exp(x/3)", kUnit}));

// Random expressions built from every rule, with constants that stay texts ("(1+Exp(1))" holds the letter x),
// each derivative text checked against central differences wherever the function is smooth.
class RandomExpression {
public:
    // A fixed seed repeats the same formulas in a given build. Across standard libraries and
    // compilers they can differ, since the distribution's algorithm and the order in which the
    // operands of + are evaluated are left open.
    explicit RandomExpression(unsigned seed) : random_(seed) {}

    std::string Make(int depth) {
        // Depth 0 ends the recursion; above it one call in four stops early, which mixes shallow
        // and deep branches.
        if (depth == 0 || Pick(4) == 0) return Leaf();
        static const char* const functions[] = {"Sin",  "Cos",  "Exp",  "Ln",  "Sqrt", "Tan", "Arctan", "Sinh",
                                                "Cosh", "Tanh", "Atan", "Sqr", "Abs",  "Log", "Cotan",  "Asinh"};
        switch (Pick(7)) {
        case 0:
            return Make(depth - 1) + "+" + Make(depth - 1);
        case 1:
            return Make(depth - 1) + "-" + Bracket(Make(depth - 1));
        case 2:
            return Bracket(Make(depth - 1)) + "*" + Bracket(Make(depth - 1));
        case 3:
            return Bracket(Make(depth - 1)) + "/" + Bracket(Make(depth - 1));
        case 4:
            return Bracket(Make(depth - 1)) + "^" + Constant();
        case 5:
            // 1.5+Sin(...) lies between 0.5 and 2.5, so the base is positive and a real power
            // exists for whatever exponent is drawn.
            return Pick(2) ? "(1.5+Sin(" + Make(depth - 1) + "))^" + Bracket(Make(depth - 1))
                           : "2^" + Bracket(Make(depth - 1));
        default:
            // The 16 must match the number of names in functions, or the index would leave the
            // array or miss names; the same holds for Pick(7) and constants.
            return std::string(functions[Pick(16)]) + "(" + Make(depth - 1) + ")";
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    static std::string Bracket(const std::string& t) { return "(" + t + ")"; }
    std::string Constant() {
        // These are positive and either plain numbers or bracketed, so they can follow ^ or
        // precede *x as they are. (2-Exp(0.5)) is about 0.35.
        static const char* const constants[] = {"2", "3", "0.5", "(1+Exp(1))", "(2-Exp(0.5))", "(Sin(1)+1)", "1.5"};
        return constants[Pick(7)];
    }
    std::string Leaf() {
        switch (Pick(4)) {
        case 0:
            return Constant();
        case 1:
            return Constant() + "*x";
        default:
            return "x";
        }
    }
    std::mt19937 random_;
};

TEST_F(DerivativeTest, RandomExpressionsAgreeWithDifferences) {
    RandomExpression make(9);
    int checkedPoints = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string text = make.Make(1 + i % 4);
        std::string derivative;
        try {
            derivative = Differentiate(text);
        } catch (const EngineError& e) {
            ADD_FAILURE() << text << ": " << e.Report();
            continue;
        }
        const CompiledExpression f = CompileExpression(text, false, "");
        const CompiledExpression d = CompileExpression(derivative, false, "");
        for (Extended x : {-1.7L, -0.45L, 0.35L, 0.8L, 1.9L}) {
            Extended exact = 0, values[4];
            bool ok = TryEvalCompiledAtX(d, x, exact);
            const Extended h = 1e-4L;
            const Extended at[4] = {x - h, x + h, x - h / 8, x + h / 8};
            for (int j = 0; j < 4; ++j) ok = ok && TryEvalCompiledAtX(f, at[j], values[j]);
            if (!ok) continue;
            const Extended coarse = (values[1] - values[0]) / (2 * h), fine = (values[3] - values[2]) / (h / 4);
            const Extended scale = std::max<Extended>(1, std::fabs(fine));
            // Where the two differences disagree the function is not smooth enough here to judge.
            if (!std::isfinite(fine) || std::fabs(coarse - fine) > 1e-5L * scale) continue;
            // Values are exact to some 15 digits: where f is large beside its slope the difference is noise.
            if (std::fabs(values[3]) * 1e-14L / (h / 4) > 1e-7L * scale) continue;
            ++checkedPoints;
            EXPECT_NEAR(static_cast<double>(exact), static_cast<double>(fine), 1e-6 * static_cast<double>(scale))
                << text << " at x = " << static_cast<double>(x) << ", derivative " << derivative;
        }
    }
    EXPECT_GT(checkedPoints, 800); // the smooth points are the test; most points must be usable
}

TEST_F(DerivativeTest, StoredNamesStayInTheText) {
    Memory().Set("pi", " 3.14159265358979E+0000");
    EXPECT_EQ(Differentiate("x/pi"), "1/pi");
    EXPECT_EQ(Differentiate("pi*x"), "pi");
    EXPECT_EQ(Differentiate("a*x^2"), "2a*x");
    EXPECT_EQ(Differentiate("x^n"), "n*x^(n-1)");
    EXPECT_EQ(Differentiate("a^x"), "Ln(a)*a^x");
}

TEST_F(DerivativeTest, BracketedConstantFactorsKeepTheirBrackets) {
    EXPECT_EQ(Differentiate("x^2*(1+Exp(1))"), "2(1+Exp(1))*x");
    EXPECT_EQ(Differentiate("Sin(x)*(1+Exp(1))"), "(1+Exp(1))*Cos(x)");
    EXPECT_EQ(Differentiate("(1+Exp(1))*Sin(x)"), "(1+Exp(1))*Cos(x)");
}

TEST_F(DerivativeTest, ATextThatWouldGrowPastFourMegabytesStops) {
    // The chain rule writes every inner call once more (a Cos of each): 200 of them around a 200 KB sum come
    // to 40 MB of text; the graph shares them, the text cannot.
    const std::string name(1000, 'a');
    std::string t = "Sin(x*" + name + ")";
    for (int i = 1; i <= 200; ++i) t += "+Sin(" + std::to_string(i) + "x*" + name + ")"; // unlike terms

    for (int i = 0; i < 200; ++i) t = "Sin(" + t + ")";
    EXPECT_ENGINE_ERROR(Differentiate(t), kind::MathError, msg::DerivativeTooLong);
}

} // namespace
} // namespace drovane
