// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>

#include "engine/calculus/aggregate.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/store/memory.h"
#include "tests/test_support.h"

using namespace drovane;
using drovane::test::EngineTest;

namespace {

// Gives results in their short list form, such as 2,5,10, so that expected texts need neither the
// padding nor the trailing comma.
std::string Shown(const std::string& expression, bool substitute = false) {
    return FormatListText(EvalToText(expression, substitute));
}

struct ValueCase {
    const char* expression;
    long double expected;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its expression;
// without it the report would show the struct's raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.expression;
}

class SumValues : public EngineTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SumValues, AddUpTheirTerms) {
    std::string text = EvalToText(GetParam().expression, false);
    // 23 characters are the place of the sign, one digit, the point, 14 decimals and a
    // six-character exponent such as E+0000. A sum returned in short form would pass the numeric
    // check below, so the size is checked as well.
    EXPECT_EQ(text.size(), 23u) << "internal number form: " << text;
    EXPECT_NEAR(static_cast<double>(ParseNumber(text)), static_cast<double>(GetParam().expected), 1e-12);
}

// The rows also fix how bounds round: a half goes to the even neighbour, so [x,1,2.5] ends at 2
// and gives 3, while [x,1,3.5] ends at 4 and gives 10. A backwards range gives 0. From -300 to 301
// the sines cancel in pairs and Sin(301) is left, so a term lost or counted twice shows.
INSTANTIATE_TEST_SUITE_P(Table, SumValues,
                         ::testing::Values(ValueCase{"Sum(1/x!,[x,0,20])", std::exp(1.0L)},
                                           ValueCase{"Summa(1/x!,[x,0,20.5])", std::exp(1.0L)},
                                           ValueCase{"Sum(1,5,4,1+2*3)", 17}, ValueCase{"Sum(x,[x,3,1])", 0},
                                           ValueCase{"Sum(x,[x,1,2.5])", 3}, ValueCase{"Sum(x,[x,1,3.5])", 10},
                                           ValueCase{"Sum(x,[x,-2,2])", 0}, ValueCase{"Sum(x,[x,1,2*3])", 21},
                                           ValueCase{"Sum(Sum(x*y,[y,1,2]),[x,1,3])", 18},
                                           ValueCase{"Sum(Array(1,2,3))", 6}, ValueCase{"sum(2,3)", 5},
                                           // the range variable inside the name "Sum" stays untouched
                                           ValueCase{"Sum(u*Sum(1,[y,1,2]),[u,1,2])", 6},
                                           ValueCase{"Sum(m*Summa(m,[k,1,2]),[m,1,3])", 28},
                                           // Long ranges, whose terms are computed ahead in blocks: on
                                           // either side of a block's end and across many blocks.
                                           // Expected values: mpmath, sin(n/2)sin((n+1)/2)/sin(1/2)
                                           // and the like.
                                           ValueCase{"Sum(Sin(k),[k,1,255])", 1.45126612665555330711L},
                                           ValueCase{"Sum(Sin(k),[k,1,256])", 0.452058092548490608041L},
                                           ValueCase{"Sum(Sin(k),[k,1,257])", -0.121299082267052031438L},
                                           ValueCase{"Sum(Sin(k),[k,1,100000])", 1.84777710363037915663L},
                                           ValueCase{"Sum(Sin(k),[k,-300,301])", -0.558764049589089134386L},
                                           ValueCase{"Sum(Cos(k),[k,1,513])", -1.53114176706337929517L},
                                           ValueCase{"Sum(1/k,[k,1,1000])", 7.48547086055034491266L},
                                           ValueCase{"Sum(k^2,[k,1,600])", 72180100}));

// A plain body is compiled once; a body holding a form is rewritten as text for every k. Both must agree.
TEST_F(EngineTest, CompiledAndRewrittenBodiesAgree) {
    for (const char* body : {"x^2+1", "Sin(x)/x", "x!", "2^x-x", "(x-3)*(x+2)", "Sqrt(x)+Ln(x)", "Max(x,5)"}) {
        SCOPED_TRACE(body);
        std::string plain = std::string("Sum(") + body + ",[x,1,12])";
        // Sum(0,0) adds nothing to the value, but it makes the body one that holds a form, which
        // sends it down the rewriting path.
        std::string nested = std::string("Sum(") + body + "+Sum(0,0),[x,1,12])";
        long double compiled = EvalToNumber(plain, false);
        long double rewritten = EvalToNumber(nested, false);
        long double direct = 0;
        // A third result that uses no range: each k is put into the body and evaluated on its own,
        // so an error shared by both paths still shows.
        for (int k = 1; k <= 12; ++k) direct += SubstituteAndEvaluate(body, "x", k);
        // The tolerance is relative, as the factorials alone add up to 522956313. A new body whose
        // sum is 0 would leave no tolerance at all.
        EXPECT_NEAR(static_cast<double>(compiled), static_cast<double>(rewritten), 1e-9 * std::fabs(double(direct)));
        EXPECT_NEAR(static_cast<double>(compiled), static_cast<double>(direct), 1e-9 * std::fabs(double(direct)));
    }
}

