// SPDX-License-Identifier: GPL-3.0-or-later
#include <limits>
#include <random>

#include "engine/core/evaluator.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

// One row of the result table. A computed number has a fixed shape: a blank or minus, 15
// significant digits and a four-digit exponent. Comparisons give a bare 1 or 0, and an operand
// that no arithmetic touches keeps its own text, so "1,2,3" comes back unchanged.
struct EvalCase {
    const char* text;
    const char* result; // the text EvalToText returns, without substitution
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EvalCase. Without it a failing parameter is printed as raw bytes, here two pointers that say
// nothing about the formula.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Each EvalCase becomes a test of its own on the engine fixture, so one wrong row does not hide
// the rows after it.
class EvalToTextTest : public EngineTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(EvalToTextTest, ResultText) {
    SCOPED_TRACE(std::string("text \"") + GetParam().text + "\"");
    // With false, names are not replaced from memory: a lone "x" comes back as "x", and in "x+1"
    // it counts as 0, which gives 1.
    EXPECT_EQ(EvalToText(GetParam().text, false), GetParam().result);
}

// Rows that pin less obvious rules: powers group from the left, so 2^3^2 is 8^2 = 64, and bind
// tighter than a leading minus, so -2^2 is -4. Each step is rounded to 15 digits: 1/3 becomes
// 0.333333333333333, and times 3 that is 0.999999999999999. Indexes start at 1, and a half goes to
// the even neighbour: [2.5] picks item 2, while [3.5] means item 4, past the end, and gives empty
// text. Arithmetic on a list uses its first item, so (4,5)+1 is 5. Missing closing brackets are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, EvalToTextTest,
    ::testing::Values(
        EvalCase{"1+2*3", " 7.00000000000000E+0000"}, EvalCase{"2^3^2", " 6.40000000000000E+0001"},
        EvalCase{"-2^2", "-4.00000000000000E+0000"}, EvalCase{"2*-3", "-6.00000000000000E+0000"},
        EvalCase{"7-", "-7.00000000000000E+0000"}, EvalCase{"1,2,3", "1,2,3"}, EvalCase{"(5,6,7)[2]", "6"},
        EvalCase{"(5,6,7)[0]", ""}, EvalCase{"(5,6,7)[4]", ""}, EvalCase{"(5,6,7)[0-1]", ""},
        EvalCase{"(5,6,7)[2.5]", "6"}, EvalCase{"(5,6,7)[3.5]", ""}, EvalCase{"3=3", "1"}, EvalCase{"3#3", "0"},
        EvalCase{"2<=2", "1"}, EvalCase{"2<2", "0"}, EvalCase{"3>=4", "0"}, EvalCase{"4>3", "1"},
        EvalCase{"5%", " 5.00000000000000E-0002"}, EvalCase{"4!", " 2.40000000000000E+0001"},
        EvalCase{"2.5!", " 3.32335097044784E+0000"}, EvalCase{"0!", " 1.00000000000000E+0000"}, EvalCase{"x", "x"},
        EvalCase{"", "0"}, EvalCase{"// nothing", ""}, EvalCase{"(4,5)+1", " 5.00000000000000E+0000"},
        EvalCase{"x+1", " 1.00000000000000E+0000"}, EvalCase{"2^0.5", " 1.41421356237310E+0000"},
        EvalCase{"(-2)^3", "-8.00000000000000E+0000"}, EvalCase{"0^0", " 1.00000000000000E+0000"},
        EvalCase{"0^0.5", " 0.00000000000000E+0000"}, EvalCase{"2^-2", " 2.50000000000000E-0001"}, EvalCase{"1:2", "2"},
        EvalCase{"1,2:3", "3"}, EvalCase{"-(1,2)", "-1.00000000000000E+0000"},
        EvalCase{"1/3*3", " 9.99999999999999E-0001"}, EvalCase{"2(3)", " 6.00000000000000E+0000"},
        EvalCase{"-2(1+2)^3", "-5.40000000000000E+0001"}, EvalCase{"(1+2)(3+4)", " 2.10000000000000E+0001"},
        EvalCase{"1E+4931*10", " 1.00000000000000E+4932"}, EvalCase{"1E-4940/1E+20", " 0.00000000000000E+0000"},
        EvalCase{"1+2 // 3", " 3.00000000000000E+0000"}, EvalCase{"((1", "1"}, EvalCase{"1==1", "1"},
        EvalCase{"0.1+0.2", " 3.00000000000000E-0001"}, EvalCase{"1.5..3+1", " 1.50100000000000E+0003"},
        EvalCase{"2,x", "2,x"}, EvalCase{"1 +  2", " 3.00000000000000E+0000"}));

