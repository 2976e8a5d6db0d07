// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/calculus/exact_system.h"
#include "engine/calculus/linear_system.h"
#include "engine/core/messages.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;
using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<Extended>>;

// Each row must hold n coefficients followed by the constant. The solver's matrix counts from 1
// and the vectors from 0, so the constant rows[i-1][n] lands in a[i][n+1].
LinearSystem FromRows(const Rows& rows, int n) {
    LinearSystem s{NewMatrix(static_cast<int>(rows.size()), n + 1), static_cast<int>(rows.size()), n, {}};
    for (int i = 1; i <= s.m; ++i)
        for (int j = 1; j <= n + 1; ++j) s.a[i][j] = rows[i - 1][j - 1];
    return s;
}

struct Solved {
    // After Solve, m is the rank and no longer the number of equations, and k is the number of
    // free parameters.
    int m = 0, k = 0;
    bool consistent = true;
    // Indexed from 1: x[i][p] is the coefficient of Tp in variable i, and x[i][k+1] is its
    // constant.
    Matrix x;
};

Solved Solve(LinearSystem s) {
    Solved r;
    r.m = s.m;
    // m goes in as the number of equations and comes back as the rank: the two equal equations
    // {1,1} and {1,1} enter as 2 and leave as 1.
    SolveLinearSystem(s.a, r.m, s.n, r.k, r.consistent, r.x);
    return r;
}

// Each variable's value for the given parameter values T1..Tk.
std::vector<Extended> Evaluate(const Solved& r, int n, const std::vector<Extended>& t) {
    // One extra element keeps the variable numbers from 1; element 0 stays unused.
    std::vector<Extended> v(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        // Starts from the constant and adds the parameter terms: x2 = 2 - 2·T1 with T1 = 7 gives
        // -12.
        v[i] = r.x[i][r.k + 1];
        for (int p = 1; p <= r.k; ++p) v[i] += r.x[i][p] * t[p - 1];
    }
    return v;
}

// Puts the general solution back into every equation for several values of the parameters.
void ExpectSolves(const Rows& rows, int n, const Solved& r) {
    // Without a solution x has nothing to put back, so the helper stops here. An ASSERT leaves
    // only this function, not the calling test.
    ASSERT_TRUE(r.consistent);
    const std::vector<Extended> samples = {0, 1, -2.5L, 7, 0.125L};
    for (Extended base : samples) {
        std::vector<Extended> t;
        // Neighbouring parameters differ by 1.5, so two exchanged coefficient columns don't cancel
        // out: base 1 with k = 2 gives T1 = 1 and T2 = 2.5. With k = 0 the list is empty and the
        // samples repeat one check.
        for (int p = 0; p < r.k; ++p) t.push_back(base + p * 1.5L);
        const auto v = Evaluate(r, n, t);
        for (const auto& row : rows) {
            // scale adds up the sizes of the terms, because rounding error follows them and not
            // their possibly small sum. For {1,2,3,4} at x = (7,-12,7) the sum is 4 but scale is
            // 4+7+24+21 = 56.
            Extended lhs = 0, scale = std::fabs(row[n]);
            for (int j = 1; j <= n; ++j) {
                lhs += row[j - 1] * v[j];
                scale += std::fabs(row[j - 1] * v[j]);
            }
            EXPECT_NEAR(static_cast<double>(lhs), static_cast<double>(row[n]), 1e-12 * static_cast<double>(1 + scale))
                << "with T = " << static_cast<double>(base);
        }
    }
}

