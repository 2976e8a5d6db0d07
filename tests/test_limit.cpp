// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "engine/calculus/calculus_reports.h"
#include "engine/calculus/limit.h"
#include "engine/core/messages.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

// Checks limits from the bare number up to the command line. Limit returns a value and an
// existence flag, LimitValueText turns such a pair into text, LimitReport goes from expression
// text to result text, and cli::Run prints that result. Expected answers come from two tables and
// from cases written out here. The decimals setting and stored variables reach the engine through
// session state and not through arguments, so ValueText and the stored-variable test set them
// before calling in.
class LimitTest : public test::EngineTest {};

// Serves both as a point to approach and as an expected value: x^2 at -inf must give +inf.
constexpr long double inf = std::numeric_limits<long double>::infinity();

// 500 classical limits with random parameters, their values from mpmath (tests/data/gen_limits.py): removable
// gaps with cancellation, limits at infinity that sampling far out loses to rounding, slow divergence (Ln),
// oscillation, the sides of a jump, and large values that are not infinite.
// And ordinary homework limits (tests/data/gen_homework.py, sympy.limit): poles from each side away from 0,
// 0/0 forms, limits at ±infinity, logarithmic and oscillating ones.
TEST_F(LimitTest, GeneratedClassicalLimits) {
    auto rows = test::ReadTable("limits.txt");
    ASSERT_FALSE(rows.empty());
    const auto homework = test::ReadTable("homework_limits.txt");
    // Once the tables are merged, a shortened homework table would go unnoticed, so its size is
    // checked first.
    ASSERT_GE(homework.size(), 60u);
    rows.insert(rows.end(), homework.begin(), homework.end());
    for (const auto& row : rows) {
        // A row holds the expression, the point, the side and the expected answer, in that order.
        // The point stays text because LimitReport takes it in that form.
        const std::string& at = row[1];
        const LimitTarget target = at == "+inf"   ? LimitTarget::PlusInfinity
                                   : at == "-inf" ? LimitTarget::MinusInfinity
                                                  : LimitTarget::Point;
        // Any side word other than left and right selects Both.
        const LimitSide side = row[2] == "left"    ? LimitSide::Left
                               : row[2] == "right" ? LimitSide::Right
                                                   : LimitSide::Both;
        const std::string report = LimitReport(row[0], target, side, at);
        const std::string& expected = row[3];
        if (expected == "INF" || expected == "-INF") {
            EXPECT_EQ(report, expected) << row[0] << " at " << at << " " << row[2];
        } else if (expected == "NONE") {
            EXPECT_EQ(report, msg::NoLimit) << row[0] << " at " << at << " " << row[2];
        } else {
            const double value = std::strtod(expected.c_str(), nullptr);
            char* end = nullptr;
            const double got = std::strtod(report.c_str(), &end);
            // strtod stops at the first character it can't use. The no-limit message leaves end at
            // the start, and a number followed by other text leaves it short of the terminator;
            // both must fail.
            EXPECT_TRUE(end != report.c_str() && *end == '\0') << row[0] << " at " << at << ": " << report;
            // The tolerance is absolute up to 1 and relative beyond: 1e-7 for an expected 0.01,
            // 5e-4 for 5000. A report of INF also parses as a number, but its infinite distance
            // from the expected value fails here.
            EXPECT_NEAR(got, value, 1e-7 * std::max(1.0, std::fabs(value))) << row[0] << " at " << at << " " << row[2];
        }
    }
}

