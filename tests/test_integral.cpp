// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <functional>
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

// The composite trapezoidal rule written out on its own: h·(f(a)/2 + f(x1) + … + f(x(n−1)) + f(b)/2).
long double Trapezoid(const std::function<long double(long double)>& f, long double a, long double b, int n) {
    const long double h = (b - a) / n;
    long double sum = (f(a) + f(b)) / 2;
    for (int i = 1; i < n; ++i) sum += f(a + h * i);
    return h * sum;
}

TEST_F(IntegralTest, AgreesWithTheTrapezoidSum) {
    const struct {
        const char* expression;
        std::function<long double(long double)> f;
        long double a, b;
        int n;
    } cases[] = {
        {"x^2", [](long double x) { return x * x; }, 1, 2, 1000},
        {"x^2", [](long double x) { return x * x; }, 2, 1, 1000},
        {"x^3-3x", [](long double x) { return x * x * x - 3 * x; }, -2, 3, 777},
        {"Sin(x)", [](long double x) { return std::sin(x); }, 0, 3, 500},
        {"Exp(x)", [](long double x) { return std::exp(x); }, -1, 2, 1},
        {"1/(1+x^2)", [](long double x) { return 1 / (1 + x * x); }, -2, 2, 999},
        {"Sqrt(x)", [](long double x) { return std::sqrt(x); }, 0, 4, 4000},
        {"5", [](long double) { return 5.0L; }, -1, 1, 3},
    };
    for (const auto& c : cases) {
        const long double expected = Trapezoid(c.f, c.a, c.b, c.n);
        EXPECT_NEAR(static_cast<double>(Integrate(c.expression, c.n, c.a, c.b)), static_cast<double>(expected),
                    1e-12 * std::max(1.0L, std::fabs(expected)))
            << c.expression << " from " << static_cast<double>(c.a) << " to " << static_cast<double>(c.b);
    }
    EXPECT_NEAR(static_cast<double>(Integrate("x^2", 1000, 1, 2)), 2.3333335, 1e-12);
}

// The samples are computed a block at a time, each step of the program over the whole block; every
// sample must still be the one evaluation on value slots gives, so the sums agree to the last bit. The
// expressions take every kind of step: operators, a lone minus, a postfix, functions, a comparison.
TEST_F(IntegralTest, BlockedSamplesEqualTheSlotEvaluationBitForBit) {
    const long double a = -1.3L, b = 2.1L;
    const int n = 1000; // several blocks and a part of one
    for (const char* expression :
         {"x^3-3*x", "-x+2", "(x-1)/(x+2)", "Sin(x)*x%", "2^x", "(x>0.5)+x", "Sqrt(Abs(x))", "7"}) {
        const CompiledExpression f = CompileExpression(expression, false, "x");
        auto sample = [&](long double x) { return ParseNumber(EvalCompiledText(f, "x", x)); };
        long double current = sample(a), previous = 0, sum = 0;
        for (int i = 1; i <= n; ++i) {
            previous = current;
            current = sample(a + (b - a) * i / n);
            sum += (previous + current) / 2;
        }
        EXPECT_EQ(Integrate(expression, n, a, b), (b - a) * sum / n) << expression;
    }
}

TEST_F(IntegralTest, Failures) {
    EXPECT_ENGINE_ERROR(Integrate("x^2", 0, 1, 2), kind::InOutError, msg::IntegralNoSteps);
    EXPECT_ENGINE_ERROR(Integrate("x^2", -5, 1, 2), kind::InOutError, msg::IntegralNoSteps);
    // The sample of step 500 is exactly 0.
    EXPECT_ENGINE_ERROR(Integrate("1/x", 1000, -1, 1), kind::MathError,
                        "hàm tính tích phân bị nghi ngờ không liên tục tại x = 0");
    // No sample hits 0, but the samples around it jump from about −999 to 999.
    EXPECT_ENGINE_ERROR(Integrate("1/x", 999, -1, 1), kind::MathError, msg::IntegralDiscontinuous);
    // The jump before 0 comes first, although the sample at 0 is in the same block.
    EXPECT_ENGINE_ERROR(Integrate("1/x^3", 1000, -1, 1), kind::MathError, msg::IntegralDiscontinuous);
    EXPECT_ENGINE_ERROR(Integrate("Sqrt(x)", 10, -1.5, 1), kind::MathError,
                        "hàm tính tích phân bị nghi ngờ không liên tục tại x = -1.5");
    EXPECT_ENGINE_ERROR(Integrate("Ln(x)", 10, 1, -1), kind::MathError,
                        "hàm tính tích phân bị nghi ngờ không liên tục tại x = 0");
    // Arithmetic beyond the range traps; the tab's double field holds still less.
    EXPECT_ENGINE_ERROR(Integrate("1E+4932", 2, 0, 10), kind::Overflow, msg::FloatOverflow);
    EXPECT_ENGINE_ERROR(IntegralReport("1E+4000", "1", "2", "10"), kind::Overflow, msg::FloatOverflow);
}

TEST_F(IntegralTest, OneStepMakesNoJumpTest) {
    EXPECT_NEAR(static_cast<double>(Integrate("1/x", 1, 0.0001, 1)), (1 - 0.0001) * (10000 + 1) / 2.0, 1e-9);
}

TEST_F(IntegralTest, ResultText) {
    Decimals() = 4;
    EXPECT_EQ(IntegralReport("x^2", "1", "2", "1000"), "2.3333");
    Decimals() = 10;
    EXPECT_EQ(IntegralReport("x^2", "1", "2", "1000"), "2.3333335");
    EXPECT_EQ(IntegralReport("x", "0", "2", "10"), "2");
    EXPECT_EQ(IntegralValueText(1e20), "100000000000000000000");
    EXPECT_EQ(IntegralValueText(-0.25), "-0.25");
}

TEST_F(IntegralTest, IntegrateCommand) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char *out, *err;
    } cases[] = {
        {{"integrate", "x^2"}, cli::kOk, "2.3333335\n", ""},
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
    EXPECT_EQ(IntegralReport("a*x", "0", "1", "1000"), "2");
    EXPECT_ENGINE_ERROR(IntegralReport("2**x", "0", "1", "1000"), kind::InOutError, msg::SyntaxStarStar);
    EXPECT_ENGINE_ERROR(IntegralReport("x+*2", "0", "1", "1000"), kind::InOutError,
                        std::string(msg::SyntaxNotUnderstood) + "+");
}

} // namespace
} // namespace drovane