TEST_F(EngineTest, SolverKeepsTheShapeOfTheGeneralSolution) {
    struct Case {
        const char* name;
        Rows rows;
        int n;
        bool consistent;
        int rank, k;
    };
    const std::vector<Case> cases = {
        {"one free parameter", {{1, 2, 3, 4}, {3, 2, 1, 4}}, 3, true, 2, 1},
        {"parallel equations", {{1, 1, 1}, {1, 1, 2}}, 2, false, 0, 0},
        {"all zero", {{0, 0, 0, 0}, {0, 0, 0, 0}}, 3, true, 0, 3},
        {"repeated equation", {{1, 1}, {1, 1}}, 1, true, 1, 0},
        {"zero in the leading place", {{0, 1, 2}, {1, 1, 3}}, 2, true, 2, 0},
        {"middle column free", {{1, 2, 0, 1}, {2, 4, 1, 5}}, 3, true, 2, 1},
        {"more equations than variables", {{1, 0, 1}, {0, 1, 2}, {1, 1, 3}}, 2, true, 2, 0},
        {"inconsistent in the last row", {{1, 0, 1}, {0, 1, 2}, {1, 1, 4}}, 2, false, 0, 0},
        {"no equations", {}, 2, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Solved r = Solve(FromRows(c.rows, c.n));
        EXPECT_EQ(r.consistent, c.consistent);
        // Rank and k are compared for consistent systems only; the zeros listed with the others
        // are fillers.
        if (!c.consistent) continue;
        EXPECT_EQ(r.m, c.rank);
        // k is the number of variables less the rank, so no equations in two variables leaves both
        // free.
        EXPECT_EQ(r.k, c.k);
        ExpectSolves(c.rows, c.n, r);
    }
}

TEST_F(EngineTest, SolverWritesTheDocumentedExample) {
    // Subtracting the first equation from the second gives x1 = x3, and the first then gives x2 =
    // 2 - 2·x3. With k = 1, column 1 holds the T1 coefficient and column 2 the constant.
    const Solved r = Solve(FromRows({{1, 2, 3, 4}, {3, 2, 1, 4}}, 3));
    ASSERT_EQ(r.k, 1);
    // x1 = T1, x2 = 2 - 2·T1, x3 = T1
    EXPECT_EQ(r.x[1][1], 1);
    EXPECT_EQ(r.x[1][2], 0);
    EXPECT_NEAR(static_cast<double>(r.x[2][1]), -2, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.x[2][2]), 2, 1e-15);
    EXPECT_EQ(r.x[3][1], 1);
    EXPECT_EQ(r.x[3][2], 0);
}

// A = L·U with L unit lower triangular and U an echelon form with pivots ±1, ±2, ±4: every step of the
// elimination is exact, so the rank and the free columns are known.
struct Generated {
    Rows rows;
    // The rank of the coefficients alone; a row made contradictory by its constant isn't counted.
    int n, rank;
};

Generated Generate(std::mt19937& random, int m, int n, bool consistent) {
    std::uniform_int_distribution<int> small(-3, 3), pivot(0, 5), skip(0, 3);
    Rows u(static_cast<std::size_t>(m), std::vector<Extended>(static_cast<std::size_t>(n) + 1, 0));
    int rank = 0;
    // The row advances only when a pivot is placed, while the column advances on each pass. This
    // gives the echelon shape and makes rank the number of pivots.
    for (int c = 0; c < n && rank < m; ++c) {
        if (skip(random) == 0) continue; // a free column
        const Extended pivots[] = {1, -1, 2, -2, 4, -4};
        u[rank][c] = pivots[pivot(random)];
        for (int j = c + 1; j <= n; ++j) u[rank][j] = small(random);
        ++rank;
    }
    // Rows from rank on are still zero, so a constant of 1 turns one into 0 = 1. When the pivots
    // fill all m rows there is no such row and the system stays consistent despite the request;
    // the caller tests g.rank < m for this.
    if (!consistent && rank < m) u[rank][n] = 1;
    Rows a(u.size(), std::vector<Extended>(static_cast<std::size_t>(n) + 1, 0));
    for (int i = 0; i < m; ++i)
        for (int r = 0; r <= i; ++r) {
            // The ones on the diagonal make L invertible, so mixing the rows of U changes neither
            // the solutions nor the rank. Row 1, for example, is u[1] plus a small multiple of
            // u[0].
            const Extended l = r == i ? 1 : small(random);
            for (int j = 0; j <= n; ++j) a[i][j] += l * u[r][j];
        }
    return {a, n, rank};
}

TEST_F(EngineTest, GeneralSolutionSatisfiesGeneratedSystems) {
    // A fixed seed repeats the same systems on each run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(1221);
    for (int round = 0; round < 60; ++round) {
        // m cycles through 1 to 6 and n moves on after six rounds, which mixes wide, square and
        // tall systems: round 13 has 2 equations in 3 variables.
        const int m = 1 + round % 6, n = 1 + (round / 6) % 7;
        // Rounds 4, 9, 14 and so on ask for a contradiction.
        const bool consistent = round % 5 != 4;
        const Generated g = Generate(random, m, n, consistent);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(m) + " equations, " + std::to_string(n) +
                     " variables");
        const Solved r = Solve(FromRows(g.rows, n));
        if (!consistent && g.rank < m) {
            EXPECT_FALSE(r.consistent);
            continue;
        }
        EXPECT_EQ(r.m, g.rank);
        EXPECT_EQ(r.k, n - g.rank);
        ExpectSolves(g.rows, n, r);
    }
}

