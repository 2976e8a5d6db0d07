// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/calculus/calculus_reports.h"
#include "engine/calculus/extrema.h"
#include "engine/calculus/tool_expression.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

class ExtremaTest : public test::EngineTest {};

// The grid is walked a block and within it a run of points at a time; every point must come once, in
// order, holding what one evaluation there gives, the points where the expression fails (below 0 and at
// 0.5) among them, and with them the runs that start after a failure and the blocks after the first.
TEST_F(ExtremaTest, GridSamplesHoldTheValueOfEveryPoint) {
    const CompiledExpression f = CompileToolExpression("Sqrt(x)+1/(x-0.5)");
    const int n = 10000;
    GridSamples grid(f, n, -1, 1.5);
    int next = 0, failures = 0;
    grid.Walk([&](const GridSample& p) {
        ASSERT_EQ(p.k, next++);
        ASSERT_EQ(p.x, grid.X(p.k));
        Extended alone = -7;
        ASSERT_EQ(p.ok, TryEvalCompiledAtX(f, p.x, alone)) << p.k;
        if (p.ok) {
            ASSERT_EQ(p.value, alone) << p.k;
        }
        failures += !p.ok;
    });
    EXPECT_EQ(next, n + 1);
    EXPECT_EQ(failures, 4001); // k < 4000 (x < 0) and k = 6000 (x = 0.5)
}

// WalkTurns passes over most triples on bounds alone; it must visit exactly the triples, with exactly
// the values, that the values of every point would make it visit: where a value fails, is zero or
// changes sign, or where the middle one turns or ends a level stretch. Roots on grid points, a touching
// root, a pole, sums that cancel, turns on both sides of a block's edge (4095 and 4096 of 8192 on [0, 1]),
// and a formula the bounds do not follow.
TEST_F(ExtremaTest, TurnsAreVisitedAsTheValuesOfEveryPointTellThem) {
    const struct {
        const char* formula;
        Extended from, to;
        int n;
    } cases[] = {
        {"x^5-5*x^3+4*x", -3, 3, 10000},
        {"(x-1)^2*(x+2)", -3, 3, 6000},
        {"1/(x-0.5)", -1, 1, 5000},
        {"x^2-1E-12", -1, 1, 4096},
        {"(x^2-2)^2", -2, 2, 9999},
        {"x^3/(x-1)", -3, 3, 6000},
        {"(x-0.5)^2", 0, 1, 8192},
        {"-(x-0.4998779296875)^2+1", 0, 1, 8192},
        {"x^2*1E13-x*1E-3", -1, 1, 5000},
        {"7", -1, 1, 5000},
        {"Sqrt(x)+1/(x-0.5)", -1, 1.5, 5000},
    };
    struct Seen {
        int k;
        bool ok;
        Extended value;
        bool operator==(const Seen&) const = default;
    };
    for (const auto& c : cases) {
        const CompiledExpression f = CompileToolExpression(c.formula);
        GridSamples grid(f, c.n, c.from, c.to);
        std::vector<Seen> all(static_cast<std::size_t>(c.n) + 1);
        for (int k = 0; k <= c.n; ++k) {
            Extended v = 0;
            const bool ok = TryEvalCompiledAtX(f, grid.X(k), v);
            all[static_cast<std::size_t>(k)] = {k, ok, ok ? v : 0};
        }
        std::vector<Seen> expected, visited;
        for (int k = 1; k <= c.n; ++k) {
            const Seen& b = all[static_cast<std::size_t>(k - 1)];
            const Seen& n = all[static_cast<std::size_t>(k)];
            bool quiet = false;
            if (k >= 2) {
                const Seen& a = all[static_cast<std::size_t>(k - 2)];
                const auto plain = [](const Seen& s) { return s.ok && s.value != 0; };
                quiet = plain(a) && plain(b) && plain(n) && (a.value > 0) == (b.value > 0) &&
                        (b.value > 0) == (n.value > 0) && !(b.value > a.value && n.value <= b.value) &&
                        !(b.value < a.value && n.value >= b.value);
                if (!quiet) expected.push_back(a);
            } else {
                expected.push_back({-1, false, 0});
            }
            if (!quiet) {
                expected.push_back(b);
                expected.push_back(n);
            }
        }
        grid.WalkTurns([&](const GridSample& a, const GridSample& b, const GridSample& n) {
            visited.push_back(a.k == 0 && b.k == 0 ? Seen{-1, false, 0} : Seen{a.k, a.ok, a.ok ? a.value : 0});
            for (const GridSample* p : {&b, &n}) visited.push_back({p->k, p->ok, p->ok ? p->value : 0});
        });
        ASSERT_EQ(visited.size(), expected.size()) << c.formula;
        for (std::size_t i = 0; i < visited.size(); ++i)
            ASSERT_TRUE(visited[i] == expected[i]) << c.formula << " at point " << expected[i].k;
        EXPECT_EQ(grid.Last().k, c.n);
        EXPECT_EQ(grid.Last().value, all.back().value) << c.formula;
    }
}

