// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/tokenizer.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

std::string Joined(const TextStack& s) {
    std::string out;
    for (int i = 1; i <= s.count(); ++i) out += (i > 1 ? " " : "") + s[i];
    return out;
}

struct TokenCase {
    const char* text;
    const char* infix;   // tokens joined by one space
    const char* postfix; // the program, joined the same way
};
// GoogleTest finds this by argument type and names a failing row by its text.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TokenizeTest : public EngineTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(TokenizeTest, InfixTokensAndPostfixProgram) {
    const TokenCase& c = GetParam();
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    const TextStack infix = Tokenize(c.text);
    EXPECT_EQ(Joined(infix), c.infix);
    EXPECT_EQ(Joined(ToPostfix(infix)), c.postfix);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TokenizeTest,
    ::testing::Values(
        TokenCase{"1+2*3", "1 + 2 * 3", "1 2 3 * +"}, TokenCase{"a>=b", "a >= b", "a b >="},
        TokenCase{"x<>y", "x < > y", "x < y >"}, TokenCase{"Pi+X", "pi + x", "pi x +"},
        TokenCase{"sin(x)", "Sin ( x )", "x Sin"}, TokenCase{"Sin3", "Sin ( 3 )", "3 Sin"},
        TokenCase{"sin3", "sin3", "sin3"}, TokenCase{"Sqrt2.25x", "Sqrt ( 2.25 ) * x", "2.25 Sqrt x *"},
        TokenCase{"Log10", "Log ( 10 )", "10 Log"}, TokenCase{"2^-1", "2 ^ -1", "2 -1 ^"},
        TokenCase{"1.5..3", "1.5E+3", "1.5E+3"}, TokenCase{"4...2", "4E-2", "4E-2"},
        TokenCase{"1.5E-3", "1.5E-3", "1.5E-3"}, TokenCase{"(1,3,4,2)[2]", "( 1,3,4,2 ) [ 2 ]", "1,3,4,2 2 ["},
        TokenCase{"a=1+(b=2)", "a = 1 + ( b = 2 )", "a 1 b 2 = + ="},
        TokenCase{"Max(1,2,3)", "Max ( 1,2,3 )", "1,2,3 Max"}, TokenCase{"2^3^2", "2 ^ 3 ^ 2", "2 3 ^ 2 ^"},
        TokenCase{"2*-x", "2 * ( 0 - x )", "2 0 x - *"}, TokenCase{"a==1", "a == 1", "a 1 =="},
        TokenCase{"b[2]", "b [ 2 ]", "b 2 ["}, TokenCase{"5%+4!", "5 % + 4 !", "5 % 4 ! +"},
        TokenCase{"1$+?2", "1 + 2", "1 2 +"}, TokenCase{"x2+&y", "x2 + &y", "x2 &y +"},
        // the implicit product
        TokenCase{"2(3)", "2 * ( 3 )", "2 3 *"}, TokenCase{"2x", "2 * x", "2 x *"},
        TokenCase{"-2(1+2)^3", "0 - 2 * ( 1 + 2 ) ^ 3", "0 2 1 2 + 3 ^ * -"},
        TokenCase{"(x+1)2", "( x + 1 ) * 2", "x 1 + 2 *"}, TokenCase{"(x+1)y", "( x + 1 ) * y", "x 1 + y *"},
        TokenCase{"3Sin(x)", "3 * Sin ( x )", "3 x Sin *"}, TokenCase{"x(2)", "x * ( 2 )", "x 2 *"},
        // a name typed small is a function only where one has that name; typed capital it is a call
        TokenCase{"x(x+1)", "x * ( x + 1 )", "x x 1 + *"}, TokenCase{"X(2)", "X ( 2 )", "2 X"},
        TokenCase{"sin(x)", "Sin ( x )", "x Sin"}, TokenCase{"2pi(r)", "2 * pi * ( r )", "2 pi * r *"},
        TokenCase{"2*-(3)", "2 * ( 0 - ( 3 ) )", "2 0 3 - *"}, TokenCase{"b[2]3", "b [ 2 ] 3", "b 2 [ 3"},
        TokenCase{"(a)=5", "( a ) = 5", "a 5 ="}, TokenCase{"5!=7", "5 # 7", "5 7 #"},
        TokenCase{"5%=1", "5 % = 1", "5 % 1 ="}, TokenCase{"1*=2", "1 * = 2", "1 * 2 ="},
        TokenCase{"2#=3", "2 #= 3", "2 3 #="}, TokenCase{"Range(1,4)[2]", "Range ( 1,4 ) [ 2 ]", "1,4 Range 2 ["},
        TokenCase{"1e-5", "1E-5", "1E-5"},
        // a typed list of numbers is one token, the text the "," steps would have joined; elements that
        // something binds tighter than "," stay tokens of their own, and so does a run before a stray ")"
        TokenCase{"1,_2.5,1.5..3", "1,-2.5,1.5E+3", "1,-2.5,1.5E+3"},
        TokenCase{"x+1,2,3", "x + 1 , 2,3", "x 1 + 2,3 ,"}, TokenCase{"1,2+3", "1 , 2 + 3", "1 2 3 + ,"},
        TokenCase{"1,2,3x,4", "1,2 , 3 * x , 4", "1,2 3 x * , 4 ,"}, TokenCase{"a=1,2", "a = 1 , 2", "a 1 = 2 ,"},
        TokenCase{"(1,2)[3,4]", "( 1,2 ) [ 3 , 4 ]", "1,2 3 4 , ["}, TokenCase{"1,2)", "1 , 2 )", "1 2 ,"},
        TokenCase{"(5,1.2.3,4)", "5 , 1.2.3 , 4", "5 , 4 ,"}, TokenCase{"1:2,3", "1 : 2 , 3", "1 2 : 3 ,"},
        // as typed, decoded from the first, a middle or the last element on, and cut before the end
        TokenCase{"1,2.50,3", "1,2.50,3", "1,2.50,3"}, TokenCase{"_1,2,3", "-1,2,3", "-1,2,3"},
        TokenCase{"1,2,_3,4", "1,2,-3,4", "1,2,-3,4"}, TokenCase{"1,2,3..2", "1,2,3E+2", "1,2,3E+2"},
        TokenCase{"1,2,3+4", "1,2 , 3 + 4", "1,2 3 4 + ,"}, TokenCase{"1,_2,3+4", "1,-2 , 3 + 4", "1,-2 3 4 + ,"}));

