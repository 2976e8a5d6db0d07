// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/calculus/calculus_reports.h"
#include "engine/calculus/equation.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/session/engine_state.h"
#include "engine/store/memory.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

class RootsTest : public test::EngineTest {};

std::vector<double> Values(const TextStack& roots) {
    std::vector<double> out;
    for (int i = 1; i <= roots.count(); ++i) out.push_back(static_cast<double>(ParseNumber(roots[i])));
    return out;
}

// The roots must be listed in ascending order, because they are compared with the found ones by
// index.
struct KnownRoots {
    const char* equation;
    std::vector<double> roots;
};

// googletest finds this by its name and signature and prints the equation in failure messages;
// without it the parameter would be shown as raw bytes.
void PrintTo(const KnownRoots& k, std::ostream* os) {
    *os << k.equation;
}

class KnownRootsTest : public RootsTest, public ::testing::WithParamInterface<KnownRoots> {};

// The window's defaults: [-10, 10], 100 subdivisions, sign change, domain edge and extremum passes.
TEST_P(KnownRootsTest, FindsEveryRootAndOnlyRoots) {
    const KnownRoots& k = GetParam();
    const TextStack found = FindRoots(k.equation, true, true, -10, 10, false, true, 100);
    const std::vector<double> values = Values(found);
    ASSERT_EQ(values.size(), k.roots.size()) << k.equation << ": " << JoinList(found, false);
    std::string equation = k.equation;
    if (equation.find('=') != std::string::npos)
        equation = TextBefore(equation, "=") + "-(" + TextAfter(equation, "=") + ")";
    const CompiledExpression f = CompileExpression(equation, false, "");
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], k.roots[i], 1e-8) << k.equation;
        EXPECT_NEAR(static_cast<double>(EvalCompiled(f, "x", values[i])), 0.0, 1e-6)
            << k.equation << " at " << values[i];
    }
}

constexpr double pi = std::numbers::pi;

// 1/x changes sign at 0 and still has no root. For Sin(x)-1/2 the interval cuts the list unevenly:
// 5π/6-4π = -9.95 is inside, while π/6-4π = -12.04 is not.
INSTANTIATE_TEST_SUITE_P(
    Equations, KnownRootsTest,
    ::testing::Values(KnownRoots{"x^2-3*x+2", {1, 2}}, KnownRoots{"x^3-6*x^2+11*x-6", {1, 2, 3}},
                      KnownRoots{"x^3-3*x", {-std::sqrt(3.0), 0, std::sqrt(3.0)}},
                      KnownRoots{"x^4-5*x^2+4", {-2, -1, 1, 2}}, KnownRoots{"x^2", {0}},
                      KnownRoots{"(x-1.23)^2", {1.23}}, KnownRoots{"x^2+1", {}}, KnownRoots{"1/x", {}},
                      KnownRoots{"Cos(x)-x", {0.739085133215161}}, KnownRoots{"x=Cos(x)", {0.739085133215161}},
                      KnownRoots{"Exp(x)-2", {std::log(2.0)}}, KnownRoots{"Ln(x)-1", {std::exp(1.0)}},
                      KnownRoots{"Sqrt(x+1.05)", {-1.05}},
                      KnownRoots{"(x-1)*Sin(x)", {-3 * pi, -2 * pi, -pi, 0, 1, pi, 2 * pi, 3 * pi}},
                      KnownRoots{"Sin(x)-1/2",
                                 {5 * pi / 6 - 4 * pi, pi / 6 - 2 * pi, 5 * pi / 6 - 2 * pi, pi / 6, 5 * pi / 6,
                                  pi / 6 + 2 * pi, 5 * pi / 6 + 2 * pi}},
                      KnownRoots{"x^3 = 2 // a comment", {std::cbrt(2.0)}}));