TEST_F(EngineTest, ArrayWritesEveryValueWithATrailingComma) {
    EXPECT_EQ(EvalToText("Array(x^2+1,[x,1,3])", false),
              " 2.00000000000000E+0000, 5.00000000000000E+0000, 1.00000000000000E+0001,");
    EXPECT_EQ(Shown("Array(x^2+1,[x,1,5])"), "2,5,10,17,26");
    EXPECT_EQ(EvalToText("Array(x,[x,3,1])", false), "");
    EXPECT_EQ(EvalToText("Array(1,2,3)", false), "1,2,3,");
    // The inner bound is the outer variable, so x must reach the inner brackets before the inner
    // sum runs: 1*1 = 1, 2*(1+2) = 6, 3*(1+2+3) = 18.
    EXPECT_EQ(Shown("Array(Sum(x*y,[y,1,x]),[x,1,3])"), "1,6,18");
    // Over several blocks of terms computed ahead: each value once, in order.
    std::string squares;
    for (int k = -5; k <= 600; ++k) squares += (squares.empty() ? "" : ",") + std::to_string(k * k);
    EXPECT_EQ(Shown("Array(x*x,[x,-5,600])"), squares);
}

// Bodies and bounds read the stored variables, but never the range's own name.
TEST_F(EngineTest, RangeBodiesAndBoundsReadStoredVariables) {
    Memory().Reset();
    Memory().Set("a", "2");
    Memory().Set("n", "3");
    // A decoy: if the body took this x instead of the range's, the first sum below would be
    // 3*100*2 = 600 instead of (1+2+3)*2 = 12.
    Memory().Set("x", "100");
    EXPECT_EQ(Shown("Sum(x*a,[x,1,3])", true), "12");
    EXPECT_EQ(Shown("Sum(x,[x,1,n])", true), "6");
    // The range name matches in either case: X in the brackets binds the x of the body. The bound
    // n+1 is 4, so the sum is 1+2+3+4 = 10.
    EXPECT_EQ(Shown("Sum(x,[X,1,n+1])", true), "10");
    EXPECT_EQ(Shown("Array(pi*x,[x,1,2])", true), "3.1415926536,6.2831853072"); // mpmath
    EXPECT_EQ(Shown("Sum(Sum(x*y*a,[y,1,x]),[x,1,n])", true), "50");
    // The list shape is evaluated with substitution.
    EXPECT_EQ(Shown("Sum(a,n,1)", true), "6");
    EXPECT_EQ(Shown("Array(a,n)", true), "2,3");
}

TEST_F(EngineTest, LoopRepeatsWithSideEffectsAndSetsANS) {
    Memory().Set("x", "1");
    // Repeating x = Sqrt(x)+1 settles at the golden ratio squared, about 2.618, because its root
    // plus 1 is the same number again. Near it each pass leaves about 0.31 of the error, so 100
    // passes from 1 end far below the tolerance.
    long double golden = (1 + std::sqrt(5.0L)) / 2;
    EXPECT_NEAR(static_cast<double>(ParseNumber(EvalToText("Loop(x=Sqrt(x)+1,[100])", true))),
                static_cast<double>(golden * golden), 1e-12);
    std::string ans;
    ASSERT_TRUE(Memory().Get("ANS", ans));
    EXPECT_NEAR(static_cast<double>(ParseNumber(ans)), static_cast<double>(golden * golden), 1e-12);

    Memory().Set("k", "0");
    // The count is itself evaluated, here to 5, and each pass must read the k that the pass before
    // it stored.
    EXPECT_EQ(Shown("Loops(k=k+1,[2+3])", true), "5");
    std::string k;
    Memory().Get("k", k);
    EXPECT_EQ(FormatListText(k), "5");
}

TEST_F(EngineTest, LoopOfNoRepetitionsIsEmptyAndStoresNothing) {
    EXPECT_EQ(EvalToText("Loop(x+1,[0])", true), "");
    EXPECT_EQ(EvalToText("Loop(x+1,[-3])", true), "");
    // An index of -1 means the name is not stored, so nothing earlier in this test may set ANS.
    EXPECT_EQ(Memory().IndexOf("ANS"), -1);
}

