// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

// Joins the items with "|" so that a failed comparison shows empty ones too: "a", "" reads "a|".
// Items are numbered from 1, and an empty stack gives the empty text.
std::string Items(const TextStack& s) {
    std::string out;
    for (int i = 1; i <= s.count(); ++i) out += (i > 1 ? "|" : "") + s[i];
    return out;
}

// A text and the exact value it must read as. Values carry the L suffix where it matters, since
// 0.1 as a double is a different number from 0.1L.
struct ParseCase {
    const char* text;
    Extended value;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// EngineTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would add a second testing::Test base.
class ParseNumberTest : public EngineTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseNumberTest, ReadsThePrefixBeforeTheFirstBadCharacter) {
    const ParseCase& c = GetParam();
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(ParseNumber(c.text), c.value);
}

// Leading blanks are skipped, then reading stops at the first character that does not fit: "12abc"
// gives 12, "1.2.3" gives 1.2 and "1.5,2" gives 1.5. With no digits before that point the value is
// 0, as for "abc", "E5" and "--1".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumberTest,
    ::testing::Values(ParseCase{" 1.5E+0003", 1500}, ParseCase{"1.5 ", 1.5L}, ParseCase{"-", 0}, ParseCase{".", 0},
                      ParseCase{"", 0}, ParseCase{" ", 0}, ParseCase{"12abc", 12}, ParseCase{"1.5,2", 1.5L},
                      ParseCase{"abc", 0}, ParseCase{"E5", 0}, ParseCase{"1.2.3", 1.2L}, ParseCase{"1e5x", 1e5L},
                      ParseCase{"-2.5e-3", -2.5e-3L}, ParseCase{"+7", 7}, ParseCase{" 7.00000000000000E+0000", 7},
                      ParseCase{"-5.00000000000000E-0001", -0.5L}, ParseCase{"0.1", 0.1L},
                      ParseCase{"123456789012345678901234", 1.23456789012345678901234e23L},
                      ParseCase{"0.000000000000000000000000000001", 1e-30L}, ParseCase{"1E+4931", 1e4931L},
                      ParseCase{"1E-4940", 1e-4940L}, ParseCase{"--1", 0}, ParseCase{"1 2", 1}));

TEST_F(EngineTest, ParseNumberKeepsTheSignOfZeroAndFailsOnlyBeyondTheRange) {
    // signbit is needed because -0 and 0 compare equal.
    EXPECT_TRUE(std::signbit(ParseNumber("-0")));
    // The largest finite value is about 1.19E+4932, so both texts lie beyond it, while the table
    // above still reads 1E+4931.
    EXPECT_ENGINE_ERROR(ParseNumber("1e5000"), "EOverflow", "Floating point overflow");
    EXPECT_ENGINE_ERROR(ParseNumber("-1E+4933"), "EOverflow", "Floating point overflow");
    EXPECT_EQ(ParseNumber("1e-5000"), 0); // underflow passes silently
}

// Every conversion path (exact powers, binary128, the C library) must round the decimal value correctly.
TEST(ParseNumberExactness, AgreesWithTheCLibrary) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200000; ++i) {
        // Up to 19 digits, which still fit 64 bits, with exponents from -70 to 70. The comparison
        // below is exact, so an error in the last bit fails.
        const uint64_t digits = rng() % 10000000000000000000ULL;
        const int exponent = static_cast<int>(rng() % 141) - 70;
        char text[48];
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(digits), exponent);
        ASSERT_EQ(ParseNumber(text), std::strtold(text, nullptr)) << text;
    }
}

// The decimals setting, a value, and the text shown for it under that setting.
struct FormatCase {
    int decimals;
    Extended value;
    const char* display;
};
// Prints only the setting; the test adds the value to its trace in internal form.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.decimals << " decimals";
}

class FormatNumberTest : public EngineTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatNumberTest, DisplayForm) {
    const FormatCase& c = GetParam();
    Decimals() = static_cast<uint8_t>(c.decimals);
    SCOPED_TRACE("decimals " + std::to_string(c.decimals) + ", value " + FormatNumber(false, c.value));
    EXPECT_EQ(FormatNumber(true, c.value), c.display);
}

