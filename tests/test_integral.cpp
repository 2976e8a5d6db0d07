// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "engine/calculus/calculus_reports.h"
#include "engine/calculus/integral.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

class IntegralTest : public test::EngineTest {};

// Ordinary integrals of a first course against their oracle values (tests/data/gen_integrals.py): smooth
// integrands to the engine's 15 digits, integrable and removable singularities at an end or inside, jumps
// and kinks, and divergent integrals that must give no number. Each is held to the digits its row gives:
// 15, or 11 (enough for the 10 shown) where the integrand itself loses digits to rounding.
TEST_F(IntegralTest, OracleTable) {
    const auto rows = test::ReadTable("integrals.txt");
    ASSERT_GE(rows.size(), 60u);
    for (const auto& row : rows) {
        const std::string where = row[0] + " from " + row[1] + " to " + row[2];
        const Extended a = ParseNumber(row[1]), b = ParseNumber(row[2]);
        if (row[3] == "POLE") {
            for (int n : {1, 10, 1000}) {
                EXPECT_THROW(Integrate(row[0], n, a, b), EngineError) << where << " n=" << n;
            }
            continue;
        }
        const long double expected = std::strtold(row[3].c_str(), nullptr);
        // Half a unit of the last digit, and the rounding to 15 digits.
        const long double tolerance =
            (5 * std::pow(10.0L, -std::stoi(row[4])) + 1e-15L) * std::max(1.0L, std::fabs(expected));
        try {
            const Extended got = Integrate(row[0], 10, a, b);
            EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected), static_cast<double>(tolerance))
                << where;
        } catch (const EngineError& e) {
            ADD_FAILURE() << where << ": " << e.message();
        }
    }
}

TEST_F(IntegralTest, SmoothIntegrandsToTheLastShownDigit) {
    Decimals() = 15;
    EXPECT_EQ(IntegralReport("x^2", "0", "1", "10"), "0.333333333333333");
    EXPECT_EQ(IntegralReport("x^2", "0", "3", "10"), "9");
    EXPECT_EQ(IntegralReport("x", "0", "0.5", "10"), "0.125");
    Decimals() = 10;
    EXPECT_EQ(IntegralReport("Sin(x)/x", "0", "1", "10"), "0.9460830704");
    EXPECT_EQ(IntegralReport("1/Sqrt(x)", "0", "1", "10"), "2");
    EXPECT_EQ(IntegralReport("Ln(x)", "0", "1", "10"), "-1");
    EXPECT_EQ(IntegralReport("Sqrt(1-x^2)", "-1", "1", "10"), "1.5707963268");
    // A result of 0 is not "-0".
    EXPECT_EQ(IntegralReport("Sin(x)", "0", "6.283185307179586", "10"), "0");
}

// n is the first subdivision: every n gives the same value on a smooth integrand, and a peak narrower than
// the default pieces' nodes can see is found by cutting finer.
TEST_F(IntegralTest, NIsTheFirstSubdivision) {
    for (int n : {1, 2, 7, 10, 1000}) {
        EXPECT_NEAR(static_cast<double>(Integrate("1/(1+x^2)", n, -2, 2)), 2.2142974355881810060, 1e-15) << n;
    }
    const double narrow = static_cast<double>(Integrate("Exp(-10000*(x-3.3)^2)", 1000, -10, 10));
    EXPECT_NEAR(narrow, 0.017724538509055160273, 1e-15); // sqrt(pi)/100, mpmath
    // The cap keeps a huge n from taking all memory; the value is the same.
    EXPECT_NEAR(static_cast<double>(Integrate("x^2", 2000000000, 0, 1)), 1.0 / 3, 1e-15);
}