// Kind and message are held as literal text, so a change to a name or wording the user reads fails
// here even when the engine's constants still agree with one another.
struct ErrorCase {
    const char* text;
    const char* kind;
    const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class EvalErrorTest : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EvalErrorTest, RaisesKindAndMessage) {
    SCOPED_TRACE(std::string("text \"") + GetParam().text + "\"");
    // The evaluation sits inside the macro, which needs to see the throw itself; an error of
    // another kind or with another message fails the row as well.
    EXPECT_ENGINE_ERROR(EvalToText(GetParam().text, false), GetParam().kind, GetParam().message);
}

// A result too large for the number type is EOverflow from + - * / and the factorial, but
// EMathError from a power. 2^0.5^100000 fails because it groups from the left: (2^0.5)^100000 is
// 2^50000, about 10^15051, whereas grouping from the right would give nearly 1. In "(1))+(2" the
// bracket counts balance, yet a bracket closes before its partner opens, so counting alone would
// not catch it.
INSTANTIATE_TEST_SUITE_P(Table, EvalErrorTest,
                         ::testing::Values(ErrorCase{"1/0", "EDivByZero", "Lỗi chia cho 0"},
                                           ErrorCase{"(-3)!", "EMathError", "Số nguyên âm không có giai thừa"},
                                           ErrorCase{"1/(2-2)", "EDivByZero", "Lỗi chia cho 0"},
                                           ErrorCase{"0^-1", "EMathError", "Lỗi khi xử lý hàm lũy thừa"},
                                           ErrorCase{"(-8)^(1/4)", "EMathError", "Lỗi khi xử lý hàm lũy thừa"},
                                           ErrorCase{"10^200000", "EMathError", "Lỗi khi xử lý hàm lũy thừa"},
                                           ErrorCase{"2^0.5^100000", "EMathError", "Lỗi khi xử lý hàm lũy thừa"},
                                           ErrorCase{"1E+4000*1E+4000", "EOverflow", "Floating point overflow"},
                                           ErrorCase{"1E+4932+1E+4932", "EOverflow", "Floating point overflow"},
                                           ErrorCase{"-1E+4932-1E+4932", "EOverflow", "Floating point overflow"},
                                           ErrorCase{"1E+4932/1E-10", "EOverflow", "Floating point overflow"},
                                           ErrorCase{"1E+5000+1", "EOverflow", "Floating point overflow"},
                                           ErrorCase{"30000!", "EOverflow", "Floating point overflow"},
                                           ErrorCase{"*5", "EInOutError", "Lỗi cú pháp, chương trình không hiểu ở:*"},
                                           ErrorCase{"5*", "EInOutError", "Lỗi cú pháp, chương trình không hiểu ở:*"},
                                           ErrorCase{"=1", "EInOutError", "Lỗi cú pháp, chương trình không hiểu ở:="},
                                           ErrorCase{"!", "EOverflow", "Lỗi tính toán, POP từ Stack rỗng"},
                                           ErrorCase{"*", "EOverflow", "Lỗi tính toán, POP từ Stack rỗng"},
                                           ErrorCase{"2**3", "EInOutError", "Lỗi cú pháp: **"},
                                           ErrorCase{"(1))+(2", "EInOutError", "Dấu đóng ngoặc, mở ngoặc không đúng"}));