// Tables generated once by tests/data/gen_roots.py, the roots from sympy and mpmath: expanded polynomials
// scaled up to 1E+7, steep powers and exponentials, Tan beside its poles, 1/(x-p) beside its pole; and
// multiple roots written as powers of factors. Every root to the display's ten decimals, nothing else.
class GeneratedRootsTest : public RootsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GeneratedRootsTest, FindsTheOraclesRoots) {
    // Column 0 holds the equation and column 1 its expected roots. An empty table fails at once,
    // since the loop over it would otherwise pass without checking anything.
    const auto rows = test::ReadTable(GetParam());
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const std::vector<double> found = Values(FindRoots(row[0], true, true, -10, 10, false, true, 100));
        const std::vector<long double> expected = test::Numbers(row[1]);
        // A wrong count is reported without leaving the loop, so the remaining rows still run;
        // std::min then keeps the index inside both lists. Rounding to ten decimals may be off by
        // 5e-11, which is why the tolerance is 6e-11.
        EXPECT_EQ(found.size(), expected.size()) << row[0] << " | " << row[1];
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_NEAR(found[i], static_cast<double>(expected[i]), 6e-11) << row[0] << " root " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, GeneratedRootsTest, ::testing::Values("roots.txt", "multiple_roots.txt"));

// Ordinary problems as drovane-calc's roots command gets them (tests/data/gen_homework.py, sympy/mpmath):
// close roots kept apart, a touching or multiple root once even written out ((x-1)^4 expanded), roots of
// rational, radical, exponential, logarithmic and trigonometric equations, each to the ten decimals shown.
TEST_F(RootsTest, HomeworkTable) {
    const auto rows = test::ReadTable("homework_roots.txt");
    ASSERT_GE(rows.size(), 50u);
    for (const auto& row : rows) {
        const std::vector<std::string> lines = SolveEquationReport(row[0], row[1], row[2], "100", RootSearchOptions{});
        const std::vector<long double> expected = test::Numbers(row[3]);
        const std::string where = row[0] + " on [" + row[1] + ", " + row[2] + "]";
        // The count line, the roots, and the interval line when there is none.
        ASSERT_EQ(lines.size(), expected.size() + (expected.empty() ? 2 : 1)) << where;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const long double got = ParseNumber(lines[i + 1]);
            EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected[i]),
                        6e-11 * std::max(1.0, std::fabs(static_cast<double>(expected[i]))))
                << where << " root " << i + 1 << ": " << lines[i + 1];
        }
    }
}

// At 15 decimals the rounded values are 0 or noise over a band around each root; the root shown must be
// the band's centre, the true root rounded to the digits shown, not a point of the band a digit off
// (tests/data/gen_fifteen_digits.py, mpmath): polynomials, transcendental equations, roots near 0, large
// roots and roots at the ends of the interval.
TEST_F(RootsTest, RootsShownAtFifteenDecimalsAreTheTrueRootsRounded) {
    Decimals() = 15;
    Memory().SetDefaults(); // pi for the ends given as expressions
    const auto rows = test::ReadTable("roots_15_digits.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const std::vector<std::string> lines = SolveEquationReport(row[0], row[1], row[2], "100", RootSearchOptions{});
        const TextStack expected = SplitList(row[3], ';');
        const std::string where = row[0] + " on [" + row[1] + ", " + row[2] + "]";
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(expected.count()) + 1) << where;
        for (int i = 1; i <= expected.count(); ++i)
            EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected[i]) << where << " root " << i;
    }
}

