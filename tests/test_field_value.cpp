// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "engine/core/field_value.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

struct FieldCase {
    const char* text;
    long double value; // closed form, checked with mpmath at 40 digits
};
// GoogleTest finds this by argument-dependent lookup and names a failing case by its text instead
// of dumping the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.text;
}

class FieldValues : public EngineTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the memory is emptied, so that h is the one
        // variable these lines put there; the case "h*4" relies on it and gives 0.25 * 4 = 1.
        EngineTest::SetUp();
        Memory().Reset();
        Memory().Set("h", "0.25");
    }
};

TEST_P(FieldValues, AreExpressions) {
    // The tolerance is absolute up to 1 and relative above it: 5e-15 for 0.001, but 5e-12 for
    // 1000.
    EXPECT_NEAR(static_cast<double>(FieldValue(GetParam().text, "a")), static_cast<double>(GetParam().value),
                5e-15 * std::max(1.0L, std::fabs(GetParam().value))); // the engine's 15 digits
}

INSTANTIATE_TEST_SUITE_P(Table, FieldValues,
                         ::testing::Values(FieldCase{"2", 2}, FieldCase{" -10 ", -10}, FieldCase{"1/2", 0.5L},
                                           FieldCase{"pi", 3.14159265358979323846L},
                                           FieldCase{"-pi/2", -1.57079632679489661923L},
                                           FieldCase{"Sqrt(2)", 1.41421356237309504880L},
                                           FieldCase{"2pi", 6.28318530717958647692L},
                                           FieldCase{"e^2", 7.38905609893065022723L}, FieldCase{"h*4", 1},
                                           FieldCase{"1E-3", 0.001L}, FieldCase{"10^3", 1000}));

// Never the leading digits of a text that is no expression: the error names the field.
TEST_F(EngineTest, FieldThatIsNoExpressionNamesTheField) {
    // With asking turned off, the unknown abc must end in an error that the test can compare.
    AskForMissingVariables() = false;
    // The tail begins with the quote that closes the field's text, so an empty field reads as two
    // quotes in a row.
    const std::string tail = "' không phải là số thực hợp lệ";
    EXPECT_ENGINE_ERROR(FieldValue("2+", "Cận trên b"), "EInOutError", "Cận trên b: '2+" + tail);
    EXPECT_ENGINE_ERROR(FieldValue("", "Xo"), "EInOutError", "Xo: '" + tail);
    EXPECT_ENGINE_ERROR(FieldValue("1,2", "Xo"), "EInOutError", "Xo: '1,2" + tail);
    EXPECT_ENGINE_ERROR(FieldValue("1.2.3", "Xo"), "EInOutError", "Xo: '1.2.3" + tail);
    // Here the text parses as 2 times abc, so the message is about the missing variable; this and
    // the division by zero keep their own error kinds and only gain the field's name in front.
    EXPECT_ENGINE_ERROR(FieldValue("2abc", "Xo"), "Exception", "Xo: Biến abc chưa nhập giá trị");
    EXPECT_ENGINE_ERROR(FieldValue("1/0", "Xo"), "EDivByZero", "Xo: Lỗi chia cho 0");
}

TEST_F(EngineTest, FieldIntegerRoundsHalfToEven) {
    EXPECT_EQ(FieldInteger("100", "n"), 100);
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(FieldInteger("2.5", "n"), 2);
    EXPECT_EQ(FieldInteger("10*10+0.6", "n"), 101);
    // A value beyond the 32-bit range is held at the largest int32_t instead of wrapping or
    // failing.
    EXPECT_EQ(FieldInteger("1E30", "n"), 2147483647);
    EXPECT_ENGINE_ERROR(FieldInteger("1000abc!", "n"), "Exception", "n: Biến abc chưa nhập giá trị");
}

} // namespace
} // namespace drovane