// Zeros at the end are trimmed after rounding: 99.996 with 2 decimals gives "100". Halves go away
// from zero, 0.125 to "0.13". Values too large or too small for the window fall back to the
// internal form, as 1099511627776.5 does, but an integer of up to 15 digits is shown whole:
// 999999999999999 stays, 1e15 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(
        FormatCase{10, 1.0L / 3, "0.3333333333"}, FormatCase{10, 1099511627776.5L, " 1.09951162777650E+0012"},
        FormatCase{10, 1e-12L, " 1.00000000000000E-0012"}, FormatCase{2, 100, "100"},
        FormatCase{2, 1234.5678L, "1234.57"}, FormatCase{3, 100, "100"},
        FormatCase{3, 0.001L, " 1.00000000000000E-0003"}, FormatCase{2, 0.01L, "0.01"}, FormatCase{0, 0, "0"},
        FormatCase{0, 5, "5"}, FormatCase{0, 3.14159L, "3"}, FormatCase{0, 1e15L, " 1.00000000000000E+0015"},
        FormatCase{7, 0, "0"}, FormatCase{15, 0, "0"}, FormatCase{10, -0.0L, "-0"}, FormatCase{2, 0.125L, "0.13"},
        FormatCase{3, 0.0625L, "0.063"}, FormatCase{10, 7, "7"}, FormatCase{10, -0.25L, "-0.25"},
        FormatCase{10, 123.456L, "123.456"}, FormatCase{2, 99.996L, "100"}, FormatCase{4, 2.00000000000001L, "2"},
        FormatCase{11, 99999997951.0L, "99999997951"}, FormatCase{11, 99999997952.5L, " 9.99999979525000E+0010"},
        FormatCase{15, 0.1L, "0.1"}, FormatCase{10, 10000000000.5L, " 1.00000000005000E+0010"},
        // An integer the internal form holds is shown whole, past the window too.
        FormatCase{10, 1099511627776.0L, "1099511627776"}, FormatCase{10, -1e10L, "-10000000000"},
        FormatCase{10, 999999999999999.0L, "999999999999999"}, FormatCase{10, 1e15L, " 1.00000000000000E+0015"},
        FormatCase{10, 99999999999999.99L, "100000000000000"}, FormatCase{10, 9999999999.5L, "9999999999.5"},
        FormatCase{20, 1.0L / 3, "0.333333333333333333"}));

// A sign or blank, one digit, the point, 14 digits, "E", the exponent's sign and four digits make
// 23 characters; Nan and Inf are padded on the left to the same width. 9.999999999999995 shows the
// carry: its 15 digits round up to 10, so the exponent grows by one.
TEST_F(EngineTest, InternalFormIsTwentyThreeCharacters) {
    const std::pair<Extended, const char*> cases[] = {
        {7, " 7.00000000000000E+0000"},         {-0.5L, "-5.00000000000000E-0001"},
        {0, " 0.00000000000000E+0000"},         {-0.0L, "-0.00000000000000E+0000"},
        {-1234.5L, "-1.23450000000000E+0003"},  {1.0L / 3, " 3.33333333333333E-0001"},
        {2.0L / 3, " 6.66666666666667E-0001"},  {9.999999999999995L, " 1.00000000000000E+0001"},
        {1e4931L, " 1.00000000000000E+4931"},   {1e-4930L, " 1.00000000000000E-4930"},
        {NAN, "                    Nan"},       {INFINITY, "                   +Inf"},
        {-INFINITY, "                   -Inf"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatNumber(false, value), text);
        EXPECT_EQ(FormatNumber(false, value).size(), 23u);
    }
}