TEST_F(EngineTest, AssignmentStoresTheTextAsItLies) {
    // An assignment has a value and can stand inside an expression: b=2 yields 2, and adding 1
    // gives the 3 stored in a. b keeps the text "2" as written, while a gets the formatted text of
    // a computed number.
    EXPECT_EQ(EvalToText("a=(b=2)+1", false), " 3.00000000000000E+0000");
    std::string v;
    EXPECT_TRUE(Memory().Get("b", v));
    EXPECT_EQ(v, "2");
    EXPECT_TRUE(Memory().Get("a", v));
    EXPECT_EQ(v, " 3.00000000000000E+0000");
    EvalToText("l=1,2", false); // "," binds looser than "=": l gets 1
    Memory().Get("l", v);
    EXPECT_EQ(v, "1");
    // The brackets make the list one operand, so l now receives both items, stored without the
    // brackets.
    EvalToText("l=(1,2)", false);
    Memory().Get("l", v);
    EXPECT_EQ(v, "1,2");
    EXPECT_EQ(EvalToText("x=5:x+1", true), " 1.00000000000000E+0000"); // substituted before x is stored
    // With a number on the left there is nothing to assign to, so "=" compares.
    EXPECT_EQ(EvalToText("3=3", false), "1");
}

TEST_F(EngineTest, SubstitutionPrecedesEvaluation) {
    Memory().Set("b", "9,8,7");
    // b[2] still reads the old list 9,8,7 and gives 8, although b is assigned earlier in the same
    // text. The name being assigned is left alone by the substitution; otherwise there would be no
    // target to store into.
    EXPECT_EQ(EvalToText("b=(1,3,2,4),b[2]", true), "1,3,2,4,8");
    Memory().Set("x", "1");
    // EvalToNumber takes this "=" as a comparison: with x holding 1, x=1 gives 1 and x=2 gives 0.
    // The Get below confirms that neither call stored anything, so x is still "1".
    EXPECT_EQ(EvalToNumber("x=1", true), 1);
    EXPECT_EQ(EvalToNumber("x=2", true), 0);
    std::string v;
    Memory().Get("x", v);
    EXPECT_EQ(v, "1");
    EXPECT_EQ(EvalToText("x=1", true), "1");
    EXPECT_EQ(EvalToNumber("", true), 0);
    // A list asked for as a number gives its first item.
    EXPECT_EQ(EvalToNumber("(4,5)", false), 4);
}

// A value that names itself, directly or through another, is bounded instead of overflowing the stack.
TEST_F(EngineTest, SelfReferenceIsBounded) {
    // Turned off so that the evaluations below do not turn to the host for a value; the failure
    // has to come from the nesting alone.
    AskForMissingVariables() = false;
    Memory().Set("a", "a+1");
    EXPECT_ENGINE_ERROR(EvalToText("a", true), "EStackOverflow", "Lỗi tính toán, lồng nhau quá sâu");
    // Neither value names itself here: p leads to q*2, q leads back to p. A check for direct
    // self-reference would miss this cycle, while a limit on depth catches it.
    Memory().Set("p", "q*2");
    Memory().Set("q", "p");
    EXPECT_ENGINE_ERROR(EvalToNumber("p+1", true), "EStackOverflow", "Lỗi tính toán, lồng nhau quá sâu");
    // The depth must be unwound while the error passes through. If a failed evaluation left its
    // count behind, later ones would start closer to the limit and sound formulas would begin to
    // fail; the plain 1+1 below checks that evaluation still works.
    EXPECT_EQ(State().nestingDepth, 0);
    EXPECT_EQ(EvalToText("1+1", true), " 2.00000000000000E+0000");
}

TEST_F(EngineTest, LongInputIsLinearAndNeedsNoDeepCallStack) {
    // Large enough that one call frame per bracket or operator would risk exhausting the call
    // stack, and that work growing with the square of the length would show as a very slow test.
    const int n = 100000;
    std::string nested = std::string(n, '(') + "1+2" + std::string(n, ')') + "*2";
    EXPECT_EQ(EvalToText(nested, false), " 6.00000000000000E+0000");
    std::string right = "1";
    // Builds 1+(1+(1+... with n brackets left open. No addition can be finished before the last
    // operand is read, so all n of them are pending at once; the sum is the first 1 plus n more.
    for (int i = 0; i < n; ++i) right += "+(1";
    EXPECT_EQ(EvalToNumber(right, false), n + 1); // closed by the bracket check
    std::string sum;
    for (int i = 0; i < n; ++i) sum += i ? "+1" : "1";
    EXPECT_EQ(EvalToNumber(sum, false), n);
    std::string list;
    for (int i = 0; i < n; ++i) list += i ? ",7" : "7";
    // Nothing in the list is computed, so the text must come back at its full length: 100000
    // sevens and 99999 commas, 199999 characters.
    EXPECT_EQ(EvalToText(list, false).size(), list.size());
}

