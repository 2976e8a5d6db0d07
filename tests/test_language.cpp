// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

// The language as a user types it: signs, comparisons, exponents and indexes.
namespace drovane {
namespace {

using test::EngineTest;

// Evaluates expressions as a user types them and compares the results with fixed values. The table
// tests run one case per parameter: the engine's settings and stored variables are set first, then
// the text is evaluated or formatted, since those calls read that shared state and don't receive
// it as arguments. Further tests check lists and assignments, hold the text evaluator against the
// compiled one, and probe the length limit of comma lists. Results are texts, so some checks turn
// them into numbers and allow for rounding, while others compare them character by character.
struct ValueCase {
    const char* text;
    // Kept as text and read with ParseNumber, so a case can go beyond the range of double: 1e-4900
    // would become 0 there.
    const char* value; // 15 significant digits
};
// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same one as ValueCase. Without it a failing case would be printed as the raw bytes of the
// struct, which are just two pointers.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// With x = 3, a = 1.5 and e.
class LanguageValueTest : public EngineTest, public ::testing::WithParamInterface<ValueCase> {
protected:
    // This override replaces the base version, so the base has to be called explicitly, and before
    // the settings below, which build on it.
    void SetUp() override {
        EngineTest::SetUp();
        // Nobody can answer a question during a test run.
        AskForMissingVariables() = false;
        // Variables are stored as text. With 3, "2^-x" gives 0.125 and "-x^2" gives -9, while a
        // sign that bound more tightly than "^" would give 9.
        Memory().Set("x", "3");
        // A fraction as both base and exponent: "a^-a" is 1.5^-1.5, about 0.5443.
        Memory().Set("a", "1.5");
        // An ordinary stored variable, needed where "e" after a number is not an exponent: "2e" is
        // 2 times e, 5.43656..., and "2e+x" adds 3 to that, while "2e+3" is the number 2000.
        Memory().Set("e", "2.71828182845904523536028747");
    }
};

// Every step's result travels as its 15-digit text, so a chain of steps may differ from the exact value
// by a few units of the 15th digit: the tolerance allows that, and no more.
TEST_P(LanguageValueTest, AgreesToFifteenDigits) {
    const ValueCase& c = GetParam();
    // Going through ParseNumber compares values and not spellings, so it makes no difference
    // whether the engine writes a result in fixed point or with an exponent.
    const Extended got = ParseNumber(EvalToText(c.text, true));
    const Extended want = ParseNumber(c.value);
    // The tolerance is relative: one unit of the 15th digit for a value that starts with 1, close
    // to ten units for one that starts with 9. For an expected 0, as in "1<-x", it shrinks to 0,
    // so the result must be exactly 0; the check then still passes because it is "less or equal",
    // where a strict "less" would fail.
    EXPECT_LE(std::fabs(got - want), 1e-14L * std::fabs(want)) << FormatNumber(false, got);
}

// A sign where no left operand can stand applies to what follows; it binds more loosely than "^" and more
// tightly than every other operator. Expected values: mpmath 1.3.0 at 40 digits (operators as here: "^"
// left-associative), with a list case and the text rules by hand.
INSTANTIATE_TEST_SUITE_P(UnarySigns, LanguageValueTest,
                         ::testing::ValuesIn(std::initializer_list<ValueCase>{{"-x*-x", "9"},
                                                                              {"2*-x", "-6"},
                                                                              {"y=-x", "-3"},
                                                                              {"2^-x", "0.125"},
                                                                              {"2*-3^2", "-18"},
                                                                              {"-2^2", "-4"},
                                                                              {" -2^2", "-4"},
                                                                              {"+5", "5"},
                                                                              {"(+1.1)", "1.1"},
                                                                              {"1.1^+2.2", "1.23328630055466"},
                                                                              {"2/+1", "2"},
                                                                              {"1.1^+2.2/-1.1", "-1.1211693641406"},
                                                                              {"7-", "-7"},
                                                                              {"-x", "-3"},
                                                                              {"--x", "3"},
                                                                              {"-(x)", "-3"},
                                                                              {"-(-x)", "3"},
                                                                              {"-(-x)*2", "6"},
                                                                              {"2--x", "5"},
                                                                              {"3-(-x)", "6"},
                                                                              {"-x^2", "-9"},
                                                                              {"(-x)^2", "9"},
                                                                              {"2^-x^2", "0.001953125"},
                                                                              {"-2^-2", "-0.25"},
                                                                              {"x*-2", "-6"},
                                                                              {"x/-2", "-1.5"},
                                                                              {"-x/-2", "1.5"},
                                                                              {"-Sin(x)", "-0.141120008059867"},
                                                                              {"2*-Sin(x)^2", "-0.039829713349634"},
                                                                              {"-Sqrt(4)", "-2"},
                                                                              {"2*-Sqrt(x+1)", "-4"},
                                                                              {"Max(-1,-x)", "-1"},
                                                                              {"Min(-1,-x)", "-3"},
                                                                              {"-x+1", "-2"},
                                                                              {"1+-x", "-2"},
                                                                              {"1--x", "4"},
                                                                              {"2*(-x+1)", "-4"},
                                                                              {"-(1+2)*3", "-9"},
                                                                              {"-3!", "-6"},
                                                                              {"2*-3!", "-12"},
                                                                              {"-50%", "-0.5"},
                                                                              {"1<-x", "0"},
                                                                              {"-x<1", "1"},
                                                                              {"2^-1", "0.5"},
                                                                              {"2^-0.5", "0.707106781186548"},
                                                                              {"10^-2", "0.01"},
                                                                              {"-2*-2*-2", "-8"},
                                                                              {"-(2)^2", "-4"},
                                                                              {"(-2)^2", "4"},
                                                                              {"-2^3^2", "-64"},
                                                                              {"2^3^-1", "0.125"},
                                                                              {"2*+3", "6"},
                                                                              {"+x", "3"},
                                                                              {"-(1,2)", "-1"},
                                                                              {"-x%", "-0.03"},
                                                                              {"-a^a", "-1.83711730708738"},
                                                                              {"a^-a", "0.544331053951817"},
                                                                              {"-a*-a^2", "3.375"},
                                                                              {"2 * - x", "-6"},
                                                                              {" - 2 ^ 2", "-4"},
                                                                              {"2 ^ - 1", "0.5"},
                                                                              {"( - 1 )", "-1"},
                                                                              {"1-2-3", "-4"},
                                                                              {"2^3^2", "64"},
                                                                              {"1+2*3^2", "19"},
                                                                              {"(1+2)*3", "9"},
                                                                              {"8/2/2", "2"},
                                                                              {"-Cos(-x)", "0.989992496600445"},
                                                                              {"-Ln(x)^2", "-1.20694896081258"},
                                                                              {"Abs(-x)", "3"},
                                                                              {"2*-(x+1)^2", "-32"},
                                                                              {"x*-x*-x", "27"},
                                                                              {"-x-x", "-6"},
                                                                              {"-(x-1)-(1-x)", "0"}}));

// "=" after ")", "!" and "%" compares; "!=" is "not equal". Numbers carry "e"/"E" exponents; a name stays a
// name. A call's result can be indexed.
INSTANTIATE_TEST_SUITE_P(ComparisonsExponentsIndexes, LanguageValueTest,
                         ::testing::ValuesIn(std::initializer_list<ValueCase>{
                             {"(2+1)=5", "0"},
                             {"(2+1)=3", "1"},
                             {"If((1+1)=3,10,20)", "20"},
                             {"If((1+1)=2,10,20)", "10"},
                             {"5!=7", "1"},
                             {"5!=5", "0"},
                             {"5!=120", "1"},
                             {"(5!)=120", "1"},
                             {"50%=0.5", "1"},
                             {"(1,2)[2]=2", "1"},
                             {"3#=4", "1"},
                             {"3==3", "1"},
                             {"3<=3", "1"},
                             {"4>=5", "0"},
                             {"1e5", "100000"},
                             {"1.5E3", "1500"},
                             {"2.5e-3", "0.0025"},
                             {"2E5", "200000"},
                             {".5e1", "5"},
                             {"1e+2", "100"},
                             {"1e300", "1e300"},
                             {"1E-4900", "1e-4900"},
                             {"-1e2", "-100"},
                             {"2*-1e-2", "-0.02"},
                             {"1e2^2", "10000"},
                             {" 1.00000000000000E+0005", "100000"},
                             {"1.5..3", "1500"},
                             {"2e", "5.43656365691809"},
                             {"2e+x", "8.43656365691809"},
                             {"2e+3", "2000"},
                             {"Range(1,4)[2]", "2"},
                             {"(Range(1,4))[2]", "2"},
                             {"Max(1,2,3)[1]", "3"},
                             {"Sqrt(4,9)[2]", "3"},
                             {"2*Range(1,4)[3]", "6"},
                         }));

TEST_F(EngineTest, SignedListsAndAssignments) {
    AskForMissingVariables() = false;
    // This test runs on the plain fixture, so the x of the value tests is not there and has to be
    // stored again.
    Memory().Set("x", "3");
    // The raw text of a computed element may carry a blank and an exponent, as "
    // 1.00000000000000E+0005" does, so it is brought into its shown form before comparing.
    EXPECT_EQ(FormatListText(EvalToText("1,-x", true)), "1,-3");
    // The shown list has no brackets, and "+2" loses its sign.
    EXPECT_EQ(FormatListText(EvalToText("(-1,-x,+2)", true)), "-1,-3,2");
    EXPECT_EQ(EvalToText("(5,6,7)[-1]", true), ""); // an index below 1 gives nothing
    // An assignment does two things, both checked here: it gives the assigned value as its result
    // and stores it under the name.
    EXPECT_EQ(FormatListText(EvalToText("y=-x", true)), "-3");
    std::string v;
    // Asserted, not just expected: without a stored value, the comparison below would look at a
    // string that was never filled.
    ASSERT_TRUE(Memory().Get("y", v));
    EXPECT_EQ(FormatListText(v), "-3");
    // "e10" could be taken for an exponent, but no digit stands before the "e", so it is a name
    // that can be assigned to.
    EXPECT_EQ(FormatListText(EvalToText("e10=5", true)), "5");
    ASSERT_TRUE(Memory().Get("e10", v));
    // Compared without formatting: the plain number is stored just as it was typed.
    EXPECT_EQ(v, "5");
    EXPECT_EQ(TokenKind("e10"), kindVariable);
}

// Blanks never change a result, and every sign case agrees between the text and the compiled evaluator.
TEST_F(EngineTest, SignsAgreeWithBlanksAndCompiled) {
    AskForMissingVariables() = false;
    const char* texts[] = {"-x*-x", "2*-x", "2^-x", "-x^2", "2*-3^2", "-2^2", "1.1^+2.2/-1.1", "2^-x^2", "-Sin(x)"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        std::string spaced;
        // Puts a blank before every character, so "2^-x" becomes " 2 ^ - x". This also splits
        // numbers and names: "1.1" becomes " 1 . 1" and "Sin" becomes " S i n". The inner +=
        // returns the string itself, which is why the character can be appended in the same
        // statement.
        for (const char* p = t; *p; ++p) (spaced += ' ') += *p;
        // Compiled with "x" named as the variable; its value is given only at evaluation.
        const CompiledExpression c = CompileExpression(t, false, "x");
        // The compiled form receives 3 as an argument, while the text evaluator looks x up in
        // memory, so the lambda stores it just before evaluating. The two texts must match
        // exactly, with no tolerance, so both evaluators have to round alike.
        EXPECT_EQ(EvalCompiledText(c, "x", 3), [&] {
            Memory().Set("x", "3");
            return EvalToText(t, true);
        }());
        // Relies on the x stored by the lambda above, so it has to come after that check.
        EXPECT_EQ(EvalToText(spaced, true), EvalToText(t, true));
    }
}

} // namespace
} // namespace drovane