// The digits are the exact value's 18 significant digits, rounded half up to 15.
TEST_F(EngineTest, InternalFormAgreesWithExactDecimalDigits) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        // Dividing by 3 gives the value digits beyond those of the double mantissa it is made
        // from.
        const Extended x = static_cast<Extended>(mantissa(rng)) * std::pow(10.0L, exponent(rng)) / 3;
        char exact[64];
        // One digit, the point and 17 more: the digits lie at index 0 and from 2 to 18, the "e" at
        // 19 and the exponent from 20. This holds because x is positive and prints no sign.
        std::snprintf(exact, sizeof exact, "%.17Le", x);
        std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 17);
        const int e = std::atoi(exact + 20);
        // The three digits beyond the 15 kept. At 499 or 500 one unit in the last place decides
        // whether the result rounds up, so those values are left out.
        const std::string tail = digits.substr(15);
        if (tail == "499" || tail == "500") continue; // within the scaling's last-digit error
        uint64_t q = std::stoull(digits.substr(0, 15)) + (digits[15] >= '5');
        int qe = e;
        // Rounding up 999999999999999 gives a 16-digit number; dividing by ten and raising the
        // exponent brings it back to 15 digits.
        if (q == 1000000000000000ULL) {
            q /= 10;
            ++qe;
        }
        char expected[32];
        const std::string qs = std::to_string(q);
        // The leading blank stands for the plus sign, and q has exactly 15 digits here: one before
        // the point and 14 after it.
        std::snprintf(expected, sizeof expected, " %c.%sE%c%04d", qs[0], qs.c_str() + 1, qe < 0 ? '-' : '+',
                      std::abs(qe));
        ASSERT_EQ(FormatNumber(false, x), expected) << exact;
        ++checked;
    }
    // Guards against a filter that skips nearly everything: about 2 in 1000 values should be left
    // out.
    EXPECT_GT(checked, 19000);
}

TEST_F(EngineTest, InternalFormRoundTripsAndRoundToInternalFormAgrees) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns cover every exponent, subnormals included.
        Extended x;
        // Setting the top bit makes m a full 64-bit mantissa, so after scaling by e - 63 the value
        // lies between 2^e and 2^(e+1), with e from -16000 to 15999.
        uint64_t m = bits(rng) | (1ULL << 63);
        const int e = static_cast<int>(bits(rng) % 32000) - 16000;
        x = std::ldexp(static_cast<Extended>(m), e - 63);
        if (!std::isfinite(x) || x == 0) continue;
        if (bits(rng) & 1) x = -x;
        const std::string text = FormatNumber(false, x);
        const Extended back = ParseNumber(text);
        // Two properties at once: rounding the number equals writing and reading it, and writing
        // the value read back gives the same text, so a stored result does not drift.
        ASSERT_EQ(RoundToInternalForm(x), back) << text;
        ASSERT_EQ(FormatNumber(false, back), text);
    }
    // Integers and halves of every length up to 19 digits: short integers take a shortcut.
    for (int i = 0; i < 20000; ++i) {
        uint64_t n = bits(rng);
        // Divides 1 to 19 times, which brings the up to 20 digits of a 64-bit number down to
        // anything from 19 digits to 1.
        for (int digits = static_cast<int>(bits(rng) % 19); digits < 19; ++digits) n /= 10;
        // The two low bits of i run through the four combinations of integer or half and plus or
        // minus. Even at 19 digits the half is exact, since n stays below 2^61.
        Extended x = static_cast<Extended>(n) + ((i & 1) ? 0.5L : 0.0L);
        if (i & 2) x = -x;
        if (x == 0) continue;
        ASSERT_EQ(RoundToInternalForm(x), ParseNumber(FormatNumber(false, x))) << FormatNumber(false, x);
    }
}

// The rounding on numbers against the text it stands for, over millions of values: random bit patterns
// of every size, decimals of 15 to 19 digits, the halfway cases of the 18-digit and the 15-digit
// rounding with their neighbours, every power of ten and the edges of binary powers and of 10^15.
TEST(RoundToInternalForm, EqualsTheTextRoundingOverMillionsOfValues) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kScale = 20; // the sanitizer build runs a twentieth
#else
    constexpr int kScale = 1;