TEST_F(EngineTest, DenseSystemsHaveTheirOneSolution) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-10, 10);
    for (int n : {1, 2, 5, 20, 60}) {
        Rows rows(static_cast<std::size_t>(n), std::vector<Extended>(static_cast<std::size_t>(n) + 1));
        for (auto& row : rows)
            for (auto& v : row) v = value(random);
        const Solved r = Solve(FromRows(rows, n));
        // Random real coefficients make a singular square matrix practically impossible, so full
        // rank and no free parameter are expected up to 60 variables.
        EXPECT_EQ(r.k, 0) << n;
        EXPECT_EQ(r.m, n);
        ExpectSolves(rows, n, r);
    }
}

TEST_F(EngineTest, SolutionLinesAreWrittenAsTheWindowShowsThem) {
    // x[i] = {unused, T1 coefficient, T2 coefficient, constant}
    Matrix x = {{},           {0, 1, 0, 0},          {0, -2, 0, 2}, {0, -1, 1, 0},
                {0, 0, 0, 5}, {0, 0.5L, -0.25L, -3}, {0, 0, 0, 0},  {0, 1e12L, 0, 0}};
    // The constant comes first and is dropped when it is 0, unless the first term is negative or
    // there are no terms: hence 0-1T1+T2 and plain 0. A coefficient of 1 isn't written, but -1 is,
    // and 1e12 appears without an exponent.
    const Lines expected = {"x1=T1", "x2=2-2T1",          "x3=0-1T1+T2", "x4=5", "x5=-3+0.5T1-0.25T2",
                            "x6=0",  "x7=1000000000000T1"};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(SolutionLine(x, i, 2), expected[i - 1]);
}

struct TextCase {
    std::string text;
    Lines lines;
};
// GoogleTest finds this by argument-dependent lookup and prints a parameter as its input text, so
// it must stay in the namespace of TextCase.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.text;
}

class SystemText : public EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SystemText, GivesTheTextPagesLines) {
    EXPECT_EQ(SolveSystemText(GetParam().text), GetParam().lines) << GetParam().text;
}

// The first group sets the number of variables, its items less the constant. Ten items are one
// equation in nine variables, so x2 to x9 become T1 to T8 and x1 is written through them.
INSTANTIATE_TEST_SUITE_P(Cases, SystemText,
                         ::testing::Values(TextCase{"[1,2,3,4][3,2,1,4]", {"x1=T1", "x2=2-2T1", "x3=T1"}},
                                           TextCase{"[1,1,1][1,1,2]", {"Hệ vô nghiệm"}},
                                           TextCase{"[1,2,3,4,5,6,7,8,9,10]",
                                                    {"x1=10-2T1-3T2-4T3-5T4-6T5-7T6-8T7-9T8", "x2=T1", "x3=T2", "x4=T3",
                                                     "x5=T4", "x6=T5", "x7=T6", "x8=T7", "x9=T8"}},
                                           TextCase{"[3,2]", {"x1=0.6666666667"}},
                                           TextCase{"[1,2,3,4,5][0,0,1,2,3][0,0,0,1,2][0,0,0,0,1]", {"Hệ vô nghiệm"}},
                                           TextCase{"[2,4][1,2]", {"x1=2"}}, TextCase{"[2,4][1,1]", {"Hệ vô nghiệm"}},
                                           // No variables: each group is 0 = its constant.
                                           TextCase{"[0][0]", {}}, TextCase{"[5]", {"Hệ vô nghiệm"}}));

struct ReadCase {
    std::string text;
    int m, n;
    // Expected contents counted from 0, with the coefficients first and the constant last.
    std::vector<std::vector<Extended>> rows;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.text;
}