// A long list typed as it reads is its own token: the text handed in is kept, not copied.
TEST_F(EngineTest, ALongTypedListIsTheTextItself) {
    std::string list;
    for (int k = 1; k <= 100000; ++k) list += (k > 1 ? "," : "") + std::to_string(k);
    const std::string typed = list;
    const char* const block = list.data();
    const TextStack tokens = Tokenize(std::move(list));
    ASSERT_EQ(tokens.count(), 1);
    EXPECT_EQ(tokens[1], typed);
    EXPECT_EQ(tokens[1].data(), block);
}

TEST_F(EngineTest, RootPositionIsTheOperatorAppliedLast) {
    // The expected values fit a count from 1 over the infix tokens with round brackets left out:
    // in (a+b) the plus is 2, and -x^2 is read as 0-x^2, so its minus is 2 as well. 0 means there
    // is no operator.
    const std::pair<const char*, int> cases[] = {{"a+b*c", 2}, {"Sin(x)", 1}, {"a*b+c", 4},
                                                 {"(a+b)", 2}, {"x", 0},      {"-x^2", 2}};
    for (const auto& [text, root] : cases) {
        // Starts at -1 so that the 0 expected for "x" has to be written by ToPostfix.
        int position = -1;
        ToPostfix(Tokenize(text), &position);
        EXPECT_EQ(position, root) << text;
    }
}

TEST(TokenizerTest, StrayClosingBracketPopsFromAnEmptyStack) {
    TextStack infix;
    infix.Push("1");
    infix.Push(")");
    EXPECT_ENGINE_ERROR(ToPostfix(infix), "EOverflow", "Lỗi tính toán, POP từ Stack rỗng");
}

TEST(TokenizerTest, PrioritiesBracketsAndPlainness) {
    // A higher number binds tighter. Operands such as x share 6 with the functions, and 100 is the
    // answer for a text like "$" that is no operator or operand.
    const std::pair<const char*, int> priorities[] = {
        {"!", 6}, {"%", 6},  {"Sin", 6}, {"x", 6}, {"^", 5}, {"*", 4}, {".", 4}, {"/", 4}, {"+", 3},   {"-", 3},
        {"#", 2}, {"<=", 2}, {"=", 2},   {">", 2}, {",", 1}, {":", 1}, {"(", 0}, {"[", 0}, {"$", 100}, {"", 100}};
    for (const auto& [t, p] : priorities) EXPECT_EQ(OperatorPriority(t), p) << t;
    // Positions count characters from 1: the outer bracket closes at 7 and the inner one, opened
    // at 4, closes at 6. 0 reports a bracket that is never closed.
    EXPECT_EQ(FindClosingBracket("(1+(2))*3", 1), 7);
    EXPECT_EQ(FindClosingBracket("(1+(2))*3", 4), 6);
    EXPECT_EQ(FindClosingBracket("((1)", 1), 0);
    // The check goes by spelling and letter case: Summary is refused because it begins with Sum,
    // while sum in small letters passes.
    EXPECT_FALSE(IsPlainExpression("1+Summary"));
    EXPECT_TRUE(IsPlainExpression("sum(1,2)"));
    EXPECT_FALSE(IsPlainExpression("Loops(3)"));
    EXPECT_FALSE(IsPlainExpression("Solve(x)"));
    EXPECT_TRUE(IsPlainExpression("x^2+1"));
}

// An aggregate form becomes one token in place of its name and argument, whatever it returns.
TEST_F(EngineTest, AggregateFormsBecomeOneToken) {
    for (const char* text : {"Sum(1,2)", "eqn(x^2-1)", "Array(1,2)", "Loops(1,[1])", "Summa(x,(1,2))"})
        EXPECT_EQ(Tokenize(text).count(), 1) << text;
    // The five tokens are 2, *, the whole form, + and 1; the inner (2) must not end the form
    // early.
    EXPECT_EQ(Tokenize("2*Sum(1,(2))+1").count(), 5);
    EXPECT_EQ(Tokenize("Sum(1,2)x").count(), 3);                             // an implicit product follows the form
    // The form's token is already its value, 1+2 = 3, in the engine's full number text with a
    // leading space.
    EXPECT_EQ(Joined(Tokenize("Sum(1,2)2")), " 3.00000000000000E+0000 * 2"); // a number too, as after ")"
}

} // namespace
} // namespace drovane