#endif
    long checked = 0;
    // Keeps only the first value that differs and asserts once at the end, which spares millions
    // of separate assertions.
    std::string first;
    // Tries both signs of x and compares the rounding on the number with the trip through text.
    // Values that are not finite are passed over and not counted.
    auto check = [&](Extended x) {
        for (const Extended v : {x, -x}) {
            if (!std::isfinite(v)) continue;
            // The two results are compared over 10 bytes, the size of an x87 extended value; the
            // rest of its storage is padding with no defined content.
            const Extended fast = RoundToInternalForm(v);
            const Extended text = ParseNumber(FormatNumber(false, v));
            // Bit for bit: the sign of zero counts too.
            if (std::memcmp(&fast, &text, 10) != 0 && first.empty()) {
                // 21 significant digits are enough to tell any two 64-bit mantissas apart, so the
                // reported text leads back to the exact value.
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.21Lg", v);
                first = buffer;
            }
            ++checked;
        }
    };
    // Checks x and count representable values on each side of it. Walking down aims at zero, so x
    // must not be negative, and a walk that reaches zero stays there.
    auto neighbours = [&](Extended x, int count) {
        Extended up = x, down = x;
        check(x);
        for (int i = 0; i < count; ++i) {
            up = std::nextafter(up, HUGE_VALL);
            down = std::nextafter(down, 0.0L);
            check(up);
            check(down);
        }
    };
    // Gives the extended value nearest to digits times ten to the exponent, without using
    // ParseNumber, which takes part in the comparison.
    auto decimal = [](uint64_t digits, int exponent) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%llue%d", static_cast<unsigned long long>(digits), exponent);
        return std::strtold(buffer, nullptr); // the C library as the independent reader
    };
    std::mt19937_64 rng(2024);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 2000000 / kScale; ++i) {
        const uint64_t m = bits(rng) | (1ULL << 63);
        // Mostly the sizes loops meet, 2^-60 .. 2^70; every 64th anywhere in the range (slow to read back).
        const int e = (i & 63) ? static_cast<int>(bits(rng) % 130) - 60 : static_cast<int>(bits(rng) % 32760) - 16380;
        check(std::ldexp(static_cast<Extended>(m), e - 63));
    }
    for (int i = 0; i < 300000 / kScale; ++i) {
        // Lengths from 15 to 19: the loop drops 19 - length final digits from a number below
        // 10^19.
        const int length = 15 + static_cast<int>(bits(rng) % 5);
        uint64_t digits = bits(rng) % 10000000000000000000ULL;
        for (int d = 19; d > length; --d) digits /= 10;
        // Subtracting the length keeps the size of the value independent of its number of digits:
        // it stays below 10^24.
        check(decimal(digits, static_cast<int>(bits(rng) % 60) - 35 - length));
    }
    for (int i = 0; i < 200000 / kScale; ++i) {
        const uint64_t top = 100000000000000ULL + bits(rng) % 900000000000000ULL; // 15 digits
        const int e = static_cast<int>(bits(rng) % 60) - 45;
        // Sixteen digits ending in 5 lie exactly between two 15-digit numbers; the binary value
        // falls a little to one side, and its neighbours reach the other.
        neighbours(decimal(top * 10 + 5, e), 2);                                 // halfway at the 15th digit
        // The last four of 19 digits run from 4995 to 5004. Rounding in two steps matters here:
        // 4995 becomes 500 at the 18th digit and then rounds up at the 15th, though 4995 by itself
        // is less than half. The exponent e - 3 makes up for the three extra digits.
        neighbours(decimal(top * 10000 + 4995 + bits(rng) % 10, e - 3), 1);      // around it at the 18th
        // An 18-digit number followed by 5, so the first of the two rounding steps is the
        // undecided one.
        neighbours(decimal((top * 1000 + bits(rng) % 1000) * 10 + 5, e - 3), 1); // halfway at the 18th
    }
    // Far from 1 the text is read back by the C library's slow path: fewer neighbours there.
    for (int k = -4951; k <= 4932; ++k) neighbours(decimal(1, k), std::abs(k) <= 60 ? 3 : 1);
    // From the subnormal range up to the largest power of two: each power while k is within 400 of
    // zero, every 29th outside.
    for (int k = -16440; k <= 16383; k += std::abs(k) <= 400 ? 1 : 29) neighbours(std::ldexp(1.0L, k), 2);
    // Integers of up to 15 digits are kept exactly by the rounding; from 10^15 on the last digit
    // can be lost, as 1000000000000001 becomes 10^15.
    for (uint64_t n = 999999999999990ULL; n <= 1000000000000010ULL; ++n) neighbours(static_cast<Extended>(n), 2);
    EXPECT_EQ(first, "") << "first value whose rounding differs from the text's";
    // The first loop alone checks 2,000,000 values with both signs, divided by kScale, and the
    // others must add to that. A lower count means values were skipped.
    EXPECT_GT(checked, 4000000 / kScale);
}