class SystemTextReader : public EngineTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SystemTextReader, ReadsEveryGroupIntoItsRow) {
    const ReadCase& c = GetParam();
    const LinearSystem s = ReadSystemText(c.text);
    // The loops below index the expected rows by the sizes that were read, so a mismatch must end
    // the test before they run past the end.
    ASSERT_EQ(s.m, c.m) << c.text;
    ASSERT_EQ(s.n, c.n) << c.text;
    for (int i = 1; i <= s.m; ++i)
        for (int j = 1; j <= s.n + 1; ++j)
            EXPECT_NEAR(static_cast<double>(s.a[i][j]), static_cast<double>(c.rows[i - 1][j - 1]), 1e-15)
                << c.text << " row " << i << " column " << j;
}

// Items are expressions, so 1.1+2*3 is read as 7.1, and n comes from the first group. The last
// case has no closing bracket and still gives a full row.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemTextReader,
    ::testing::Values(
        // A short last row: its last item is the constant, the missing coefficients are 0.
        ReadCase{"[1,2,3,4][3,2,1]", 2, 3, {{1, 2, 3, 4}, {3, 2, 0, 1}}},
        // A short row in the middle is filled the same way and leaves the next group alone.
        ReadCase{"[1,2,3,4][3,2,1][5,6,7,8]", 3, 3, {{1, 2, 3, 4}, {3, 2, 0, 1}, {5, 6, 7, 8}}},
        ReadCase{"[1,2,3,4][][5]", 3, 3, {{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 5}}},
        // Blanks between and around the groups are ignored.
        ReadCase{" [1,2,3,4]  [3,2,1,4] ", 2, 3, {{1, 2, 3, 4}, {3, 2, 1, 4}}},
        // A long row: everything after the n-th comma is the constant item, a list that reads as its first.
        ReadCase{"[1,2][3,4,5]", 2, 1, {{1, 2}, {3, 4}}},
        ReadCase{"[1.1+2*3,4,2][2,1,4]", 2, 2, {{7.1L, 4, 2}, {2, 1, 4}}},
        ReadCase{"[4,2,4,1+4][0,2^2,1,2,3]", 2, 3, {{4, 2, 4, 5}, {0, 4, 1, 2}}},
        ReadCase{"[1,2,3", 1, 2, {{1, 2, 3}}}));

TEST_F(EngineTest, GridPageReadsCellsAndWritesItsOwnNoSolutionLine) {
    // The arguments after the cells are the number of variables, then of equations. Absent cells
    // count as 0, so all three variables are free.
    EXPECT_EQ(SolveSystemGrid({}, 3, 2), (Lines{"x1=T1", "x2=T2", "x3=T3"}));
    EXPECT_EQ(SolveSystemGrid({{"1", "1", "1"}, {"1", "1", "2"}}, 2, 2), Lines{"Hệ Vô Nghiệm"});
    // The empty cell is a 0 coefficient: x1 + 2x2 + 3x3 = 4 and 2x1 + 4x3 = 6 give x1 = 3 - 2·T1
    // and x2 = 0.5 - 0.5·T1.
    EXPECT_EQ(SolveSystemGrid({{"1", "2", "3", "4"}, {"2", "", "2+2", "2*3"}}, 3, 2),
              (Lines{"x1=3-2T1", "x2=0.5-0.5T1", "x3=T1"}));
    EXPECT_EQ(SolveSystemGrid({{"1", "2", "3", "4"}, {"3", "2", "1", "4"}}, 3, 2),
              (Lines{"x1=T1", "x2=2-2T1", "x3=T1"}));
}

// 400 integer systems of every rank, consistent or not, generated by tests/data/gen_systems.py with sympy's
// exact rank and reduced echelon form: the same verdict, the same free parameters, the same solution.
TEST_F(EngineTest, GeneratedSystemsGiveTheExactSolution) {
    const auto rows = test::ReadTable("systems.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const Solved r = Solve(ReadSystemText(row[0]));
        const bool consistent = row[1] == "1";
        EXPECT_EQ(r.consistent, consistent) << row[0];
        // Either verdict of no solution ends the row, since x can only be compared when both sides
        // have one; a disagreement has already been reported above.
        if (!consistent || !r.consistent) continue;
        const int k = std::stoi(row[2]);
        EXPECT_EQ(r.k, k) << row[0];
        // The constant's column depends on k, so with a different k the comparison below would
        // read the wrong columns.
        if (r.k != k) continue;
        std::vector<std::string> variables;
        std::string rest = row[3];
        // Cuts off one variable at each semicolon. The last has no semicolon after it and is added
        // after the loop: a;b;c gives a and b here, then c.
        for (std::size_t at; (at = rest.find(';')) != std::string::npos; rest.erase(0, at + 1))
            variables.push_back(rest.substr(0, at));
        variables.push_back(rest);
        for (std::size_t i = 1; i <= variables.size(); ++i) {
            const std::vector<long double> expected = test::Numbers(variables[i - 1]);
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(k) + 1) << "table row " << row[0];
            // The table puts the constant first and the solver puts it last, so expected[0]
            // belongs to column k+1 while the parameter coefficients keep their numbers.
            EXPECT_NEAR(r.x[i][k + 1], expected[0], 1e-12L * (1 + std::fabs(expected[0]))) << row[0] << " x" << i;
            for (int p = 1; p <= k; ++p)
                EXPECT_NEAR(r.x[i][p], expected[p], 1e-12L * (1 + std::fabs(expected[p])))
                    << row[0] << " x" << i << " T" << p;
        }
    }
}