// The grid is walked once in blocks for every pass at the same time; the roots must stay those of the
// passes walking a kept grid one after the other, to the last digit, across block edges (4096 points) and
// where the expression fails. Expected: that earlier build's output at 15 decimals,
// corrected where it took two roots a dip apart (n=2) for one (closed form: 1 and 1.001, ±Sqrt(1E-9)).
TEST_F(RootsTest, TheStreamedGridFindsWhatTheKeptGridFound) {
    struct Row {
        const char* equation;
        double from, to;
        int n;
        const char* roots;
    };
    const Row rows[] = {
        // Where a pinned root was a digit or more off the band's centre, it is now the true root rounded
        // (mpmath: ±1, π = 3.14159265358979323…, e = 2.71828182845904523…, 1 and 1.001, the double root 1).
        {"x^5-5*x^3+4*x", -3, 3, 2, "-2;-1;0;1;2"},
        {"x^5-5*x^3+4*x", -3, 3, 3, "-2;0;2"},
        {"x^5-5*x^3+4*x", -3, 3, 4095, "-2;-1;0;1;2"},
        {"x^5-5*x^3+4*x", -3, 3, 4096, "-2;-1;0;1;2"},
        {"x^5-5*x^3+4*x", -3, 3, 4097, "-2;-1;0;1;2"},
        {"x^5-5*x^3+4*x", -3, 3, 10001, "-2;-1;0;1;2"},
        {"Sqrt(x)-0.5", -1, 1.5, 2, "0.25"},
        {"Sqrt(x)-0.5", -1, 1.5, 3, "0.25"},
        {"Sqrt(x)-0.5", -1, 1.5, 4095, "0.25"},
        {"Sqrt(x)-0.5", -1, 1.5, 4096, "0.25"},
        {"Sqrt(x)-0.5", -1, 1.5, 4097, "0.25"},
        {"Sqrt(x)-0.5", -1, 1.5, 10001, "0.25"},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 2, ""},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 3, ""},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 4095, ""},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 4096, ""},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 4097, ""},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 10001, ""},
        {"(x-1)^2*(x+2)", -5, 5, 2, "-2"},
        {"(x-1)^2*(x+2)", -5, 5, 3, "-2;1"},
        {"(x-1)^2*(x+2)", -5, 5, 4095, "-2;1"},
        {"(x-1)^2*(x+2)", -5, 5, 4096, "-2;1"},
        {"(x-1)^2*(x+2)", -5, 5, 4097, "-2;1"},
        {"(x-1)^2*(x+2)", -5, 5, 10001, "-2;1"},
        {"Sin(x)", -10, 10, 2, "-3.14159265358979;0;3.14159265358979"},
        {"Sin(x)", -10, 10, 3, "-3.14159265358979"},
        {"Sin(x)", -10, 10, 4095,
         "-9.42477796076938;-6.28318530717959;-3.14159265358979;0;3.14159265358979;6.28318530717959;9.42477796076938"},
        {"Sin(x)", -10, 10, 4096,
         "-9.42477796076938;-6.28318530717959;-3.14159265358979;0;3.14159265358979;6.28318530717959;9.42477796076938"},
        {"Sin(x)", -10, 10, 4097,
         "-9.42477796076938;-6.28318530717959;-3.14159265358979;0;3.14159265358979;6.28318530717959;9.42477796076938"},
        {"Sin(x)", -10, 10, 10001,
         "-9.42477796076938;-6.28318530717959;-3.14159265358979;0;3.14159265358979;6.28318530717959;9.42477796076938"},
        {"Ln(x)-1", -2, 5, 2, "2.71828182845905"},
        {"Ln(x)-1", -2, 5, 3, "2.71828182845905"},
        {"Ln(x)-1", -2, 5, 4095, "2.71828182845905"},
        {"Ln(x)-1", -2, 5, 4096, "2.71828182845905"},
        {"Ln(x)-1", -2, 5, 4097, "2.71828182845905"},
        {"Ln(x)-1", -2, 5, 10001, "2.71828182845905"},
        {"(x-1)*(x-1.001)", 0, 2, 2, "1;1.001"},
        {"(x-1)*(x-1.001)", 0, 2, 3, "1;1.001"},
        {"(x-1)*(x-1.001)", 0, 2, 4095, "1;1.001"},
        {"(x-1)*(x-1.001)", 0, 2, 4096, "1;1.001"},
        {"(x-1)*(x-1.001)", 0, 2, 4097, "1;1.001"},
        {"(x-1)*(x-1.001)", 0, 2, 10001, "1;1.001"},
        {"Tan(x)", -4, 4, 2, "-3.14159265358979;0;3.14159265358979"},
        {"Tan(x)", -4, 4, 3, "0"},
        {"Tan(x)", -4, 4, 4095, "-3.14159265358979;0;3.14159265358979"},
        {"Tan(x)", -4, 4, 4096, "-3.14159265358979;0;3.14159265358979"},
        {"Tan(x)", -4, 4, 4097, "-3.14159265358979;0;3.14159265358979"},
        {"Tan(x)", -4, 4, 10001, "-3.14159265358979;0;3.14159265358979"},
        {"x^2-1E-9", -1, 1, 2, "-0.000031622776602;0.000031622776602"},
        {"x^2-1E-9", -1, 1, 3, "-0.000031622776602;0.000031622776602"},
        {"x^2-1E-9", -1, 1, 4095, "-0.000031622776602;0.000031622776602"},
        {"x^2-1E-9", -1, 1, 4096, "-0.000031622776602;0.000031622776602"},
        {"x^2-1E-9", -1, 1, 4097, "-0.000031622776602;0.000031622776602"},
        {"x^2-1E-9", -1, 1, 10001, "-0.000031622776602;0.000031622776602"},
        {"Sqrt(1-x^2)", -2, 2, 2, "-1"},
        {"Sqrt(1-x^2)", -2, 2, 3, "-1"},
        {"Sqrt(1-x^2)", -2, 2, 4095, "-1;1"},
        {"Sqrt(1-x^2)", -2, 2, 4096, "-1;1"},
        {"Sqrt(1-x^2)", -2, 2, 4097, "-1;1"},
        {"Sqrt(1-x^2)", -2, 2, 10001, "-1;1"},
        {"Abs(x-1)", -3, 3, 2, "1.00000000000002"},
        {"Abs(x-1)", -3, 3, 3, "1"},
        {"Abs(x-1)", -3, 3, 4095, "1"},
        {"Abs(x-1)", -3, 3, 4096, "1.00000000000002"},
        {"Abs(x-1)", -3, 3, 4097, "1.00000000000003"},
        {"Abs(x-1)", -3, 3, 10001, "1.00000000000002"},
        {"x^2", -1, 1, 2, "0"},
        {"x^2", -1, 1, 3, "0"},
        {"x^2", -1, 1, 4095, "0"},
        {"x^2", -1, 1, 4096, "0"},
        {"x^2", -1, 1, 4097, "0"},
        {"x^2", -1, 1, 10001, "0"},
        {"1/x", -1, 1, 2, ""},
        {"1/x", -1, 1, 3, ""},
        {"1/x", -1, 1, 4095, ""},
        {"1/x", -1, 1, 4096, ""},
        {"1/x", -1, 1, 4097, ""},
        {"1/x", -1, 1, 10001, ""},
    };
    ScopedValue<uint8_t> decimals(Decimals(), 15);
    for (const Row& row : rows) {
        const TextStack found = FindRoots(row.equation, true, true, row.from, row.to, false, true, row.n);
        std::string joined;
        for (int i = 1; i <= found.count(); ++i) joined += (i > 1 ? ";" : "") + found[i];
        EXPECT_EQ(joined, row.roots) << row.equation << " n=" << row.n;
    }
}