TEST_F(IntegralTest, Failures) {
    EXPECT_ENGINE_ERROR(Integrate("x^2", 0, 1, 2), kind::InOutError, msg::IntegralNoSteps);
    EXPECT_ENGINE_ERROR(Integrate("x^2", -5, 1, 2), kind::InOutError, msg::IntegralNoSteps);
    const std::string at = std::string(msg::IntegralDiscontinuousAt);
    // Poles are placed, whether the sides cancel (1/x, 1/x^3), add up (1/x^2) or lie between pieces.
    EXPECT_ENGINE_ERROR(Integrate("1/x", 10, -1, 1), kind::MathError, at + "0");
    EXPECT_ENGINE_ERROR(Integrate("1/x", 999, -1, 1), kind::MathError, at + "0");
    EXPECT_ENGINE_ERROR(Integrate("1/x^3", 1000, -1, 1), kind::MathError, at + "0");
    EXPECT_ENGINE_ERROR(Integrate("1/x^2", 10, -1, 1), kind::MathError, at + "0");
    EXPECT_ENGINE_ERROR(Integrate("1/x", 10, 0, 1), kind::MathError, at + "0");
    EXPECT_ENGINE_ERROR(Integrate("1/(x-1)", 10, 0, 2), kind::MathError, at + "1");
    EXPECT_ENGINE_ERROR(Integrate("Tan(x)", 10, 0, 3), kind::MathError, at + "1.5707963268");
    // Undefined on a stretch: the first point of the first subdivision, walking from a, where it fails.
    EXPECT_ENGINE_ERROR(Integrate("Sqrt(x)", 10, -1.5, 1), kind::MathError, at + "-1.5");
    EXPECT_ENGINE_ERROR(Integrate("Ln(x)", 10, 1, -1), kind::MathError, at + "0");
    // Arithmetic beyond the range traps; the tab's double field holds still less.
    EXPECT_ENGINE_ERROR(Integrate("1E+4932", 2, 0, 10), kind::Overflow, msg::FloatOverflow);
    EXPECT_ENGINE_ERROR(IntegralReport("1E+4000", "1", "2", "10"), kind::Overflow, msg::FloatOverflow);
}

TEST_F(IntegralTest, ResultText) {
    Decimals() = 4;
    EXPECT_EQ(IntegralReport("x^2", "1", "2", "10"), "2.3333");
    EXPECT_EQ(IntegralValueText(1e20), "100000000000000000000");
    EXPECT_EQ(IntegralValueText(-0.25), "-0.25");
    EXPECT_EQ(IntegralValueText(-0.00001), "0");
}

TEST_F(IntegralTest, IntegrateCommand) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char *out, *err;
    } cases[] = {
        {{"integrate", "x^2"}, cli::kOk, "2.3333333333\n", ""},
        {{"integrate", "x", "--from", "0", "--to", "4", "--n", "4"}, cli::kOk, "8\n", ""},
        {{"integrate", "x", "--from=-4", "--to=0", "--n=4"}, cli::kOk, "-8\n", ""},
        {{"integrate", "x^2", "--n", "0"},
         cli::kFailed,
         "",
         "drovane-calc: EInOutError : Số đoạn chia phải lớn hơn 0\n"},
        {{"integrate", "x^2", "--n"}, cli::kUsage, "", nullptr},
    };
    test::TempDir dir; // the terminal reads and saves mem.txt in the working folder
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        EXPECT_EQ(cli::Run(c.args, io), c.code) << c.args.back();
        EXPECT_EQ(out.str(), c.out);
        if (c.err) {
            EXPECT_EQ(err.str(), c.err);
        }
    }
}

TEST_F(IntegralTest, StoredVariablesAndSyntaxErrors) {
    Memory().Set("a", " 4.00000000000000E+0000");
    EXPECT_EQ(IntegralReport("a*x", "0", "1", "10"), "2");
    EXPECT_ENGINE_ERROR(IntegralReport("2**x", "0", "1", "10"), kind::InOutError, msg::SyntaxStarStar);
    EXPECT_ENGINE_ERROR(IntegralReport("x+*2", "0", "1", "10"), kind::InOutError,
                        std::string(msg::SyntaxNotUnderstood) + "+");
}

} // namespace
} // namespace drovane
