// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/commands/window_commands.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"
#include "engine/numtools/factorial.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

// n! by schoolbook multiplication in limbs of nine decimal digits, independent of the big-number library.
std::string SchoolbookFactorial(int n) {
    constexpr uint64_t kLimb = 1000000000;
    std::vector<uint64_t> limbs = {1}; // least significant first
    // Both 0! and 1! skip this loop and stay the single limb 1. Each pass keeps carry below i,
    // since t is at most (kLimb - 1) * i + (i - 1), so the product fits in 64 bits for any int i.
    for (int i = 2; i <= n; ++i) {
        uint64_t carry = 0;
        for (uint64_t& limb : limbs) {
            const uint64_t t = limb * static_cast<uint64_t>(i) + carry;
            limb = t % kLimb;
            carry = t / kLimb;
        }
        // The limbs grow only here, after the range loop is done, because push_back inside it
        // would invalidate its iterators.
        for (; carry > 0; carry /= kLimb) limbs.push_back(carry % kLimb);
    }
    // The top limb is never zero, so it is written without padding and the text has no leading
    // zeros.
    std::string digits = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        // Lower limbs lose their leading zeros in to_string and need them back: 22! is held as
        // 607680000, 727777, 1124, and the middle one must read 000727777 to give
        // 1124000727777607680000.
        digits += std::string(9 - part.size(), '0') + part;
    }
    return digits;
}

TEST_F(EngineTest, FactorialOfSmallAndNonPositiveNumbers) {
    // Numbers below zero give 1 just as 0 does. 20! is the largest factorial that fits in 64 bits.
    const std::vector<std::pair<int32_t, std::string>> cases = {{-5, "1"}, {0, "1"},   {1, "1"},
                                                                {2, "2"},  {5, "120"}, {20, "2432902008176640000"}};
    for (const auto& [n, digits] : cases) EXPECT_EQ(ExactFactorial(n), digits) << n;
    EXPECT_EQ(FactorialLine(5), "5!=120");
    EXPECT_EQ(FactorialLine(0), "0!=1");
}

TEST_F(EngineTest, FactorialOfAThousand) {
    const std::string digits = ExactFactorial(1000);
    EXPECT_EQ(digits.size(), 2568u);
    EXPECT_TRUE(digits.starts_with("4023872600770937735"));
    // 1000! ends in 200 + 40 + 8 + 1 = 249 zeros, one for each factor 5, so the last other digit
    // sits at index size - 1 - 249.
    EXPECT_EQ(digits.find_last_not_of('0'), digits.size() - 250);
}

TEST_F(EngineTest, FactorialDigitsAgreeWithSchoolbookMultiplication) {
    // 26000 lies beyond the 25205 that a fixed buffer of 100000 digits would hold.
    for (int n : {3, 31, 32, 33, 64, 97, 1000, 4999, 26000}) EXPECT_EQ(ExactFactorial(n), SchoolbookFactorial(n)) << n;
}

TEST_F(EngineTest, LargeFactorialHasTheDigitsStirlingPredicts) {
    const int32_t n = 200000;
    const std::string digits = ExactFactorial(n);
    // lgamma(n + 1) is ln n!; divided by ln 10 it gives the decimal logarithm, whose whole part is
    // one less than the digit count.
    const long double log10Factorial = std::lgamma(static_cast<long double>(n) + 1) / std::log(10.0L);
    EXPECT_EQ(digits.size(), static_cast<std::size_t>(std::floor(log10Factorial)) + 1);
    // The fraction of the logarithm fixes the leading digits; adding 7 puts eight of them before
    // the point, and the cast cuts off the rest.
    const long double leading = std::pow(10.0L, log10Factorial - std::floor(log10Factorial) + 7);
    EXPECT_EQ(digits.substr(0, 8), std::to_string(static_cast<long long>(leading)));
    std::size_t zeros = 0;
    // Factors 2 outnumber factors 5, so the fives alone decide the zeros: 40000 + 8000 + 1600 +
    // 320 + 64 + 12 + 2 = 49998.
    for (int32_t p = 5; p <= n; p *= 5) zeros += static_cast<std::size_t>(n / p);
    EXPECT_EQ(digits.size() - 1 - digits.find_last_not_of('0'), zeros);
}

// n times a decimal text, digit by digit: an oracle for the factorials GMP builds in pieces.
std::string TimesSmall(const std::string& digits, uint32_t n) {
    std::string out(digits.size(), '0');
    uint64_t carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const uint64_t t = static_cast<uint64_t>(digits[i] - '0') * n + carry;
        out[i] = static_cast<char>('0' + t % 10);
        carry = t / 10;
    }
    // What is left of the carry goes in front: "24" times 5 leaves "20" and carry 1, which makes
    // "120".
    return carry ? std::to_string(carry) + out : out;
}

TEST_F(EngineTest, FactorialsBuiltInPiecesFollowFromTheirPredecessors) {
    // Even and odd n above the size GMP computes at once, and one whose half is odd.
    for (uint32_t n : {50001u, 100000u, 100001u, 150006u})
        EXPECT_EQ(ExactFactorial(static_cast<int32_t>(n)), TimesSmall(ExactFactorial(static_cast<int32_t>(n - 1)), n))
            << n;
}

TEST_F(EngineTest, FactorialAboveAMillionIsRefusedAtOnce) {
    for (int32_t n : {1000001, 20000000, 2147483647})
        EXPECT_ENGINE_ERROR(ExactFactorial(n), kind::MathError, msg::FactorialTooLarge);
    // The command line hands the same refusal back as a failed result instead of throwing it.
    const CommandResult r = FactorialCommandLine("2147483647");
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.errorMessage, msg::FactorialTooLarge);
}

TEST_F(EngineTest, FactorialStopsOnRequest) {
    // The request is already pending when the calculation starts, so ExactFactorial must notice it
    // and not clear it on entry.
    RequestStop();
    EXPECT_ENGINE_ERROR(ExactFactorial(100000), kind::Abort, msg::Stopped);
}

} // namespace
} // namespace drovane

namespace drovane {
namespace {

class FactorialCommand : public EngineTest {
protected:
    test::TempDir dir;
};

TEST_F(FactorialCommand, PrintsTheHistoryLine) {
    // Text that is not a whole number, or does not fit in 32 bits, ends with code 2 and prints
    // nothing on standard output; "5.5" is not rounded. A leading plus is dropped from the line, a
    // minus is kept.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"5", 0, "5!=120\n"}, {"0", 0, "0!=1\n"}, {"+3", 0, "3!=6\n"}, {"-4", 0, "-4!=1\n"},
        {"abc", 2, ""},       {"5.5", 2, ""},     {"", 2, ""},         {"99999999999", 2, ""}};
    for (const auto& [n, code, out] : cases) {
        const test::CliResult r = test::RunCli({"--no-save", "factorial", n});
        EXPECT_EQ(r.code, code) << n;
        EXPECT_EQ(r.out, out) << n;
    }
    EXPECT_EQ(test::RunCli({"--no-save", "factorial", "1000"}).out, FactorialLine(1000) + "\n");
}

TEST_F(FactorialCommand, RefusesAboveAMillion) {
    const test::CliResult r = test::RunCli({"--no-save", "factorial", "20000000"});
    // 20000000 is a readable number, so this is a failed calculation with code 1, not the code 2
    // of a bad argument.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "drovane-calc: EMathError : " + std::string(msg::FactorialTooLarge) + "\n");
}

} // namespace
} // namespace drovane