TEST_F(EngineTest, PivotsBySizeAndRankWithATolerance) {
    EXPECT_EQ(SolveSystemText("[3,1,7][1,2,4][2,-1,3]"), (Lines{"x1=2", "x2=1"}));
    // In rounded arithmetic, dividing by 1E-20 would swamp the second equation and give x1 = 0
    // instead of 1.
    EXPECT_EQ(SolveSystemText("[1E-20,1,1][1,1,2]"), (Lines{"x1=1", "x2=1"}));
    // 0.1 and 0.3 have no exact binary form, yet the second equation is three times the first and
    // must not add to the rank. Changing its constant from 0.9 to 1 makes the pair contradictory.
    EXPECT_EQ(SolveSystemText("[0.1,0.2,0.3][0.3,0.6,0.9]"), (Lines{"x1=3-2T1", "x2=T1"}));
    EXPECT_EQ(SolveSystemText("[0.1,0.2,0.3][0.3,0.6,1]"), Lines{"Hệ vô nghiệm"});
    // An equation with small coefficients is an equation like any other.
    EXPECT_EQ(SolveSystemText("[1E-30,0,2E-30][0,1,3]"), (Lines{"x1=2", "x2=3"}));
    EXPECT_EQ(SolveSystemGrid({{"0.1", "0.2", "0.3"}, {"0.3", "0.6", "1"}}, 2, 2), Lines{"Hệ Vô Nghiệm"});
}

TEST_F(EngineTest, RealSystemsLeaveASmallResidual) {
    std::mt19937 random(18);
    std::uniform_real_distribution<double> value(-100, 100);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 1 + trial % 7;
        Rows rows(static_cast<std::size_t>(n), std::vector<Extended>(static_cast<std::size_t>(n) + 1));
        for (auto& row : rows)
            for (auto& v : row) v = value(random);
        // Only the residual is checked, against a tolerance that grows with the terms, because the
        // solutions of random real systems aren't known beforehand.
        ExpectSolves(rows, n, Solve(FromRows(rows, n)));
    }
}

// The entries that have exact values, as fractions; the rest is the engine's to evaluate.
TEST_F(EngineTest, ExactEntriesAreFractions) {
    Memory().Reset();
    // With h = 0.25 stored, 4h is exactly 1; k isn't set here and must give no fraction.
    Memory().Set("h", " 2.50000000000000E-0001");
    // The cases also fix the grammar: 2^3^2 is (2^3)^2 = 64, not 512, and -2^2 is -4 because the
    // power binds before the sign. pi is one fixed decimal fraction, so 2pi-2*pi cancels to
    // exactly 0.
    const struct {
        const char* text;
        const char* fraction; // nullptr: none
    } cases[] = {{"1/3", "1/3"},       {" 0.1 ", "1/10"},
                 {"-2^2", "-4"},       {"2^3^2", "64"},
                 {"2^-1", "1/2"},      {"(1/2)^-2", "4"},
                 {"2e-1", "1/5"},      {"1E-10", "1/10000000000"},
                 {"2(3)(4)", "24"},    {"(1)(2)", "2"},
                 {"4h", "1"},          {"pi", "31415926535897932384626433/10000000000000000000000000"},
                 {"2pi-2*pi", "0"},    {"Pi", "31415926535897932384626433/10000000000000000000000000"},
                 {"Sqrt(2)", nullptr}, {"2^0.5", nullptr},
                 {"k", nullptr},       {"1/0", nullptr},
                 {"1,2", nullptr},     {"", nullptr},
                 {"2+", nullptr},      {"1.2.3", nullptr}};
    for (const auto& c : cases) {
        std::string fraction;
        const bool exact = ExactEntry(c.text, fraction);
        EXPECT_EQ(exact, c.fraction != nullptr) << c.text;
        // A std::string must not be compared with a null pointer, so entries without a fraction
        // stop at the check above.
        if (exact && c.fraction) {
            EXPECT_EQ(fraction, c.fraction) << c.text;
        }
    }
}