TEST_F(RootsTest, EveryRootOfManySubdivisions) {
    // A root every π/2 subdivisions apart: sorting and merging them must not be quadratic.
    const TextStack roots = FindRoots("Sin(x)", true, true, -20000, 20000, false, true, 20000);
    EXPECT_EQ(roots.count(), 2 * 6366 + 1);
}

TEST_F(RootsTest, AStopRequestEndsTheMerge) {
    TextStack roots;
    for (int i = 0; i < 10000; ++i) roots.Push(FormatNumber(false, 10000 - i));
    RequestStop();
    EXPECT_ENGINE_ERROR(roots.SortAndMerge(true), kind::Abort, msg::Stopped);
}

TEST_F(RootsTest, ACandidateThatFailsIsDroppedAndTheOthersStand) {
    const struct {
        const char *equation, *expected;
    } cases[] = {
        {"1/(x-1.05)-1", "2.05"}, // the pole at 1.05 divides by zero while the extremum pass refines
        {"Ln(Abs(x-0.3))", "-0.7,1.3"},
        {"Tan(x)-1000", "-7.8549816336,-4.7133889801,-1.5717963265,1.5697963271,4.7113889807,7.8529816343"},
        {"Tan(x)", "-9.4247779608,-6.2831853072,-3.1415926536,0,3.1415926536,6.2831853072,9.4247779608"},
        {"Sign(x)", ""}, // a jump is no root
        {"1/x+1E-30", ""},
    };
    // Failing points must not cost the other roots. Ln(Abs(x-0.3)) fails at 0.3 but is zero at
    // 0.3-1 and 0.3+1. Tan(x)-1000 has its roots about 0.001 before each pole: 1.5708-0.001 =
    // 1.5698. The root of 1/x+1E-30 is at -1E+30, far outside the interval, so the sign change at
    // the pole of 1/x must not be taken for one.
    for (const auto& c : cases)
        EXPECT_EQ(JoinList(FindRoots(c.equation, true, true, -10, 10, false, true, 100), false), c.expected)
            << c.equation;
}

