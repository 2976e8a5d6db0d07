// SPDX-License-Identifier: GPL-3.0-or-later
#include <set>
#include <string>
#include <vector>

#include "engine/commands/completion.h"
#include "engine/core/functions.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

// The 61 built-in names and the 8 aggregate-form names of the language's definition, copied from it by
// hand: the description table must cover exactly these.
const std::set<std::string> kLanguageNames = {
    "Sin",     "Cos",    "Tg",       "Tan",     "Cotg",     "Cotan",  "Arcsin",    "Asin",      "Arccos",   "Acos",
    "Arctg",   "Arctan", "Atan",     "Arccotg", "Arccotan", "Acotan", "Sinh",      "Cosh",      "Tanh",     "Asinh",
    "Arcsinh", "Acosh",  "Arccosh",  "Atanh",   "Arctanh",  "Sqr",    "Sqrt",      "Exp",       "Ln",       "Log",
    "Log10",   "Log2",   "Abs",      "Trunc",   "Round",    "Fac",    "Factorial", "Fib",       "Ran",      "Rnd",
    "Random",  "Count",  "Prime",    "IsPrime", "Isprime",  "Max",    "Min",       "If",        "Logarit",  "Nck",
    "C",       "Npk",    "P",        "Roundto", "Int",      "Range",  "Find",      "FindFirst", "FindLast", "Gcd",
    "Lcm",     "Eqn",    "Equation", "Solve",   "Sum",      "Summa",  "Array",     "Loop",      "Loops"};

// Duplicates need their own check, because a name listed twice would collapse in the set and the
// final comparison would still pass. That comparison then fails for a missing name as well as for
// an extra one.
TEST(FunctionDescriptions, DescribeEveryNameOfTheLanguageOnce) {
    std::set<std::string> described;
    for (const FunctionDescription& f : FunctionDescriptions()) {
        EXPECT_TRUE(described.insert(std::string(f.name)).second) << f.name << " twice";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The bracket belongs to the prefix: for the name "C", a form beginning
        // "Cos(" fails.
        EXPECT_EQ(f.form.rfind(std::string(f.name) + "(", 0), 0u) << f.form;
        EXPECT_EQ(f.form.back(), ')') << f.form;
        EXPECT_FALSE(f.description.empty()) << f.name;
    }
    EXPECT_EQ(described, kLanguageNames);
}

struct StartCase {
    const char* text;
    // A byte offset into the text, equal to its length when the caret stands at the end; the table
    // also passes one beyond the end.
    std::size_t caret;
    std::size_t start; // npos: no list
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a failing row as
// text and caret.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" at " << c.caret;
}

class CompletionStartTable : public ::testing::TestWithParam<StartCase> {};

TEST_P(CompletionStartTable, OpensAfterTwoLettersOfAName) {
    const StartCase& c = GetParam();
    EXPECT_EQ(CompletionStart(c.text, c.caret), c.start);
}

constexpr std::size_t kNone = std::string_view::npos;

// Digits may continue a name but not supply its second character: "Log1" opens at 0, "x1" does not
// open. In the quote rows, three quotes before the caret leave a string open, while the two in
// "\"x\"+Nc" close it, so the name at 4 counts.
INSTANTIATE_TEST_SUITE_P(
    Table, CompletionStartTable,
    ::testing::Values(StartCase{"Nc", 2, 0}, StartCase{"nc", 2, 0}, StartCase{"1+Nc", 4, 2}, StartCase{"Sin(Nc", 6, 4},
                      StartCase{"Max(1,Nck", 9, 6}, StartCase{"Log1", 4, 0},
                      StartCase{"Nc+1", 2, 0},                               // caret inside the text
                      StartCase{"N", 1, kNone}, StartCase{"", 0, kNone},     // one letter is not enough
                      StartCase{"x1", 2, kNone}, StartCase{"1+(", 3, kNone}, // the second is no letter
                      StartCase{"2Nc", 3, kNone}, StartCase{"1E5", 3, kNone}, StartCase{"1.5ab", 5, kNone},
                      StartCase{"ab.cd", 5, kNone}, StartCase{"_ab", 3, kNone},         // numbers
                      StartCase{"\"Nc", 3, kNone}, StartCase{"a=\"x\"+\"Nc", 9, kNone}, // inside quotes
                      StartCase{"\"x\"+Nc", 6, 4},                                      // after them
                      StartCase{"1+2 // Nc", 9, kNone}, StartCase{"Nc", 5, kNone}));    // comment; past the end

class Completions : public EngineTest {};

TEST_F(Completions, OfferNckForNcWithItsFormAndDescription) {
    // 99 is no possible answer for this text, so the 2 expected below shows that the call wrote
    // the position itself.
    std::size_t start = 99;
    const std::vector<Completion> c = CompletionsAt("5+nc", 4, start);
    EXPECT_EQ(start, 2u);
    // Fatal, since c[0] must not be read from an empty list.
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0].name, "Nck");
    EXPECT_EQ(c[0].label, "Nck(n,k) — số tổ hợp chập k của n");
    EXPECT_TRUE(c[0].function());
    const std::vector<Completion> sum = CompletionsFor("Su");
    // Of the language's names only Sum and Summa begin with "Su".
    ASSERT_EQ(sum.size(), 2u);
    EXPECT_EQ(sum[0].label, "Sum(biểu thức,[x,đầu,cuối]) — tổng");
    EXPECT_EQ(sum[1].name, "Summa");
    EXPECT_TRUE(CompletionsAt("1+2 // Nc", 9, start).empty());
}

TEST_F(Completions, IncludeUserFunctionsAndVariablesSortedByName) {
    UserFunctions().Define("Sq(x)=x^2");
    Memory().Set("sqa", " 1.50000000000000E+0000");
    Memory().Set("sqlist", "1,2");
    // Does not begin with "sq", so it must be absent from the labels below.
    Memory().Set("other", "3");
    std::vector<std::string> labels;
    std::vector<bool> functions;
    for (const Completion& c : CompletionsFor("sq")) {
        labels.push_back(c.label);
        functions.push_back(c.function());
    }
    // The order ignores case: by plain byte values "Sqr" and "Sqrt" would come before "sqa". The
    // stored number appears in short form, 1.5, while the list keeps its text.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Sq(x) — hàm tự định nghĩa: x^2", "sqa — biến: 1.5", "sqlist — biến: 1,2",
                                        "Sqr(x) — bình phương của x", "Sqrt(x) — căn bậc hai của x"}));
    EXPECT_EQ(functions, (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(Completions, ShortenALongValue) {
    std::string list = "1";
    // The finished list is 291 bytes long: 192 digits and 99 commas.
    for (int i = 2; i <= 100; ++i) list += "," + std::to_string(i);
    Memory().Set("ans", list);
    const std::vector<Completion> c = CompletionsFor("an");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_LT(c[0].label.size(), 100u);
    // The ellipsis takes three bytes in UTF-8 and size() counts bytes, hence the last three are
    // compared.
    EXPECT_EQ(c[0].label.substr(c[0].label.size() - 3), "…");
}

} // namespace
} // namespace drovane