namespace drovane {
namespace {

struct ShownCase {
    const char* list;
    // An int and not a uint8_t, because a stream would print the latter as a character in the
    // case's description.
    int decimals;
    const char* shown;
};
// Prints the number of decimals along with the list, since the expected text depends on both. Like
// the other PrintTo, it is found through the namespace of its argument.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << '"' << c.list << "\" at " << c.decimals;
}

// Stores no variables: the lists are formatted and not evaluated, so the "x" in one of them passes
// through as it stands.
class ShownOnceTest : public EngineTest, public ::testing::WithParamInterface<ShownCase> {};

// A list is shown with each number formatted once: a value just above 10^-d stays in fixed point.
TEST_P(ShownOnceTest, FormatsEachNumberOnce) {
    // FormatListText takes no number of decimals and reads this engine setting, so it must be set
    // before the call.
    Decimals() = static_cast<uint8_t>(GetParam().decimals);
    EXPECT_EQ(FormatListText(GetParam().list), GetParam().shown);
}

// At 3 decimals 0.0014 is shown as 0.001, but 0.001 itself, being exactly 10^-3, is shown with an
// exponent. Formatting the first result a second time would therefore turn "0.001" into "
// 1.00000000000000E-0003", which is what these pairs detect. Elements that are not plain numbers,
// "x" and "1/3", stay unchanged, and 2.5 at 0 decimals rounds up to 3, not to the even 2.
INSTANTIATE_TEST_SUITE_P(Lists, ShownOnceTest,
                         ::testing::Values(ShownCase{"0.0014", 3, "0.001"}, ShownCase{"1.2E-10", 10, "0.0000000001"},
                                           ShownCase{"0.0014,x,0.0016", 3, "0.001,x,0.002"},
                                           ShownCase{" 1.40000000000000E-0003", 3, "0.001"},
                                           ShownCase{"0.001", 3, " 1.00000000000000E-0003"},
                                           ShownCase{"0.0105", 2, "0.01"}, ShownCase{"2.5,1/3", 0, "3,1/3"}));

} // namespace
} // namespace drovane