TEST_F(ExtremaTest, CubicHasOneMinimumAndOneMaximum) {
    TextStack x;
    const TextStack minima = FindExtrema("x^3-3*x+2", 100, x, false, -10, 10);
    ASSERT_EQ(minima.count(), 1);
    ASSERT_EQ(x.count(), 1);
    EXPECT_NEAR(static_cast<double>(ParseNumber(x[1])), 1.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(ParseNumber(minima[1])), 0.0, 1e-12);
    EXPECT_EQ(minima[1].size(), 23u) << "values are in the internal form";

    const TextStack maxima = FindExtrema("x^3-3*x+2", 100, x, true, -10, 10);
    ASSERT_EQ(maxima.count(), 1);
    ASSERT_EQ(x.count(), 1);
    EXPECT_NEAR(static_cast<double>(ParseNumber(x[1])), -1.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(ParseNumber(maxima[1])), 4.0, 1e-12);
}

TEST_F(ExtremaTest, KnownExtremaInTheirOrder) {
    const struct {
        const char* expression;
        bool maximum;
        std::vector<double> abscissas;
    } cases[] = {
        {"Sin(x)", true, {-3 * M_PI / 2, M_PI / 2, 5 * M_PI / 2}},
        {"Sin(x)", false, {-5 * M_PI / 2, -M_PI / 2, 3 * M_PI / 2}},
        {"(x-0.3)^2", false, {0.3}},
        {"Abs(x+2.77)", false, {-2.77}},
        {"5", true, {}},
        {"5", false, {}},
        {"x", true, {}},
        // Undefined grid points are skipped: no triple around 0 is examined.
        {"1/x^2", true, {}},
    };
    for (const auto& c : cases) {
        TextStack x;
        const TextStack values = FindExtrema(c.expression, 100, x, c.maximum, -10, 10);
        ASSERT_EQ(x.count(), static_cast<int>(c.abscissas.size())) << c.expression << ": " << JoinList(x, false);
        ASSERT_EQ(values.count(), x.count());
        for (int i = 1; i <= x.count(); ++i)
            EXPECT_NEAR(static_cast<double>(ParseNumber(x[i])), c.abscissas[i - 1], 1e-5) << c.expression;
    }
}

TEST_F(ExtremaTest, TooFewSubdivisionsFindNothing) {
    TextStack x;
    EXPECT_EQ(FindExtrema("x^2", 1, x, false, -10, 10).count(), 0);
    EXPECT_EQ(FindExtrema("x^2", 0, x, false, -10, 10).count(), 0);
    EXPECT_EQ(x.count(), 0);
}

TEST_F(ExtremaTest, FlatTopsOfAStepFunctionReportTheirIntegerLevel) {
    TextStack x;
    const TextStack values = FindExtrema("Round(x)", 100, x, true, -3.1, 3.1);
    ASSERT_GT(values.count(), 0);
    for (int i = 1; i <= values.count(); ++i) {
        const Extended v = ParseNumber(values[i]);
        EXPECT_EQ(v, std::round(v)) << values[i];
    }
}