struct Sample {
    const char* text;
};

// Compiled evaluation takes shortcuts; it must agree with the text evaluator on every result and error.
TEST_F(EngineTest, CompiledEvaluationAgreesWithTextEvaluation) {
    // The list mixes plain arithmetic with forms that need more care: lists, indexes, comparisons,
    // a name other than x, a trailing minus, an empty formula, and sums or function arguments that
    // nearly cancel.
    const char* formulas[] = {"x^3-3*x+2",
                              "(x+1)*(x-2)/(x^2+1)",
                              "1/x",
                              "x!",
                              "x%+x",
                              "-x",
                              "2*-x",
                              "x=1",
                              "x>=0.5",
                              "x#x",
                              "(x,2)[2]",
                              "x,x",
                              "x:2",
                              "y+x",
                              "(x+1)2",
                              "2x",
                              "x^x",
                              "0^x",
                              "x^-1",
                              "7-",
                              "x-",
                              "1E+4931*x",
                              "(-8)^x",
                              "x*1E+4000",
                              "Max(x,2)",
                              "Sin(x)",
                              "(1,2)+x",
                              "x[1]",
                              "3",
                              "",
                              "x/0.1",
                              "1/3+x/7",
                              "-(x)^2",
                              "x^60",
                              "x*99999999999999+x",
                              "(x*10)!+1",
                              "Fib(x*50)",
                              "Sqr(x*1E8)",
                              "x-0.9999999999",
                              "Sin(x*3.14159265358979)",
                              "x*3-1",
                              "Tan(x*1.5707963267949)"};
    // Chosen for edges: zero and negative zero, negatives that some powers and factorials refuse,
    // a value with no finite decimal form (1/3), and sizes from 1e-20 to 1e300.
    const Extended xs[] = {0, 1, -1, 0.5L, 2, -2.5L, 3, 1e-20L, 12345.678L, 1e300L, -0.0L, 1.0L / 3, 20};
    for (const char* f : formulas) {
        const CompiledExpression c = CompileExpression(f, false, "x");
        for (Extended x : xs) {
            std::string text = f;
            std::string viaText, viaCompiled;
            for (std::size_t p; (p = text.find('x')) != std::string::npos;) {
                text.replace(p, 1, std::string("(").append(FormatNumber(false, x)).append(")"));
            }
            // The text evaluator on the program with the variable replaced, as the compiled form is defined.
            TextStack program = c.program();
            // Entries are numbered from 1 and compared whole, so the x in Max is not touched. The
            // value goes in as its formatted text, so the compiled run, which is handed x as an
            // Extended, must agree with a run that starts from that text.
            for (int i = 1; i <= program.count(); ++i)
                if (program[i] == "x") program[i] = FormatNumber(false, x);
            try {
                // A result is marked with "=" so that it can never equal an error report; failures
                // are compared by kind and message together. The text run made here is the
                // reference for both runs that follow.
                viaText = std::string("=").append(EvalPostfixOnTexts(program));
            } catch (const EngineError& e) {
                viaText = e.Report();
            }
            std::string viaNumbers;
            try {
                viaNumbers = std::string("=").append(EvalPostfix(program));
            } catch (const EngineError& e) {
                viaNumbers = e.Report();
            }
            EXPECT_EQ(viaNumbers, viaText) << f << " at " << FormatNumber(false, x);
            try {
                viaCompiled = std::string("=").append(EvalCompiledText(c, "x", x));
                // The numeric entry point is called after the text one and inside the same try. If
                // it alone throws, viaCompiled is overwritten with the report and the comparison
                // with viaText fails.
                Extended v = EvalCompiled(c, "x", x);
                EXPECT_EQ(v, ParseNumber(viaCompiled.substr(1))) << f << " at " << FormatNumber(false, x);
            } catch (const EngineError& e) {
                viaCompiled = e.Report();
            }
            EXPECT_EQ(viaCompiled, viaText) << f << " at " << FormatNumber(false, x);
        }
        // A sampler over all of them at once, in blocks where the program allows: the same values.
        CompiledSampler sampler(c, "x");
        Extended values[std::size(xs)];
        // Returns how many samples from the front were computed before the first that fails. For
        // 1/x the first sample is 0, so ok is 0, the loop below checks nothing, and only the
        // failure itself is confirmed.
        const int ok = sampler.TryAtEach(xs, static_cast<int>(std::size(xs)), values);
        for (int i = 0; i < ok; ++i) {
            Extended one;
            ASSERT_TRUE(TryEvalCompiledAtX(c, xs[i], one)) << f << " at " << FormatNumber(false, xs[i]);
            EXPECT_EQ(values[i], one) << f << " at " << FormatNumber(false, xs[i]);
        }
        if (ok < static_cast<int>(std::size(xs))) {
            Extended one;
            // Stopping early is allowed only at a sample that fails on its own too; without this
            // check, a sampler that gave up for no reason would pass.
            EXPECT_FALSE(TryEvalCompiledAtX(c, xs[ok], one)) << f << " at " << FormatNumber(false, xs[ok]);
        }
    }
}