struct ErrorCase {
    const char* expression;
    const char* kind;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.expression;
}

class FormErrors : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

// In nested forms the outermost replacement wins: a failing Sum inside Array reports Array's
// message, and the other way round. Loop reports a message of its own just for the row without a
// repetition count.
TEST_P(FormErrors, ReplaceTheInnerError) {
    EXPECT_ENGINE_ERROR(EvalToText(GetParam().expression, false), GetParam().kind, GetParam().message);
}

// Some rows fail in the running sum, not in a term: 1E+4932 can be held, but two of them pass the
// largest 80-bit long double, about 1.19E+4932. With terms of 4E+4929 this happens at the 298th,
// since 297 of them still make only 1.188E+4932.
INSTANTIATE_TEST_SUITE_P(
    Table, FormErrors,
    ::testing::Values(ErrorCase{"Sum(1/x,[x,0,2])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(Ln(x),[x,0,2])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(1/0)", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(x,[x,1])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(x^1E+4000,[x,2,3])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(1E+4932,[x,1,2])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(1E+4932,1E+4932)", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      // a term, or the running sum, failing after the first block of terms
                      ErrorCase{"Sum(1/(x-300),[x,1,1000])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(Ln(x-700),[x,1,1000])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Sum(4E+4929,[x,1,600])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      ErrorCase{"Array(1/(x-300),[x,1,600])", "EMathError", "Biểu thức vào Array bị lỗi"},
                      ErrorCase{"Array(1/x,[x,0,1])", "EMathError", "Biểu thức vào Array bị lỗi"},
                      ErrorCase{"Array(Sum(1/y,[y,0,1]),[x,1,2])", "EMathError", "Biểu thức vào Array bị lỗi"},
                      ErrorCase{"Sum(Array(1/0),[x,1,2])", "EMathError", "Biểu thức vào tổng bị lỗi"},
                      // Loop has no handling of its own: the inner error comes through.
                      ErrorCase{"Loop(1/0,[2])", "EDivByZero", "Lỗi chia cho 0"},
                      ErrorCase{"Loop(b[1],[2])", "EOverflow", "Lỗi tính toán, POP từ Stack rỗng"},
                      ErrorCase{"Loop(1+1)", "EMathError", "Biểu thức vào Loop bị lỗi"}));

TEST_F(EngineTest, StopRequestEndsALongSumUnreplaced) {
    // The stop is requested from the progress callback, so the test relies on the evaluator
    // calling back while the sum runs; otherwise all 100 million terms would be added.
    SetProgressCallback([] { RequestStop(); });
    EXPECT_ENGINE_ERROR(EvalToText("Sum(x,[x,1,100000000])", false), "EAbort", "Đã dừng tính toán");
    // The stop passes through two forms here, and neither may turn it into its own EMathError.
    EXPECT_ENGINE_ERROR(EvalToText("Array(Sum(x,[x,1,100000000]),[y,1,2])", false), "EAbort", "Đã dừng tính toán");
}

struct ReplaceCase {
    const char* text;
    const char* name;
    const char* expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.name << " in " << c.text;
}

class WholeNames : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(WholeNames, AreReplacedOnlyOnTheirOwn) {
    EXPECT_EQ(ReplaceWholeName(GetParam().text, GetParam().name, "(1)"), GetParam().expected);
}

// A digit before a name does not join it, so 2a becomes 2(1), while a digit after it does, so x2
// stays; letters and & join too. The E of a number's exponent is left alone, but a lone E is
// replaced. Range brackets get no special treatment: replacing y also changes [y,1,2], so a caller
// that must keep the range's name has to see to that itself.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNames,
    ::testing::Values(ReplaceCase{"Exp(x)", "x", "Exp((1))"}, ReplaceCase{"Tan(a)", "a", "Tan((1))"},
                      ReplaceCase{"2a+a", "a", "2(1)+(1)"}, ReplaceCase{"x2*x", "x", "x2*(1)"},
                      ReplaceCase{"ax-a", "a", "ax-(1)"}, ReplaceCase{"a&b+a", "a", "a&b+(1)"},
                      ReplaceCase{"Sum(u*y,[y,1,2])", "u", "Sum((1)*y,[y,1,2])"},
                      ReplaceCase{"Sum(u*y,[y,1,2])", "y", "Sum(u*(1),[(1),1,2])"},
                      ReplaceCase{"x/( 2.00000000000000E+0000)", "E", "x/( 2.00000000000000E+0000)"},
                      ReplaceCase{"E*2", "E", "(1)*2"}, ReplaceCase{"Ab(b)", "Ab", "(1)(b)"},
                      ReplaceCase{"", "x", ""}));

} // namespace
