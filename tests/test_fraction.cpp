// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "engine/core/number_text.h"
#include "engine/numtools/fraction.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

// One input and the exact text ToFraction must give for it. Both parts of a negative mixed number
// carry the sign, so -2.5 reads -2-1/2.
struct FractionCase {
    Extended x;
    std::string expected;
};
void PrintTo(const FractionCase& c, std::ostream* os) {
    *os << static_cast<double>(c.x);
}

// Serves TEST_P and TEST_F alike; a TEST_F body has no parameter, so it must not call GetParam().
class Fraction : public EngineTest, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(Fraction, WritesTheSmallestDenominator) {
    // Pi is expected as 3.1416, so the four decimals must be set before the call.
    Decimals() = 4;
    EXPECT_EQ(ToFraction(GetParam().x), GetParam().expected) << static_cast<double>(GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fraction,
    ::testing::Values(FractionCase{2.75L, "2+3/4"}, FractionCase{0.1L, "1/10"}, FractionCase{3.0L, "3"},
                      FractionCase{-0.5L, "-1/2"}, FractionCase{-2.5L, "-2-1/2"}, FractionCase{0.333333333L, "1/3"},
                      FractionCase{1.0L / 7.0L, "1/7"}, FractionCase{999999.0L / 1000000.0L, "999999/1000000"},
                      FractionCase{std::numbers::pi_v<long double>, "3.1416"},
                      FractionCase{1e30L, " 1.00000000000000E+0030"},
                      // what rounds to a whole number is that number, written plainly
                      FractionCase{2.000000001L, "2"}, FractionCase{0.999999999L, "1"},
                      FractionCase{-0.999999999L, "-1"}, FractionCase{-3.000000001L, "-3"}, FractionCase{1e-9L, "0"},
                      FractionCase{123456789.125L, "123456789+1/8"}, FractionCase{123456789.0L, "123456789"},
                      FractionCase{-98765.5L, "-98765-1/2"}));

// The plain search in extended precision, written out to check the faster one against it.
std::string PlainSearch(Extended x) {
    // The cast truncates toward zero, so f keeps the sign of x. x must fit in int64_t, or the
    // result is undefined.
    const auto whole = static_cast<int64_t>(x);
    const Extended f = x - whole;
    if (f == 0) return std::to_string(whole);
    // Counting q upwards makes the first match the smallest denominator: 2.75 leaves f = 0.75,
    // which misses by 0.25, 0.5 and 0.25 at q = 1, 2 and 3, then gives p = 3 at q = 4.
    for (int32_t q = 1; q <= 1000000; ++q) {
        const Extended p = std::nearbyint(q * f);
        // The tolerance applies to q * f, so the error allowed in x itself shrinks to 1e-8 / q.
        if (std::fabs(p - q * f) < 1e-8L) {
            // A remainder that rounds to 0 or a full unit joins the whole part: 0.999999999 gives
            // p = 1 at q = 1, hence 1 and not 1/1.
            if (p == 0 || std::fabs(p) == q) return std::to_string(whole + static_cast<int64_t>(p) / q);
            const auto numerator = static_cast<int64_t>(p);
            if (whole == 0) return std::to_string(numerator) + "/" + std::to_string(q);
            return std::to_string(whole) + (numerator < 0 ? "-" : "+") +
                   std::to_string(numerator < 0 ? -numerator : numerator) + "/" + std::to_string(q);
        }
    }
    return FormatNumber(true, x);
}

TEST_F(Fraction, AgreesWithThePlainSearch) {
    std::mt19937_64 random(20261221);
    std::vector<Extended> values;
    // Measured at q, the pushed values miss by 0.95e-8 for i = 0 up to 1.04e-8 for i = 9, which
    // covers both sides of the 1e-8 limit.
    for (int i = 0; i < 10; ++i) {
        const auto q = static_cast<int>(random() % 20000) + 1;
        const auto p = static_cast<int64_t>(random() % 5000000) - 2500000;
        values.push_back(static_cast<Extended>(p) / q);
        // Near-misses: a rational pushed off by an amount close to the tolerance.
        values.push_back(static_cast<Extended>(p) / q + (i % 2 ? 1 : -1) * 1e-8L / q * (0.95L + 0.01L * i));
    }
    // These need not be near a fraction; without a match the plain search goes through all million
    // denominators.
    for (int i = 0; i < 2; ++i) values.push_back(std::ldexp(static_cast<Extended>(random()), -64) * 100);
    for (Extended x : values) EXPECT_EQ(ToFraction(x), PlainSearch(x)) << static_cast<double>(x);
}

} // namespace
} // namespace drovane

namespace drovane {
namespace {

class FractionCommand : public EngineTest {
protected:
    // Lives as long as the fixture, so all runs within one test share the folder.
    test::TempDir dir;
};

TEST_F(FractionCommand, PrintsTheFractionOfTheValue) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"fraction", "2.75"}, "2+3/4\n"},
        {{"fraction", "22/7"}, "3+1/7\n"},
        {{"-d", "4", "fraction", "-5/2"}, "-2-1/2\n"},
        // Without substitution a variable is a name and reads as 0.
        {{"fraction", "a+1/4"}, "1/4\n"}};
    for (auto [args, out] : cases) {
        args.insert(args.begin(), "--no-save");
        const test::CliResult r = test::RunCli(args);
        EXPECT_EQ(r.code, 0) << args.back() << ": " << r.err;
        EXPECT_EQ(r.out, out) << args.back();
    }
    // A failed evaluation must leave standard output empty and report only through the exit code
    // and the error stream.
    const test::CliResult failed = test::RunCli({"--no-save", "fraction", "1/0"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_FALSE(failed.err.empty());
}

} // namespace
} // namespace drovane