namespace drovane {
namespace {

// "," builds no longer list than Range and Array may: a doubling loop ("Loop(b=(b,b),[40])") stops with an
// error instead of growing until the machine's memory ends the process.
TEST_F(EngineTest, CommaListsAreCappedLikeRange) {
    AskForMissingVariables() = false;
    std::string half; // 5,000,000 elements of one digit: the two halves make exactly the limit
    // 5,000,000 digits and 4,999,999 commas make 9,999,999 characters, so the string is allocated
    // once and never grows in the loop.
    half.reserve(10000000);
    // The first element gets no comma, because a leading one would change the list.
    for (int i = 0; i < 5000000; ++i) half += i ? ",1" : "1";
    // Stored under a name so that the expressions below stay a few characters long while their
    // values are huge.
    Memory().Set("h", half);
    // 10,000,000 elements are still allowed. The expected length is both halves and the comma that
    // joins them, 19,999,999 characters; comparing lengths keeps a failure from printing the
    // lists.
    EXPECT_EQ(EvalToText("h,h", true).size(), 2 * half.size() + 1);
    // One element more, 10,000,001, must end in an error and not in a shortened list.
    EXPECT_ENGINE_ERROR(EvalToText("h,h,1", true), "EOverflow", "Lỗi tính toán, mảng quá dài");
}

} // namespace
} // namespace drovane