TEST_F(ExtremaTest, ExtremaFarOutEndAtTheStepBound) {
    Decimals() = 15;
    TextStack x;
    // The bracket cannot shrink below 1e-15 around 1e12 in floating point.
    const TextStack values = FindExtrema("-(x-1E+12-0.123)^2", 10, x, true, 1e12L, 1e12L + 1);
    EXPECT_EQ(values.count(), x.count());
}

TEST_F(ExtremaTest, ReportLineOfTheToolsWindow) {
    const ExtremaReport report = ExtremumSearchReport("x^3-3x+2", false, "-10", "10", "100");
    EXPECT_EQ(report.text.rfind("X=(1);Y=(", 0), 0u) << report.text;
    EXPECT_EQ(report.abscissas.count(), 1);
    EXPECT_EQ(ExtremumSearchReport("5", false, "-10", "10", "100").text, "X=();Y=()");
    // Abscissas and values are shown as every result is, with the decimals setting.
    TextStack xs, vs;
    xs.Push("1.23456");
    vs.Push(" 1.23456000000000E+0000");
    EXPECT_EQ(ExtremaLine(xs, vs), "X=(1.23456);Y=(1.23456)");
}

TEST_F(ExtremaTest, ExtremaCommand) {
    const struct {
        std::vector<std::string> args;
        const char* prefix;
    } cases[] = {
        {{"extrema", "x^3-3*x+2"}, "X=(1);Y=("},
        {{"extrema", "x^3-3*x+2", "--max"}, "X=(-1);Y=(4"},
        {{"extrema", "x^3-3*x+2", "--from", "2", "--to", "5"}, "X=();Y=()"},
        {{"extrema", "x^3-3*x+2", "--n", "1"}, "X=();Y=()"},
    };
    test::TempDir dir; // the terminal reads and saves mem.txt in the working folder
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        EXPECT_EQ(cli::Run(c.args, io), cli::kOk) << err.str();
        EXPECT_EQ(out.str().rfind(c.prefix, 0), 0u) << out.str();
    }
}

// The thresholds that tell a top from a jump or a pole follow the function's own values: a visible
// extremum is found at any scale. Abscissas in closed form.
TEST_F(ExtremaTest, ExtremaAtEveryScale) {
    const double pi = M_PI;
    for (double a : {1e-3, 1.0, 3000.0, 1e6, 1e9}) {
        for (double b : {0.0, -1e4, 1e7}) {
            const std::string sine = std::to_string(a) + "*Sin(x)+(" + std::to_string(b) + ")";
            // Values carry 15 digits: a top flatter than that is placed only as closely as they tell apart.
            const double near = 1e-5 + std::sqrt(1e-13 * (a + std::fabs(b)) / a);
            TextStack x;
            const TextStack values = FindExtrema(sine, 100, x, true, -10, 10);
            ASSERT_EQ(x.count(), 3) << sine;
            for (int i = 1; i <= 3; ++i) {
                EXPECT_NEAR(static_cast<double>(ParseNumber(x[i])), -1.5 * pi + 2 * pi * (i - 1), near) << sine;
                EXPECT_NEAR(static_cast<double>(ParseNumber(values[i])), a + b, 1e-9 * (std::fabs(a) + std::fabs(b)))
                    << sine;
            }
            const std::string parabola = std::to_string(a) + "*(x-0.37)^2+(" + std::to_string(b) + ")";
            const TextStack minimum = FindExtrema(parabola, 100, x, false, -10, 10);
            ASSERT_EQ(x.count(), 1) << parabola;
            EXPECT_NEAR(static_cast<double>(ParseNumber(x[1])), 0.37, near) << parabola;
        }
    }
    EXPECT_EQ(ExtremumSearchReport("x^2-1E+4", false, "-10", "10", "100").text, "X=(0);Y=(-10000)");
    EXPECT_EQ(ExtremumSearchReport("3000*Sin(x)", true, "-2", "2", "100").text.rfind("X=(1.5707963268);Y=(3000", 0),
              0u);
}