// The block sampler computes the plain arithmetic of a step over a whole block and looks again only at
// the samples near 10^15, past the range, cancelling or failing: every sample of a dense grid (integers
// among them, whose products reach 10^15 and go by their digits) must hold what one evaluation there
// gives, and each failure must come where one evaluation fails.
TEST_F(EngineTest, TheBlockSamplerGivesEverySampleItsOwnValue) {
    // Several formulas meet their hard spots on the grid itself: x^8-2^24 cancels to 0 at x = 8
    // and -8, and (x*100)^8 passes 10^15 between the samples 0.72 and 0.8, so one block holds
    // values on both sides of that limit.
    const char* formulas[] = {"x^2-1",
                              "x^3-x",
                              "x^4*x^4",
                              "x^5-5*x^3+4*x",
                              "x^6/64-1",
                              "x^7+x",
                              "x^8-2^24",
                              "(x*100)^8",
                              "(x*1E7)^8",
                              "1/(x-2)",
                              "2-x",
                              "5/x",
                              "x*x*x*1E13",
                              "x+1-x",
                              "(x+0.0015*x)-x",
                              "(x-1)-(x-1.0000001)",
                              "x^2.5",
                              "x^9",
                              "-x^3"};
    constexpr int n = 1000;
    std::vector<Extended> xs(n + 1), values(n + 1);
    // Multiplying before dividing keeps the whole-number samples exact: k = 525 gives -40 +
    // 42000/1000 = 2 and k = 500 gives 0. Scaling a rounded step of 0.08 could miss both, and with
    // them the divisions by zero counted below.
    for (int k = 0; k <= n; ++k) xs[k] = -40 + 80.0L * k / n; // every 25th an integer
    for (const char* f : formulas) {
        const CompiledExpression c = CompileExpression(f, false, "x");
        CompiledSampler sampler(c, "x");
        int failures = 0;
        // The loop has no step of its own: i moves past the good samples and then past the failing
        // one, and sampling resumes there with the remaining count. A failure at the last sample
        // leaves i at n + 1, which ends the loop before the vectors are indexed out of range.
        for (int i = 0; i <= n;) {
            const int ok = sampler.TryAtEach(&xs[i], n + 1 - i, &values[i]);
            for (int j = i; j < i + ok; ++j) {
                Extended one;
                ASSERT_TRUE(TryEvalCompiledAtX(c, xs[j], one)) << f << " at " << FormatNumber(false, xs[j]);
                ASSERT_EQ(values[j], one) << f << " at " << FormatNumber(false, xs[j]);
            }
            i += ok;
            if (i <= n) {
                Extended one;
                // The sampler stopped here, so a single evaluation has to fail here as well.
                ASSERT_FALSE(TryEvalCompiledAtX(c, xs[i], one)) << f << " at " << FormatNumber(false, xs[i]);
                ++failures;
                ++i;
            }
        }
        // The failures where they must be: x = 2, x = 0, x < 0.
        const std::string name = f;
        if (name == "1/(x-2)" || name == "5/x") {
            EXPECT_EQ(failures, 1) << f;
        } else if (name == "x^2.5") {
            // The negative samples are k = 0 to 499, which is 500 or n / 2; x = 0 at k = 500 is
            // not among the failures.
            EXPECT_EQ(failures, n / 2) << f;
        }
    }
}