// A token and the kind constant TokenKind must return for it.
struct KindCase {
    const char* text;
    int kind;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TokenKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(TokenKindTest, Classifies) {
    SCOPED_TRACE(std::string("text \"") + GetParam().text + "\"");
    EXPECT_EQ(TokenKind(GetParam().text), GetParam().kind);
}

// Close neighbours show the borders: "-" is an operator but "-0" a number, "," an operator but
// "1," a list, "2x" nothing but "2+x" a variable. The case of the first letter parses "E5" as a
// function and "e10" as a variable. Empty and blank texts are numbers, while "1.2.3" is none
// although ParseNumber would read 1.2 from it.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenKindTest,
    ::testing::Values(KindCase{"", kindNumber}, KindCase{" 1.5E+0003", kindNumber}, KindCase{"-0", kindNumber},
                      KindCase{"1,", kindList}, KindCase{"-1,2", kindList}, KindCase{",", kindOperator},
                      KindCase{"-", kindOperator}, KindCase{"<=", kindOperator}, KindCase{"[", kindOperator},
                      KindCase{"!", kindOperator}, KindCase{"Max", kindFunction}, KindCase{"ans", kindVariable},
                      KindCase{"&x", kindVariable}, KindCase{"1.2.3", kindNone}, KindCase{"(", kindNone},
                      KindCase{")", kindNone}, KindCase{"1,x", kindList}, KindCase{"1,Ab", kindList},
                      KindCase{"- 1", kindNumber}, KindCase{"2x", kindNone}, KindCase{"2+x", kindVariable},
                      KindCase{" ", kindNumber}, KindCase{"                    Nan", kindFunction},
                      KindCase{"1,2,3", kindList}, KindCase{"E5", kindFunction}, KindCase{"e10", kindVariable},
                      KindCase{"1e5", kindNumber}));

TEST(NumberTextTest, TextSplittersAndTrimming) {
    // TextAfter trims blanks and tabs from its result, TextBefore keeps them. Both split at the
    // first separator and return the whole text when there is none.
    EXPECT_EQ(TextAfter("a = 5 ", "="), "5");
    EXPECT_EQ(TextBefore("a = 5", "="), "a ");
    EXPECT_EQ(TextBefore("abc", "="), "abc");
    EXPECT_EQ(TextAfter(" abc\t", "="), "abc");
    EXPECT_EQ(TextAfter("a=b=c", "="), "b=c");
    // Zeros go only from a fraction, and the point goes with the last of them: "3.000" gives "3",
    // but "100" and "1.50E+3" stay as they are.
    const std::pair<const char*, const char*> trims[] = {{"120.500", "120.5"}, {"3.000", "3"}, {"100", "100"},
                                                         {"-0.00", "-0"},      {"", ""},       {"1.50E+3", "1.50E+3"}};
    for (const auto& [in, out] : trims) EXPECT_EQ(TrimNumberText(in), out) << in;
}

