// SPDX-License-Identifier: GPL-3.0-or-later
#include <quadmath.h>

#include <string>

#include "engine/commands/calculate.h"
#include "engine/core/evaluator.h"
#include "engine/core/functions.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

class ExactValues : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Memory().Reset(); // pi and e
    }
    void TearDown() override {
        SetAngleUnit(0);
        EngineTest::TearDown();
    }
};

std::string Stored(const std::string& name) {
    std::string value;
    Memory().Get(name, value);
    return value;
}

std::string Shown(const std::string& expression) {
    try {
        return FormatListText(EvalToText(expression, true));
    } catch (const EngineError& e) {
        return "ERROR " + std::string(e.kindName());
    }
}

// Whether the text shown is right to every digit it shows: the value lies within half a unit of its last
// digit (for the fixed form the unit of the decimals setting, as trailing zeros are left out), and an
// integer beyond the internal form's fifteen digits is shown whole.
bool RightToEveryDigit(const std::string& shown, const std::string& value, std::string& why) {
    if (value == "ERROR") {
        why = "a value where there is none";
        return shown.starts_with("ERROR");
    }
    const bool integerValue = value.find_first_of(".e") == std::string::npos;
    if (integerValue && value.size() - (value[0] == '-') > 15) {
        why = "not the whole integer";
        return shown == value;
    }
    char* end = nullptr;
    const __float128 s = strtoflt128(shown.c_str(), &end);
    if (shown.empty() || *end != '\0') {
        why = "not a number";
        return false;
    }
    const __float128 v = strtoflt128(value.c_str(), nullptr);
    __float128 unit = 1;
    if (const auto at = shown.find('E'); at != std::string::npos)
        unit = powq(10, std::stoi(shown.substr(at + 1)) - 14);
    else if (shown.find('.') != std::string::npos || !integerValue)
        unit = powq(10, -Decimals());
    why = "wrong in a digit shown";
    return fabsq(s - v) <= unit * strtoflt128("0.5000001", nullptr);
}

// Ordinary problems of arithmetic, powers and roots, percentages, trigonometry in radians and degrees,
// logarithms, counting and big integers; values from tests/data/gen_exact_values.py (mpmath at 40 digits,
// exact integers from Python).
TEST_F(ExactValues, HomeworkIsRightToEveryDigitShown) {
    const auto rows = test::ReadTable("exact_values.txt");
    ASSERT_GT(rows.size(), 150u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        SetAngleUnit(row[0] == "deg" ? 1 : 0);
        const std::string shown = Shown(row[1]);
        std::string why;
        EXPECT_TRUE(RightToEveryDigit(shown, row[2], why)) << row[1] << " shows " << shown << ", " << why;
    }
}

// A value below the rounding of what it came from is 0; a small value that was given stays.
TEST_F(ExactValues, NoiseBelowTheRoundingIsZeroAndGivenSmallValuesStay) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Sin(pi)", "0"},
        {"Cos(pi/2)", "0"},
        {"Sin(0.6)-2Sin(0.3)Cos(0.3)", "0"},
        {"4*Atan(1)-pi", "0"},
        {"1E-20", " 1.00000000000000E-0020"},
        {"Sin(1E-20)", " 1.00000000000000E-0020"},
        {"1-0.999999999999999", " 1.00000000000000E-0015"},
        {"1.00000000000001-1", " 1.00000000000000E-0014"},
        {"Tan(pi/2)", "EMathError"},
        {"Cotan(pi)", "EMathError"},
    };
    for (const auto& c : cases) {
        std::string shown;
        try {
            shown = FormatListText(EvalToText(c.text, true));
        } catch (const EngineError& e) {
            shown = e.kindName();
        }
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    SetAngleUnit(1);
    EXPECT_EQ(FormatListText(EvalToText("Cos(90)", true)), "0");
    EXPECT_EQ(FormatListText(EvalToText("Sin(3600)", true)), "0");
    EXPECT_ENGINE_ERROR(EvalToText("Tan(90)", true), "EMathError",
                        "Lỗi khi xử lý hàm Tan\rCó thể đối số nằm ngoài vùng xác định hoặc tràn");
}

// Exact integers travel as their digits: into the memory, ans and further arithmetic.
TEST_F(ExactValues, IntegersKeepTheirDigitsThroughMemoryAndAns) {
    EXPECT_EQ(EvalToText("a=2^64", true), "18446744073709551616");
    EXPECT_EQ(Stored("a"), "18446744073709551616");
    EXPECT_EQ(EvalToText("a+1", true), "18446744073709551617");
    EXPECT_EQ(EvalToText("-a", true), "-18446744073709551616");
    EXPECT_EQ(EvalToText("a/2^32", true), " 4.29496729600000E+0009");
    EXPECT_EQ(EvalToText("a=a+1", true), "18446744073709551617");
    EXPECT_EQ(EvalToText("2^64=2^64+1", true), "0");
    EXPECT_EQ(EvalToText("2^64<2^64+1", true), "1");
    const Calculation c = Calculate("Fib(100)", false);
    EXPECT_EQ(c.display, "354224848179261915075");
    EXPECT_EQ(TextBefore(Stored("ans"), ","), "354224848179261915075");
    EXPECT_EQ(FormatListText(EvalToText("ans-Fib(100)", true)), "0");
    // Integers given in exponent form are exact as well, shown whole and computed with exactly.
    EXPECT_EQ(FormatListText(EvalToText("1E15", true)), "1000000000000000");
    EXPECT_EQ(EvalToText("1E15+1", true), "1000000000000001");
    EXPECT_EQ(FormatListText(EvalToText("2.5E17,1E20", true)), "250000000000000000, 1.00000000000000E+0020");
    // Lists show each integer whole.
    EXPECT_EQ(FormatListText(EvalToText("2^70,1/4,20!", true)), "1180591620717411303424,0.25,2432902008176640000");
    // Below 10^15 an integer result keeps the internal form and is shown whole.
    EXPECT_EQ(EvalToText("123456*654321", true), " 8.07798533760000E+0010");
    EXPECT_EQ(FormatListText(EvalToText("123456*654321", true)), "80779853376");
    // Fractions and numbers beyond the exact range keep the 15-digit form.
    EXPECT_EQ(EvalToText("2^64/3", true), " 6.14891469123652E+0018");
    EXPECT_EQ(EvalToText("2^64*1.5", true), " 2.76701161105643E+0019");
    EXPECT_EQ(EvalToText("1E20+1", true), " 1.00000000000000E+0020");
    EXPECT_EQ(EvalToText("2^-64*2^64", true), " 1.00000000000000E+0000");
}

} // namespace
} // namespace drovane