TEST_F(LimitTest, ValuesAndExistence) {
    const struct {
        const char* expression;
        LimitSide side;
        long double at;
        bool exists;
        long double value; // NaN: not checked
    } cases[] = {
        {"1/x", LimitSide::Right, 0, true, inf},
        {"1/x", LimitSide::Left, 0, true, -inf},
        {"1/x", LimitSide::Both, 0, false, NAN},
        {"1/x^2", LimitSide::Both, 0, true, inf}, // both sides grow to the same infinity
        {"Sin(x)/x", LimitSide::Both, 0, true, 1},
        {"x^2", LimitSide::Left, 3, true, 9},
        {"x^2", LimitSide::Right, 3, true, 9},
        {"(x^2-4)/(x-2)+5x", LimitSide::Both, 2, true, 14},
        {"Abs(x)/x", LimitSide::Both, 0, false, NAN},
        {"Abs(x)/x", LimitSide::Right, 0, true, 1},
        {"1/x", LimitSide::Both, inf, true, 0},
        {"Ln(x)", LimitSide::Both, inf, true, inf},
        {"x^2", LimitSide::Both, -inf, true, inf},
        {"0-x^3", LimitSide::Both, inf, true, -inf},
        // Nowhere defined on that side: no limit rather than an endless search.
        {"Ln(x)", LimitSide::Both, -inf, false, NAN},
        {"Sqrt(0-x)", LimitSide::Both, inf, false, NAN},
        // Never evaluated at or left of -1: no value was produced.
        {"Sqrt(x+1)", LimitSide::Left, -1.5, false, NAN},
        {"Sqrt(x+1)", LimitSide::Both, -1.5, false, NAN},
        {"Sqrt(x)", LimitSide::Left, 0, true, 0},
        {"Sqrt(x)", LimitSide::Right, 0, true, 0},
        // Poles away from 0: the samples keep their growth only down to 1E-9·|x0|.
        {"1/(x-2)", LimitSide::Right, 2, true, inf},
        {"1/(x-2)", LimitSide::Left, 2, true, -inf},
        {"1/(x-2)", LimitSide::Both, 2, false, NAN},
        {"1/(x-1)^2", LimitSide::Both, 1, true, inf},
        {"1/(x+3)", LimitSide::Left, -3, true, -inf},
        {"Tan(x)", LimitSide::Left, 1.5707963267948966L, true, inf},
        {"Tan(x)", LimitSide::Right, 1.5707963267948966L, true, -inf},
        // Limits at infinity whose samples oscillate or settle slowly; logarithmic ones.
        {"Sin(x)/x", LimitSide::Both, inf, true, 0},
        {"Ln(x)/x", LimitSide::Both, inf, true, 0},
        {"Ln(Ln(x))", LimitSide::Both, inf, true, inf},
        {"1/Ln(x)", LimitSide::Right, 0, true, 0},
        {"x*Sin(1/x)", LimitSide::Both, 0, true, 0},
        {"Sin(1/x)", LimitSide::Both, 0, false, NAN},
        {"Sin(x)", LimitSide::Both, inf, false, NAN},
        {"x*Sin(x)", LimitSide::Both, inf, false, NAN},
        {"(1+1/x)^x", LimitSide::Both, inf, true, 2.718281828459045L},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if Limit really
        // writes the flag.
        bool exists = !c.exists;
        const long double v = Limit(c.expression, c.side, c.at, exists);
        EXPECT_EQ(exists, c.exists) << c.expression << " at " << static_cast<double>(c.at);
        // A missing limit must show in the returned value as well as in the flag.
        if (!c.exists) {
            EXPECT_TRUE(std::isnan(v)) << c.expression;
        }
        if (!std::isnan(c.value)) {
            // Infinities need exact equality: the tolerance below grows with the expected value,
            // would itself be infinite, and would accept any finite result.
            if (std::isinf(c.value)) {
                EXPECT_EQ(v, c.value) << c.expression;
            } else {
                // The relative part covers ordinary values, about 1.4e-8 for 14. The 1e-12 keeps
                // the tolerance above zero when the expected limit is 0, as for Sin(x)/x at
                // infinity.
                EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.value), 1e-9 * std::fabs(c.value) + 1e-12)
                    << c.expression;
            }
        }
    }
}