TEST_F(RootsTest, TouchingRootsToTheLastDecimal) {
    // Sin(x)-1 is flat to 15 digits within 4e-8 of its roots: the derivative's crossing places them.
    EXPECT_EQ(JoinList(FindRoots("Sin(x)-1", true, true, -10, 10, false, true, 100), false),
              "-4.7123889804,1.5707963268,7.853981634");
    EXPECT_EQ(JoinList(FindRoots("Cos(x)+1", true, true, -10, 10, false, true, 100), false),
              "-9.4247779608,-3.1415926536,3.1415926536,9.4247779608");
    // At 0.37 the slope jumps from -1 to 1 without passing through 0, and the point is not on the
    // 0.2 grid, so neither a smooth minimum nor an exact sample helps here.
    EXPECT_EQ(JoinList(FindRoots("Abs(x-0.37)", true, true, -10, 10, false, true, 100), false), "0.37");
}

TEST_F(RootsTest, StoredVariablesCountInEveryPass) {
    Memory().Set("a", " 4.00000000000000E+0000");
    Memory().Set("c", " 2.00000000000000E+0000");
    EXPECT_EQ(FormatListText(EvalToText("Eqn(x^2-a)", false)), "-2,2");
    EXPECT_EQ(FormatListText(EvalToText("Count(Eqn(Sin(x)-c/2))", false)), "5"); // touching at π/2+2kπ in [-15, 15]
    EXPECT_EQ(JoinList(FindRoots("(x-a)^2", false, false, -10, 10, false, true, 100), false), "4");
    EXPECT_EQ(JoinList(FindRoots("Sqrt(x+a)", false, true, -10, 10, false, false, 100), false), "-4");
}

TEST_F(RootsTest, ATextThatDoesNotParseIsASyntaxError) {
    // A sample that cannot be calculated is dropped, but a text that cannot be parsed must surface
    // as an error; an empty list would read as "no roots".
    EXPECT_ENGINE_ERROR(FindRoots("2**x", true, true, -10, 10, false, true, 100), kind::InOutError,
                        msg::SyntaxStarStar);
    EXPECT_ENGINE_ERROR(FindRoots("x+*2", true, true, -10, 10, false, true, 100), kind::InOutError,
                        std::string(msg::SyntaxNotUnderstood) + "+");
}