TEST_F(EngineTest, ListTexts) {
    // Empty items are dropped, so the count is of filled items only. Brackets do not protect a
    // comma: "(1,2)" is cut into "(1" and "2)".
    EXPECT_EQ(Items(SplitList("1,,2,", ',')), "1|2");
    EXPECT_EQ(Items(SplitList(",(1,2)", ',')), "(1|2)");
    EXPECT_EQ(SplitList("", ',').count(), 0);
    TextStack s;
    s.Push("x");
    s.Push("2");
    s.Push("0.5");
    EXPECT_EQ(JoinList(s, false), "x,2,0.5");
    // With true each number is shown rounded, here to four decimals, and a text such as "y" passes
    // unchanged; with false the items are joined as they stand.
    TextStack r;
    r.Push("0.123456");
    r.Push("-2.71828");
    r.Push("y");
    EXPECT_EQ(JoinList(r, true), "0.1235,-2.7183,y");
    EXPECT_EQ(JoinList(TextStack(), false), "");
    EXPECT_EQ(FormatListText(" 7.00000000000000E+0000"), "7");
    EXPECT_EQ(FormatListText("1, 2.50000000000000E+0000,x,,"), "1,2.5,x");
    EXPECT_EQ(FormatListText(""), "");
    Decimals() = 2;
    // Formatted once: 99.996 lies inside the window and rounds to "100" there.
    EXPECT_EQ(FormatListText("99.996"), "100");
}

// The view reads the items SplitList would make, in whatever order they are asked for: forwards,
// backwards and in jumps between the ends, over empty items at either end and between.
TEST_F(EngineTest, ListItemsReadInPlaceWhatSplitListGives) {
    // 300 squares with an empty item before every seventh, so an item's number cannot be derived
    // from counting commas.
    std::string long_;
    for (int k = 1; k <= 300; ++k) long_ += (k % 7 == 0 ? ",," : ",") + std::to_string(k * k);
    const std::string texts[] = {"", ",", ",,,", "7", ",7,", "1,2", "1,,2,", ",(1,2)", ",,x,,y,,z", long_ + ",,"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const TextStack split = SplitList(text, ',');
        const ListItems items(text);
        ASSERT_EQ(items.count(), split.count());
        EXPECT_EQ(items.empty(), split.empty());
        // The same items are asked for in three orders on one ListItems object, so a position
        // remembered from an earlier request must not spoil a later one.
        const int n = split.count();
        for (int i = 1; i <= n; ++i) EXPECT_EQ(items[i], split[i]) << "forwards " << i;
        for (int i = n; i >= 1; --i) EXPECT_EQ(items[i], split[i]) << "backwards " << i;
        for (int i = 1; i <= n; ++i) {
            // For n = 5 the order is 1, 5, 2, 4, 3: each item once, with long jumps that shrink
            // towards the middle.
            const int j = i % 2 != 0 ? (i + 1) / 2 : n + 1 - i / 2; // 1, n, 2, n-1, ...
            EXPECT_EQ(items[j], split[j]) << "jump to " << j;
        }
        std::string walked;
        ListItems::ForEach(text, ',', [&walked](std::string_view item) { (walked += item) += '|'; });
        // The walk puts "|" after each item, Items only between them, hence the extra one; a text
        // with no items must not call the function at all.
        EXPECT_EQ(walked, n == 0 ? "" : Items(split) + "|");
    }
    // Another separator, and the empty item between "b" and "c" is not counted, so "c" is the
    // third.
    EXPECT_EQ(ListItems("a;b;;c", ';')[3], "c");
}