// Limits are shown as every result is, with the decimals setting.
TEST_F(LimitTest, ValueText) {
    // With ten decimals 1e-30 rounds to 0 and 14.00000001 drops its tail of zeros after rounding
    // to 14.00000001 only if nothing is lost, so the setting is fixed before the texts are
    // compared.
    Decimals() = 10;
    const struct {
        long double value;
        bool exists;
        const char* text;
    } cases[] = {
        {INFINITY, true, "INF"}, {-INFINITY, true, "-INF"},         {NAN, false, "không tồn tại giới hạn;"},
        {1e-30L, true, "0"},     {14.00000001L, true, "14"},        {69.07755278982137L, true, "69.0775527898"},
        {-0.25L, true, "-0.25"}, {123456.789L, true, "123456.789"}, {1e20L, true, " 1.00000000000000E+0020"},
    };
    for (const auto& c : cases) EXPECT_EQ(LimitValueText(c.value, c.exists), c.text) << static_cast<double>(c.value);
    // The same call must follow a changed setting at once: at four decimals 2.71828 rounds up to
    // 2.7183.
    Decimals() = 4;
    EXPECT_EQ(LimitValueText(2.718281828459045L, true), "2.7183");
}

TEST_F(LimitTest, ReportOfTheToolsWindow) {
    EXPECT_EQ(LimitReport("(x^2-4)/(x-2)+5x", LimitTarget::Point, LimitSide::Both, "2"), "14");
    EXPECT_EQ(LimitReport("1/x", LimitTarget::Point, LimitSide::Right, "0"), "INF");
    EXPECT_EQ(LimitReport("1/x", LimitTarget::Point, LimitSide::Both, "0"), "không tồn tại giới hạn;");
    // With an infinite target the point text plays no part, so even unreadable text must not
    // disturb the result.
    EXPECT_EQ(LimitReport("1/x", LimitTarget::PlusInfinity, LimitSide::Both, "junk"), "0");
}

// The first case passes no options. The expression equals 6x+2 away from 2, so 14 shows that the
// point defaults to 2; 1/x at 0 without a side shows that the default is two-sided.
TEST_F(LimitTest, LimitCommand) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* out;
    } cases[] = {
        {{"limit", "(x^2-4)/(x-2)+5x"}, cli::kOk, "14\n"},
        {{"limit", "1/x", "--at", "0", "--side", "right"}, cli::kOk, "INF\n"},
        {{"limit", "1/x", "--at", "0", "--side", "left"}, cli::kOk, "-INF\n"},
        {{"limit", "1/x", "--at", "0"}, cli::kOk, "không tồn tại giới hạn;\n"},
        {{"limit", "1/x", "--at", "+inf"}, cli::kOk, "0\n"},
        {{"limit", "x^3", "--at", "-inf"}, cli::kOk, "-INF\n"},
        {{"limit", "1/x", "--side", "up"}, cli::kUsage, ""},
    };
    test::TempDir dir; // the terminal reads and saves mem.txt in the working folder
    for (const auto& c : cases) {
        // New streams for each case keep one command's output from being compared with the next
        // one's.
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err};
        // The error text goes into the failure message only. Standard output is checked separately
        // and must stay empty for the usage error.
        EXPECT_EQ(cli::Run(c.args, io), c.code) << c.args[1] << err.str();
        EXPECT_EQ(out.str(), c.out) << c.args[1];
    }
}

TEST_F(LimitTest, StoredVariablesAndSyntaxErrors) {
    // The stored 4 makes a*x equal 4 at x = 1, so the result depends on the variable being looked
    // up.
    Memory().Set("a", " 4.00000000000000E+0000");
    EXPECT_EQ(LimitReport("a*x", LimitTarget::Point, LimitSide::Both, "1"), "4");
    // Bad syntax must surface as an engine error, not as a returned text such as the no-limit
    // message.
    EXPECT_ENGINE_ERROR(LimitReport("2**x", LimitTarget::Point, LimitSide::Both, "1"), kind::InOutError,
                        msg::SyntaxStarStar);
}

} // namespace
} // namespace drovane