// The bounded run stands in for the rounded one wherever its bound is known: the value every sample has
// must lie within it. The values at 15 digits differ from the doubles by up to 5e-15 of each step's value
// (x/3 at 1), so a bound that forgets the rounding fails here; one that knows nothing would be of no use,
// so most bounds of a plain formula must be known.
TEST_F(EngineTest, TheBoundedSamplerHoldsEverySampleWithinItsBound) {
    // known: how many of the bounds are known, -1 none, 0 any number, 1 nine in ten at least
    const struct {
        const char* formula;
        // Whether BoundAtEach accepts the formula at all. In the table, functions, comparisons,
        // factorials, lists, the fractional power and x^9 are refused, while x^8 is still taken.
        bool bounded;
        int known;
    } cases[] = {
        {"x^5-5*x^3+4*x", true, 1},
        {"x/3", true, 1},
        {"x/3*3-x", true, 0},
        {"(x/7)^8-x^2", true, 1},
        {"1/(x-2)", true, 1},
        {"5/x", true, 1},
        {"-x^3+x", true, 1},
        {"2*3*x-1/3", true, 1},
        {"(2+1)^2-x", true, 1},
        {"x*x*x*1E13", true, 0},
        {"(x+0.0015*x)-x", true, -1},
        {"0.1*x-0.03", true, 1},
        {"1E-300*x*1E-10", true, 0},
        {"-(x-1/3)", true, 1},
        {"x^2-1E-12", true, 1},
        {"7", true, 1},
        {"Sin(x)", false, 0},
        {"x>1", false, 0},
        {"x^2.5", false, 0},
        {"x^9", false, 0},
        {"x!", false, 0},
        {"x,1", false, 0},
    };
    constexpr int n = 2000;
    std::vector<Extended> xs(n + 1), values(n + 1);
    // Samples with k divisible by 3 stay on the plain grid, the others are shifted slightly to
    // give them more digits. k = 1050 is not shifted and gives exactly 2, where 1/(x-2) has no
    // value; k = 1000 is shifted, so 5/x never meets 0.
    for (int k = 0; k <= n; ++k) xs[k] = -40 + 80.0L * k / n + (k % 3 ? 1e-9L * k : 0); // integers too
    std::vector<double> approx(n + 1), bounds(n + 1);
    for (const auto& c : cases) {
        const CompiledExpression compiled = CompileExpression(c.formula, false, "x");
        CompiledSampler sampler(compiled, "x");
        ASSERT_EQ(sampler.BoundAtEach(xs.data(), n + 1, approx.data(), bounds.data()), c.bounded) << c.formula;
        // After a refusal the arrays are not read; the refusal itself is what the row checks.
        if (!c.bounded) continue;
        int known = 0;
        for (int k = 0; k <= n; ++k) {
            // An infinite bound means nothing is known about the sample, and the negated test also
            // skips a NaN. A sample without a value must be reported this way, because a finite
            // bound requires the evaluation below to succeed.
            if (!(bounds[k] < std::numeric_limits<double>::infinity())) continue;
            ++known;
            Extended one;
            ASSERT_TRUE(TryEvalCompiledAtX(compiled, xs[k], one)) << c.formula << " at " << FormatNumber(false, xs[k]);
            // The comparison is made in Extended: widening the doubles is exact, so the conversion
            // adds no error that could hide or cause a miss.
            ASSERT_LE(std::fabs(one - static_cast<Extended>(approx[k])), static_cast<Extended>(bounds[k]))
                << c.formula << " at " << FormatNumber(false, xs[k]);
        }
        if (c.known < 0) {
            EXPECT_EQ(known, 0) << c.formula << ": a sum that cancels is the rounded run's alone";
        } else if (c.known > 0) {
            // n * 9 / 10 is 1800 of the 2001 samples, which leaves room for those near a pole or a
            // cancelling sum.
            EXPECT_GE(known, n * 9 / 10) << c.formula;
        }
    }
}