// The shown list arrives in pieces that join to the items shown one by one (a single item takes no list
// path), and a long list never as one whole second text.
TEST_F(EngineTest, WrittenListsAreTheirItemsShownOneByOne) {
    // Items of five kinds repeat: a short decimal, an internal form, 30 digits, an exponent and a
    // name, with an empty item after every eleventh. This is the only text above 100,000
    // characters, so the piece checks at the end apply to it alone.
    std::string long_;
    for (int k = 1; k <= 40000; ++k)
        long_ += (k % 5 == 0   ? "2.50"
                  : k % 5 == 1 ? " 3.33333333333333E-0001"
                  : k % 5 == 2 ? "123456789012345678901234567890"
                  : k % 5 == 3 ? "1E+5"
                               : "x") +
                 std::string(k % 11 == 0 ? ",," : ",");
    const std::string texts[] = {"",
                                 ",,,",
                                 "7",
                                 " 7.00000000000000E+0000",
                                 "123456789012345678901",
                                 "1,2",
                                 "1, 2.50000000000000E+0000,x,,",
                                 ",,1E15,,",
                                 long_};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        // Built independently of the list path: each item is shown by itself and the results are
        // joined with commas.
        std::string expected;
        ListItems::ForEach(text, ',', [&expected](std::string_view item) {
            expected += (expected.empty() ? "" : ",") + FormatListText(item);
        });
        // A text without a comma is one element, so the expected text is FormatListText of the
        // whole.
        if (text.find(',') == std::string::npos) expected = FormatListText(text);
        std::string written;
        std::size_t pieces = 0, longest = 0;
        // Collects the pieces in the order they arrive and notes how many there are and how long
        // the longest is.
        WriteListText(text, [&](std::string_view piece) {
            written += piece;
            ++pieces;
            longest = std::max(longest, piece.size());
        });
        EXPECT_EQ(written, expected);
        EXPECT_EQ(FormatListText(text), expected);
        if (text.size() > 100000) {
            // More than 20 pieces, each below 64 KiB: the whole list cannot have been built as one
            // text and passed on at once.
            EXPECT_GT(pieces, 20u);
            EXPECT_LT(longest, 65536u);
        }
    }
}

TEST_F(EngineTest, StackOperations) {
    TextStack s;
    // Pop and Top on an empty stack throw the same type, and only the message tells which of them
    // was called.
    EXPECT_ENGINE_ERROR(s.Pop(), "EOverflow", "Lỗi tính toán, POP từ Stack rỗng");
    EXPECT_ENGINE_ERROR(s.Top(), "EOverflow", "Lỗi tính toán, GET từ Stack rỗng");
    s.Push("a");
    s.Push("b");
    TextStack t(s);
    // Adds the items of s on top in their own order, not reversed, and t is a copy, so s keeps its
    // two items.
    t.PushAll(s);
    EXPECT_EQ(Items(t), "a|b|a|b");
    EXPECT_EQ(t.Top(), "b");
    EXPECT_EQ(t.Pop(), "b");
    // Growing from 3 to 5 fills up with empty items; shrinking drops items from the top.
    t.SetCount(5);
    EXPECT_EQ(Items(t), "a|b|a||");
    t.SetCount(1);
    EXPECT_EQ(Items(t), "a");
    // Items are numbered from 1, and index 0 gives an empty text instead of an error.
    EXPECT_EQ(t[0], "");
}

// The items to push, the flag passed on to SortAndMerge, and the stack expected afterwards as
// Items writes it.
struct MergeCase {
    std::vector<const char*> items;
    bool useDecimals;
    const char* merged;
};
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.merged;
}

class SortAndMergeTest : public EngineTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SortAndMergeTest, GroupsNeighboursAndKeepsTheMostIntegerMember) {
    TextStack s;
    for (const char* item : GetParam().items) s.Push(item);
    s.SortAndMerge(GetParam().useDecimals);
    EXPECT_EQ(Items(s), GetParam().merged);
}

// Of 2.000001 and 1.9999999 the second is kept, as it lies nearer to an integer. Closeness is
// judged between neighbours in sorted order: 0, 0.000008 and 0.000016 end as one group around 0.
// Items are compared as numbers and "x" counts as 0, so it lands between -1 and 2. The flag
// chooses the display form over the internal one.
INSTANTIATE_TEST_SUITE_P(Table, SortAndMergeTest,
                         ::testing::Values(MergeCase{{"2.000001", "1.9999999", "5"},
                                                     false,
                                                     " 1.99999990000000E+0000| 5.00000000000000E+0000"},
                                           MergeCase{{"0", "0.000008", "0.000016"}, false, " 0.00000000000000E+0000"},
                                           MergeCase{{"3", "-1", "x", "2"}, true, "-1|0|2|3"}, MergeCase{{}, true, ""},
                                           MergeCase{{"1.4", "1.400005", "1.400001"}, true, "1.4"}));