// Ordinary problems as the tools window and drovane-calc get them (tests/data/gen_homework.py,
// sympy/mpmath): every place and value to the ten decimals shown, a value of 0 shown as 0, kinks (Abs)
// placed exactly.
TEST_F(ExtremaTest, HomeworkTable) {
    const auto rows = test::ReadTable("homework_extrema.txt");
    ASSERT_GE(rows.size(), 30u);
    for (const auto& row : rows) {
        const ExtremaReport report = ExtremumSearchReport(row[0], row[3] == "max", row[1], row[2], "100");
        const std::vector<long double> places = test::Numbers(row[4]), values = test::Numbers(row[5]);
        const std::string where = row[0] + " " + row[3] + " on [" + row[1] + ", " + row[2] + "]: " + report.text;
        ASSERT_EQ(report.abscissas.count(), static_cast<int>(places.size())) << where;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const double x = static_cast<double>(ParseNumber(report.abscissas[static_cast<int>(i) + 1]));
            const double y = static_cast<double>(ParseNumber(report.values[static_cast<int>(i) + 1]));
            const double px = static_cast<double>(places[i]), py = static_cast<double>(values[i]);
            EXPECT_NEAR(x, px, 6e-11 * std::max(1.0, std::fabs(px))) << where;
            EXPECT_NEAR(y, py, 6e-11 * std::max(1.0, std::fabs(py))) << where;
            if (py == 0) {
                EXPECT_NE(report.text.find(";Y=(0"), std::string::npos) << where;
            }
        }
    }
}

// At 15 decimals a place is found from f' crossing zero, whose rounded values are 0 or noise over a band:
// the place shown must be the true one rounded, and the value f's there (tests/data/gen_fifteen_digits.py,
// mpmath).
TEST_F(ExtremaTest, PlacesAndValuesShownAtFifteenDecimalsAreTheTrueOnesRounded) {
    Decimals() = 15;
    const auto rows = test::ReadTable("extrema_15_digits.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const ExtremaReport report = ExtremumSearchReport(row[0], row[3] == "max", row[1], row[2], "100");
        const std::string where = row[0] + " " + row[3] + " on [" + row[1] + ", " + row[2] + "]: " + report.text;
        std::string places = row[4], values = row[5];
        std::replace(places.begin(), places.end(), ';', ',');
        std::replace(values.begin(), values.end(), ';', ',');
        EXPECT_EQ(report.text, "X=(" + places + ");Y=(" + values + ")") << where;
    }
}

TEST_F(ExtremaTest, StoredVariablesAndSyntaxErrors) {
    Memory().Set("a", " 4.00000000000000E+0000");
    EXPECT_EQ(ExtremumSearchReport("x^2-a", false, "-10", "10", "100").text, "X=(0);Y=(-4)");
    EXPECT_ENGINE_ERROR(ExtremumSearchReport("2**x", false, "-10", "10", "100"), kind::InOutError, msg::SyntaxStarStar);
}

// The refinement closes the crossing of f' through a user's function's body, and keeps the search's own
// place where f has no derivative in the language.
TEST_F(ExtremaTest, TheRefinementDifferentiatesUserFunctionsOrDoesWithout) {
    UserFunctions().Define("F(x)=x^2+1");
    EXPECT_EQ(ExtremumSearchReport("F(x)", false, "-10", "10", "100").text, "X=(0);Y=(1)");
    EXPECT_EQ(ExtremumSearchReport("Max((x-0.3)^2,0)", false, "-1", "1", "100").text, "X=(0.3);Y=(0)");
}

TEST_F(ExtremaTest, AFailingRefinementDropsOnlyItsCandidate) {
    TextStack x;
    // The pole at 0.3 lies inside the grid triple around it; the maxima of Sin stand.
    const TextStack values = FindExtrema("Sin(x)+1/(x-0.3)^2*0+Ln(Abs(x-0.3))*0", 100, x, true, -10, 10);
    EXPECT_EQ(x.count(), 3) << JoinList(x, false);
}

} // namespace
} // namespace drovane