TEST_F(RootsTest, EqnFormsInExpressions) {
    const struct {
        const char *input, *expected;
    } cases[] = {
        {"Eqn(x^2-2)", "-1.4142135624,1.4142135624"},
        {"Eqn(x^2)", "0"},
        {"Eqn(Sqrt(x+1))", "-1"},
        {"Count(Eqn(x^3-3*x))", "3"},
        {"Eqn(x=Cos(x))", "0.7390851332"},
        {"Solve(x^2-5,[-15,15])", "-2.2360679775,2.2360679775"},
        {"Equation(x^2-5,[-15,15,1000])", "-2.2360679775,2.2360679775"},
        {"Eqn(x^2-400,[0,30])", "20"},
        // The inner equation's smallest root enters the outer one.
        {"Eqn(x-Eqn(x^2-4))", "-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatListText(EvalToText(c.input, false)), c.expected) << c.input;
    // No root is no value: the interval searched is said, not an empty line printed.
    const std::string none = std::string(msg::NoRootInInterval) + "[-15; 15]";
    EXPECT_ENGINE_ERROR(EvalToText("Eqn(1/x)", false), kind::MathError, none);
    EXPECT_ENGINE_ERROR(EvalToText("Eqn(x^2+1)", false), kind::MathError, none);
    EXPECT_ENGINE_ERROR(EvalToText("Eqn(x^2-400)", false), kind::MathError, none);
    EXPECT_ENGINE_ERROR(EvalToText("Eqn(x^2-400,[-5,5.5])", false), kind::MathError,
                        std::string(msg::NoRootInInterval) + "[-5; 5.5]");
}

TEST_F(RootsTest, EqnWithManyDecimalsWorksAtTwelveAndRestoresDecimals) {
    // The setting is deliberately above the twelve decimals the solver works with: the result
    // shows twelve, and the user's 15 must be back afterwards.
    Decimals() = 15;
    EXPECT_EQ(ExpandEquation("(x^2-2)", 12), "-1.414213562373,1.414213562373");
    EXPECT_EQ(Decimals(), 15);
    // Inside another equation a missing root is an error, because the outer one has no value to
    // put in its place. Decimals must be restored on this path as well, when an exception leaves
    // the function.
    EXPECT_ENGINE_ERROR(ExpandEquation("(x+Eqn(x^2+1))", 12), kind::MathError, msg::InnerEquationNoRoot);
    EXPECT_EQ(Decimals(), 15);
    EXPECT_ENGINE_ERROR(EvalToText("Eqn(x+Eqn(x^2+1))", false), kind::MathError, msg::InnerEquationNoRoot);
    EXPECT_EQ(Decimals(), 15);
}

TEST_F(RootsTest, AStopRequestEndsEveryPass) {
    const struct {
        bool sign, edge, stationary, extremum;
    } passes[] = {{true, false, false, false},
                  {false, true, false, false},
                  {false, false, true, false},
                  {false, false, false, true}};
    // One pass is switched on at a time, so a pass that ignored the request could not hide behind
    // another that honours it. The request is made anew for each of them.
    for (const auto& p : passes) {
        RequestStop();
        EXPECT_ENGINE_ERROR(FindRoots("x^2-2", p.sign, p.edge, -10, 10, p.stationary, p.extremum, 100), kind::Abort,
                            msg::Stopped);
    }
}

TEST_F(RootsTest, DeeplyNestedFormsEndWithAnError) {
    // Each round wraps the text in one more Eqn, 300 in all. The expansion must give up with an
    // error that can be caught instead of exhausting the real call stack and ending the process.
    std::string text = "x";
    for (int i = 0; i < 300; ++i) text = "Eqn(" + text + ")";
    EXPECT_ENGINE_ERROR(ExpandEquation("(" + text + ")", 12), kind::StackOverflow, msg::NestingTooDeep);
}

TEST_F(RootsTest, RootsAtTheEndsOfTheInterval) {
    // Only the sign-change pass: a zero at either end is an exact grid zero.
    EXPECT_EQ(JoinList(FindRoots("x-10", true, false, -10, 10, false, false, 100), false), "10");
    EXPECT_EQ(JoinList(FindRoots("x+10", true, false, -10, 10, false, false, 100), false), "-10");
    // Seven subdivisions of [3, 5] give a step of 2/7, which binary numbers cannot hold exactly.
    // The root at 5 below therefore also checks that the last sample still reaches the end of the
    // interval.
    EXPECT_EQ(JoinList(FindRoots("x-3", true, false, 3, 5, false, false, 7), false), "3");
    EXPECT_EQ(JoinList(FindRoots("x-5", true, false, 3, 5, false, false, 7), false), "5");
}

TEST_F(RootsTest, EachPassFindsItsKindOfRoot) {
    const struct {
        const char* equation;
        bool sign, edge, stationary, extremum;
        const char* expected;
    } cases[] = {
        {"(x-2.01)^2", true, false, false, false, ""},
        {"(x-2.01)^2", false, false, true, false, "2.01"},
        {"(x-2.01)^2", false, false, false, true, "2.01"},
        {"(x-2)^2", true, false, false, false, "2"}, // an exact zero on the grid
        {"Sqrt(x+1.05)", false, true, false, false, "-1.05"},
        {"Sqrt(x+1.05)", true, false, false, false, ""},
        {"x^2-2", true, true, true, true, "-1.4142135624,1.4142135624"},
        {"Abs(x-0.37)", false, false, false, true, "0.37"},
        {"x-1", false, false, false, false, ""},
        // The stationary pass sees through a user's function; without a derivative (Max) it finds nothing,
        // and the extremum pass places the touching root without one.
        {"Sq(x)", false, false, true, false, "2.01"},
        {"Max(Sq(x),0)", false, false, true, false, ""},
        {"Max(Sq(x),0)", false, false, false, true, "2.01"},
    };
    UserFunctions().Define("Sq(x)=(x-2.01)^2");
    for (const auto& c : cases)
        EXPECT_EQ(JoinList(FindRoots(c.equation, c.sign, c.edge, -10, 10, c.stationary, c.extremum, 100), false),
                  c.expected)
            << c.equation << " " << c.sign << c.edge << c.stationary << c.extremum;
}

TEST_F(RootsTest, GridEdgeCases) {
    // Zero subdivisions mean no grid, and the result is an empty list, without a division by zero.
    EXPECT_EQ(FindRoots("x", true, true, -1, 1, true, true, 0).count(), 0);
    // A downward grid finds the same roots.
    EXPECT_EQ(JoinList(FindRoots("x^2-3*x+2", true, true, 10, -10, false, true, 100), false), "1,2");
    // A steep function far out: the halving must end even where the bracket ends are adjacent numbers.
    EXPECT_EQ(JoinList(FindRoots("1/(x-1E+15-0.3)", true, false, 1e15, 1e15 + 1, false, false, 1), false), "");
    // A text that does not parse is reported as the calculator reports it, before any sampling.
    EXPECT_ENGINE_ERROR(FindRoots("x)+1", true, true, -1, 1, false, true, 10), kind::InOutError, msg::Brackets);
}

TEST_F(RootsTest, MissingVariablesAreAskedOnceForTheSignChangePass) {
    host.answers = {"4"};
    // The function is sampled many times, yet a is asked for once and its 4 serves the whole pass.
    EXPECT_EQ(JoinList(FindRoots("x^2-a", true, false, -10, 10, false, false, 100), false), "-2,2");
    ASSERT_EQ(host.asked.size(), 1u);
}

TEST_F(RootsTest, ReportOfTheEquationWindow) {
    const std::vector<std::string> lines = SolveEquationReport("x^2-3*x+2", "-10", "10", "100", RootSearchOptions{});
    EXPECT_EQ(lines, (std::vector<std::string>{"Tổng cộng có: 2 Nghiệm, đó là :", "1", "2"}));
    // The bounds are expressions: the roots at -pi and pi are found though neither end is a number.
    Memory().Reset();
    EXPECT_EQ(SolveEquationReport("Sin(x)", "-pi", "pi", "4*25", RootSearchOptions{}),
              (std::vector<std::string>{"Tổng cộng có: 3 Nghiệm, đó là :", "-3.1415926536", "0", "3.1415926536"}));
}

TEST_F(RootsTest, RootsCommandPrintsTheReport) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"roots", "x^2-3*x+2"}, "Tổng cộng có: 2 Nghiệm, đó là :\n1\n2\n"},
        {{"roots", "x^2-3*x+2", "--from", "0.5", "--to", "1.5"}, "Tổng cộng có: 1 Nghiệm, đó là :\n1\n"},
        {{"roots", "(x-2.01)^2", "--no-extremum"},
         "Tổng cộng có: 0 Nghiệm, đó là :\nKhông tìm thấy nghiệm nào trên đoạn [-10; 10]\n"},
        {{"roots", "(x-2.01)^2", "--no-extremum", "--stationary"}, "Tổng cộng có: 1 Nghiệm, đó là :\n2.01\n"},
        {{"roots", "x-3", "--n", "7", "--no-sign-change", "--no-domain-edge"},
         "Tổng cộng có: 0 Nghiệm, đó là :\nKhông tìm thấy nghiệm nào trên đoạn [-10; 10]\n"},
        {{"roots", "x^2-400"}, "Tổng cộng có: 0 Nghiệm, đó là :\nKhông tìm thấy nghiệm nào trên đoạn [-10; 10]\n"},
    };
    test::TempDir dir; // the terminal reads and saves mem.txt in the working folder
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        EXPECT_EQ(cli::Run(c.args, io), cli::kOk) << c.args[1] << err.str();
        EXPECT_EQ(out.str(), c.out) << c.args[1];
    }
}

} // namespace
} // namespace drovane