// Number-like texts at random, and internal forms: ReadNumberToken answers TokenKind and ParseNumber
// at once, and must agree with them on every text, errors included.
std::string RandomNumberText(std::mt19937_64& random) {
    static constexpr std::string_view pieces[] = {
        "1", "0", "9", "12", ".", "e", "E", "+", "-", " ", "x", "_", "00", "5", "E9", "9999", "1234567890123456789"};
    // One text in four is an internal form of a 53-bit integer scaled by 2^-150 to 2^49. Half of
    // those have one character overwritten, which makes texts that are almost numbers.
    if (random() % 4 == 0) {
        std::string t = FormatNumber(
            false, std::ldexp(static_cast<Extended>(random() >> 11), static_cast<int>(random() % 200) - 150));
        if (random() % 2) t[random() % t.size()] = "0 9.E+-x"[random() % 8];
        return t;
    }
    std::string text;
    const std::size_t count = random() % 8;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    return text;
}

TEST(ReadNumberTokenTest, AgreesWithTokenKindAndParseNumber) {
    std::mt19937_64 random(41);
    int numbers = 0;
    for (int i = 0; i < 400000; ++i) {
        const std::string text = RandomNumberText(random);
        SCOPED_TRACE("text \"" + text + "\"");
        std::string expected, got;
        try {
            // The reference asks the two functions in turn. A text of another kind gives "none",
            // and an error such as an overflow gives its message, so both sides can be compared as
            // strings.
            expected = TokenKind(text) == kindNumber ? FormatNumber(false, ParseNumber(text)) : "none";
        } catch (const EngineError& e) {
            expected = e.message();
        }
        try {
            Extended v;
            // v is read only when ReadNumberToken returns true.
            got = ReadNumberToken(text, v) ? FormatNumber(false, v) : "none";
            if (got != "none" && std::signbit(v) != std::signbit(ParseNumber(text))) got += " (sign)";
            // The formatted text holds 15 digits, so a difference in the lower bits would stay
            // hidden without comparing the values themselves.
            if (got != "none" && v != ParseNumber(text)) got += " (value)";
        } catch (const EngineError& e) {
            got = e.message();
        }
        ASSERT_EQ(got, expected);
        // Texts that raised an error are counted too, since their message is not "none".
        numbers += expected != "none";
    }
    EXPECT_GT(numbers, 40000); // both kinds were met often
}

// A result of one element takes a shortcut past the list splitting: it must show as it would in a list.
TEST_F(EngineTest, FormatListTextOfOneElementAsInAList) {
    std::mt19937_64 random(43);
    for (int decimals : {0, 2, 10, 18}) {
        Decimals() = decimals;
        for (int i = 0; i < 50000; ++i) {
            std::string text = RandomNumberText(random);
            // An empty text must be skipped: in front of ",0" it would be an empty item, which
            // lists drop, and only "0" would remain.
            if (text.empty() || text.find(',') != std::string::npos) continue;
            SCOPED_TRACE("text \"" + text + "\"");
            std::string alone, inList;
            try {
                alone = FormatListText(text);
            } catch (const EngineError& e) {
                alone = e.message();
            }
            try {
                // The added ",0" turns the single element into a list of two. Its shown form is
                // ",0" again, so cutting two characters leaves the element as a list shows it.
                inList = FormatListText(text + ",0");
                ASSERT_TRUE(inList.ends_with(",0"));
                inList.resize(inList.size() - 2);
            } catch (const EngineError& e) {
                inList = e.message();
            }
            // Errors take part as well: an element that throws alone must throw with the same
            // message inside a list.
            ASSERT_EQ(alone, inList);
        }
    }
}

} // namespace
} // namespace drovane
