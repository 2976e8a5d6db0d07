// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/numtools/base_convert.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

struct Conversion {
    std::string text;
    int from, to;
    std::string expected;
};
// The quotes keep an empty input visible in a failure report.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << '"' << c.text << "\" " << c.from << "->" << c.to;
}

class BaseConversion : public EngineTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(BaseConversion, GivesTheWindowsText) {
    const Conversion& c = GetParam();
    EXPECT_EQ(BaseConversionText(c.text, c.from, c.to), c.expected) << c.text << " from " << c.from << " to " << c.to;
}

// Long fractions are rounded at their last digit, not cut: 0.7 in base 2 has 00 as digits 29 and
// 30 with 11 following, so they become 01. The rounding can carry into the whole part, as the long
// run of F after the point shows by giving 1.
INSTANTIATE_TEST_SUITE_P(Cases, BaseConversion,
                         ::testing::Values(Conversion{"12.34", 10, 2, "1100.0101011100001010001111010111"},
                                           Conversion{"1100.01", 2, 10, "12.25"}, Conversion{"FF", 16, 10, "255"},
                                           Conversion{"255", 10, 16, "FF"}, Conversion{"10.1", 2, 16, "2.8"},
                                           Conversion{"H", 18, 10, "17"}, Conversion{"0.F", 16, 2, "0.1111"},
                                           // Trailing zeros go after any digit, E included.
                                           Conversion{"14", 10, 16, "E"}, Conversion{"1E.8", 16, 10, "30.5"},
                                           // No more digits than 15 significant decimal ones carry, rounded at
                                           // the last (expected: exact rationals in Python's fractions).
                                           Conversion{"0.1", 3, 10, "0.333333333333333"},
                                           Conversion{"12.34", 10, 16, "C.570A3D70A3D7"},
                                           Conversion{"3.14159265358979", 10, 16, "3.243F6A8885A2"},
                                           Conversion{"0.1", 10, 3, "0.002200220022002200220022002201"},
                                           Conversion{"0.7", 10, 2, "0.101100110011001100110011001101"},
                                           Conversion{"0.FFFFFFFFFFFFFFFFF", 16, 10, "1"},
                                           // Integer parts beyond 32 bits, and beyond 64 bits (2^70).
                                           Conversion{"4294967296", 10, 16, "100000000"},
                                           Conversion{"1180591620717411303424", 10, 16, "400000000000000000"},
                                           Conversion{"1180591620717411303424", 10, 2, "1" + std::string(70, '0')},
                                           // A whole part of 0 is written.
                                           Conversion{"0.5", 10, 2, "0.1"}, Conversion{"0", 10, 2, "0"},
                                           Conversion{"", 10, 2, "0"},
                                           // Equal bases copy the input, valid or not.
                                           Conversion{"xyz", 7, 7, "xyz"}, Conversion{"-5", 10, 10, "-5"}));

TEST_F(BaseConversion, WholeNumbersSurviveTheRoundTripInEveryBase) {
    // 4294967295 and 4294967296 lie on either side of 2^32, where a whole part kept in 32 bits
    // would wrap to 0.
    const std::vector<long long> values = {1, 7, 255, 1000, 65535, 123456789, 4294967295LL, 4294967296LL, 9876543210LL};
    for (int base = 2; base <= 16; ++base) {
        for (long long v : values) {
            const std::string decimal = std::to_string(v);
            const std::string there = ConvertBase(decimal, 10, base);
            EXPECT_EQ(ConvertBase(there, base, 10), decimal) << v << " via base " << base << " = " << there;
        }
    }
}