// Exact fractions tell a singular system by exact zeros; entries without exact values (Sqrt) go the
// extended way, where a tolerance decides. Expected values: sympy (exact).
TEST_F(EngineTest, SystemsOfExactAndOfRoundedEntries) {
    Memory().Reset();
    // Subtracting the equations leaves 1E-12·x2 = 1E-12, a coefficient that a tolerance could take
    // for zero.
    EXPECT_EQ(SolveSystemText("[1,1,2][1,1.000000000001,2.000000000001]"), (Lines{"x1=1", "x2=1"}));
    // Twice the second row less the first is 7,8,9,3, so the third equation leaves 0.000001·x3 =
    // 0. That still fixes x3 at 0 and must not make it free.
    EXPECT_EQ(SolveSystemText("[1,2,3,1][4,5,6,2][7,8,9.000001,3]"),
              (Lines{"x1=-0.3333333333", "x2=0.6666666667", "x3=0"}));
    EXPECT_EQ(SolveSystemText("[pi,1,1][2pi,2,2]"), (Lines{"x1=0.3183098862-0.3183098862T1", "x2=T1"}));
    // The first row's coefficients are Sqrt(2) times the second's, but its constant is 1 and not
    // 3·Sqrt(2). Rounding can leave a tiny remainder where elimination should give 0, and taking
    // it as a pivot would invent a solution.
    EXPECT_EQ(SolveSystemText("[Sqrt(2),2,1][1,Sqrt(2),3]"), (Lines{"Hệ vô nghiệm"}));
    EXPECT_EQ(SolveSystemText("[Sqrt(2),1,1][1,Sqrt(2),2]"), (Lines{"x1=-0.5857864376", "x2=1.8284271247"}));
    // A tiny value is written as the calculator writes it, without the internal form's leading blank.
    const Lines tiny = SolveSystemText("[1,0,1E-12][0,1,1]");
    ASSERT_EQ(tiny.size(), 2u);
    EXPECT_TRUE(tiny[0].starts_with("x1=1")) << tiny[0];
    EXPECT_EQ(tiny[0].find(' '), std::string::npos) << tiny[0];
    // The determinant is 1/33 - 1/35 = 2/1155, small enough for rounded thirds and sevenths to
    // magnify their error; exact fractions give -112.5 and 269.5.
    EXPECT_EQ(SolveSystemGrid({{"1/3", "1/7", "1"}, {"1/5", "1/11", "2"}}, 2, 2), (Lines{"x1=-112.5", "x2=269.5"}));
}

} // namespace
} // namespace drovane

namespace drovane {
namespace {

class SystemCommand : public EngineTest {
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own folder before
    // its body runs.
    test::TempDir dir;
};

TEST_F(SystemCommand, PrintsOneResultLinePerLine) {
    // The short group in the last case reads as 3,2,0,1, so 3x1 + 2x2 = 1 and x3 is free.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[1,2,3,4][3,2,1,4]", "x1=T1\nx2=2-2T1\nx3=T1\n"},
        {"[1,1,1][1,1,2]", "Hệ vô nghiệm\n"},
        {"[1,2,3,4][3,2,1]", "x1=-1.5+1.5T1\nx2=2.75-2.25T1\nx3=T1\n"}};
    for (const auto& [text, out] : cases) {
        const test::CliResult r = test::RunCli({"--no-save", "system", text});
        // A system without a solution is still a successful run: the verdict goes to standard
        // output with code 0. Only the missing argument below gives 2.
        EXPECT_EQ(r.code, 0) << text << ": " << r.err;
        EXPECT_EQ(r.out, out) << text;
    }
    EXPECT_EQ(test::RunCli({"--no-save", "system"}).code, 2);
}

} // namespace
} // namespace drovane