TEST_F(EngineTest, CompiledEntryPoints) {
    const CompiledExpression c = CompileExpression("1/x", false, "x");
    Extended v = 99;
    EXPECT_FALSE(TryEvalCompiledAtX(c, 0, v));
    EXPECT_TRUE(TryEvalCompiledAtX(c, 2, v));
    EXPECT_EQ(v, 0.5L);
    EXPECT_EQ(EvalCompiledText(c, "x", 4), " 2.50000000000000E-0001");
    // Another name: "x" stays a name and reads as 0.
    EXPECT_ENGINE_ERROR(EvalCompiled(c, "t", 4), "EDivByZero", "Lỗi chia cho 0");
    const CompiledExpression copy = c;
    // A copy must be usable on its own; 1/8 is exact in binary, so strict equality is fair.
    EXPECT_EQ(EvalCompiled(copy, "x", 8), 0.125L);
    // The postfix program holds 1, x and /, still three entries after the evaluations above.
    EXPECT_EQ(c.program().count(), 3);
    // The excluded name is left for the caller; others are substituted when compiled.
    Memory().Set("k", "10");
    // k is replaced by 10 during compilation and x is kept, so x = 3 gives 9 + 10 = 19. x has no
    // stored value here, and the empty host.asked shows that compiling did not ask the user for
    // it.
    const CompiledExpression withK = CompileExpression("x^2+k", true, "x");
    EXPECT_EQ(EvalCompiled(withK, "x", 3), 19);
    EXPECT_TRUE(host.asked.empty());
}

// Near a root the rounded steps give 0 over a band of x (a sum below its operands' rounding is 0); the
// values kept to full width still tell on which side of the root x lies. Expected: mpmath at 40 digits.
TEST_F(EngineTest, FullWidthValuesTellTheSideOfARootInsideTheRoundedBand) {
    struct Row {
        const char* f;
        Extended x, full;
    };
    // The first x lies about 5e-15 above the root of 2, and the slope there is about 2.83, which
    // gives +1.4e-14. The second lies just below its root, so the full value is negative. Both
    // signs are covered while the rounded run gives 0 for each.
    const Row rows[] = {
        {"x^2-2", 1.4142135623731L, 1.400410360360999999e-14L},
        {"Exp(x)-1.00001", 0.00000999995L, -3.333341666616666444e-16L},
    };
    for (const Row& row : rows) {
        const CompiledExpression c = CompileExpression(row.f, false, "x");
        // The starting values differ from the expected ones, so a call that returns true without
        // writing its result is caught.
        Extended rounded = 1, full = 0;
        ASSERT_TRUE(TryEvalCompiledAtX(c, row.x, rounded)) << row.f;
        EXPECT_EQ(rounded, 0) << row.f;
        ASSERT_TRUE(TryEvalCompiledAtXKeepingDigits(c, row.x, full)) << row.f;
        // EXPECT_NEAR works in double, which is enough here: the differences are already tiny, and
        // a double holds 1.4e-14 with an error far below the 5e-19 allowed.
        EXPECT_NEAR(static_cast<double>(full), static_cast<double>(row.full), 5e-19) << row.f;
    }
    // Where the expression fails, and where a step needs the texts (a factorial past the range of numbers).
    Extended v = 0;
    EXPECT_FALSE(TryEvalCompiledAtXKeepingDigits(CompileExpression("1/x", false, "x"), 0, v));
    // False does not always mean that the expression has no value: 30! is about 2.65E+32, yet this
    // entry point declines it. A caller must not read false as proof of an error at x.
    EXPECT_FALSE(TryEvalCompiledAtXKeepingDigits(CompileExpression("x!", false, "x"), 30, v));
}

} // namespace
} // namespace drovane