// The conversion goes through the full value: the decimals shown do not cut the fraction.
TEST_F(BaseConversion, FractionKeepsItsValueWhateverTheDecimals) {
    // 0.0101 in base 2 is 1/4 + 1/16 = 0.3125, shown as 0.31 with two decimals. In base 16 the
    // full value gives 0.3125*16 = 5, hence 0.5; going through the shown text would give 0.31*16 =
    // 4.96 and a first digit of 4.
    Decimals() = 2;
    EXPECT_EQ(FromBase("0.0101", 2), "0.31"); // the display text
    EXPECT_EQ(ConvertBase("0.0101", 2, 10), "0.3125");
    EXPECT_EQ(ConvertBase("0.0101", 2, 16), "0.5");
    // A sign belongs to the number, not to its digits.
    EXPECT_EQ(ConvertBase("-10", 10, 2), "-1010");
    EXPECT_EQ(ConvertBase("-FF", 16, 10), "-255");
    EXPECT_EQ(ConvertBase("-0.1", 2, 10), "-0.5");
    // Zero loses its minus sign, so the sign cannot simply be copied in front of the converted
    // digits.
    EXPECT_EQ(ConvertBase("-0", 10, 2), "0");
    EXPECT_EQ(BaseConversionText("-10", 10, 2), "-1010");
}

TEST_F(BaseConversion, RejectsWhatIsNoDigitOfTheBase) {
    // A minus is accepted only in front, a plus or a blank not even there, and a second point is
    // an error. 1e5 is not read as an exponent form, because e is no digit of base 10. In fg the f
    // is valid in base 16, so it is the g that fails.
    const std::vector<std::pair<std::string, int>> bad = {{"fg", 16}, {"2", 2},   {"1.2", 2}, {"5-", 10}, {"1.2.3", 10},
                                                          {" 1", 10}, {"+1", 10}, {"G", 16},  {"1e5", 10}};
    for (const auto& [text, base] : bad) {
        SCOPED_TRACE(text);
        EXPECT_ENGINE_ERROR(FromBase(text, base), kind::Exception,
                            std::string(msg::BaseBadDigit) + std::to_string(base));
        // The target must differ from the source, because equal bases copy the input without
        // checking its digits and no error would come. So base 2 goes to 3 and the other bases go
        // to 2.
        EXPECT_ENGINE_ERROR(BaseConversionText(text, base, base == 2 ? 3 : 2), kind::Exception,
                            std::string(msg::BaseBadDigit) + std::to_string(base));
    }
}

} // namespace
} // namespace drovane

namespace drovane {
namespace {

// One call of the command. Code 0 comes with the result and a line end in out, 1 with a bad digit,
// and 2 with arguments the command does not take, such as a missing target or base 17; out is
// empty for 1 and 2.
struct CommandCase {
    std::vector<std::string> args;
    int code;
    std::string out;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class BaseCommand : public EngineTest, public ::testing::WithParamInterface<CommandCase> {
protected:
    test::TempDir dir;
};

TEST_P(BaseCommand, PrintsWhatTheWindowWrites) {
    // A row holds just the words after the command's name, so it can also leave some out to test
    // an incomplete call.
    std::vector<std::string> args = {"--no-save", "base"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const test::CliResult r = test::RunCli(args);
    EXPECT_EQ(r.code, GetParam().code) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
}

// The FF and ff rows show that digits are read in either case. abc goes from 5 to 5 unchanged
// although none of its letters is a digit of base 5. The command refuses 17 as a target, while
// BaseConversionText above reads a number in base 18.
INSTANTIATE_TEST_SUITE_P(Cases, BaseCommand,
                         ::testing::Values(CommandCase{{"12.34", "10", "2"}, 0, "1100.0101011100001010001111010111\n"},
                                           CommandCase{{"FF", "16", "10"}, 0, "255\n"},
                                           CommandCase{{"abc", "5", "5"}, 0, "abc\n"},
                                           CommandCase{{"ff", "16", "10"}, 0, "255\n"},
                                           CommandCase{{"fG", "16", "10"}, 1, ""},
                                           CommandCase{{"1", "10", "17"}, 2, ""}, CommandCase{{"1", "10"}, 2, ""}));

TEST_F(BaseCommand, ReportsABadDigitWithItsKind) {
    // The error is one line: the program's name, the kind, the message and then the source base,
    // here 16.
    EXPECT_EQ(test::RunCli({"--no-save", "base", "fg", "16", "10"}).err,
              "drovane-calc: Exception : " + std::string(msg::BaseBadDigit) + "16\n");
}

} // namespace
} // namespace drovane
