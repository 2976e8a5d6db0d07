#include "engine/core/normalise.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

struct RewriteCase {
    const char* in;
    const char* out;
};
void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << '"' << c.in << '"';
}

std::string Normalised(std::string text) {
    NormaliseExpression(text);
    return text;
}

class NormaliseTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(NormaliseTest, Rewrites) {
    SCOPED_TRACE(std::string("text \"") + GetParam().in + "\"");
    EXPECT_EQ(Normalised(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormaliseTest,
    ::testing::Values(
        RewriteCase{"--5", "5"}, RewriteCase{"1---2", "1-2"}, RewriteCase{"3+-+-2", "3+2"}, RewriteCase{"2*-3", "2*_3"},
        RewriteCase{"a=-5", "a=_5"}, RewriteCase{"2^-1", "2^_1"}, RewriteCase{"Max(-1,-2)", "Max(0-1,_2)"},
        RewriteCase{"(1+2)(3+4)", "(1+2)*(3+4)"}, RewriteCase{"2(3)", "2(3)"}, RewriteCase{"((1+2))", "1+2"},
        RewriteCase{"(1+2", "1+2"}, RewriteCase{"1.5E-3+2E+4", "1.5...3+2..4"}, RewriteCase{"b[-1]", "b[_1]"},
        RewriteCase{"", ""}, RewriteCase{" -5", "0-5"}, RewriteCase{"2*( -5)", "2*(0-5)"}, RewriteCase{"-2^2", "0-2^2"},
        RewriteCase{"1+5 2 // note", "1+52"}, RewriteCase{"(1)+(2)", "(1)+(2)"}, RewriteCase{"()", ""},
        RewriteCase{"a:-1", "a:_1"}, RewriteCase{"3!-1", "3!-1"}, RewriteCase{"1e-3", "1...3"},
        RewriteCase{"x--y", "x+y"}, RewriteCase{"(a[1", "(a[1)]"}, RewriteCase{"))((", "))*(("},
        RewriteCase{"1-+--2", "1-2"},
        // a sign with no left operand applies to what follows, looser than "^" only
        RewriteCase{"2*-x", "2*(0-x)"}, RewriteCase{"-x*-x", "0-x*(0-x)"}, RewriteCase{"2^-x^2", "2^(0-x^2)"},
        RewriteCase{"2^-3^-x", "2^(0-3^(0-x))"}, RewriteCase{"2*-3!", "2*(0-3!)"}, RewriteCase{"2*-b[1]", "2*(0-b[1])"},
        RewriteCase{"2*-Sin(x)^2", "2*(0-Sin(x)^2)"}, RewriteCase{"y=-x", "y=0-x"}, RewriteCase{"+5", "5"},
        RewriteCase{"1.1^+2.2", "1.1^2.2"}, RewriteCase{"(+x)", "x"}, RewriteCase{"5*-", "5*_"},
        // an exponent only directly after a number's digits, followed by digits
        RewriteCase{"1e5", "1..5"}, RewriteCase{"2.5E+3", "2.5..3"}, RewriteCase{"2e", "2e"},
        RewriteCase{"2e+x", "2e+x"}, RewriteCase{"e10", "e10"}, RewriteCase{"xE+1", "xE+1"},
        RewriteCase{"x2E-1", "x2E-1"}, RewriteCase{"1e5e3", "1..5e3"}));

TEST(StripCommentsTest, CutsCommentsClosesBracketsAndRejects) {
    const RewriteCase accepted[] = {{"((1", "((1))"}, {"1+2 // a**b", "1+2 "}, {"(1+2)", "(1+2)"},
                                    {"", ""},         {"a[1", "a[1"},          {"// only", ""}};
    for (const auto& c : accepted) {
        std::string t = c.in;
        StripComments(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
    const std::pair<const char*, const char*> rejected[] = {{"2**3", "Lỗi cú pháp: **"},
                                                            {"4*/2", "Lỗi cú pháp: */"},
                                                            {"1/*2", "Lỗi cú pháp: /*"},
                                                            {"(1))+(2", "Dấu đóng ngoặc, mở ngoặc không đúng"},
                                                            {")(", "Dấu đóng ngoặc, mở ngoặc không đúng"}};
    for (const auto& [in, message] : rejected) {
        SCOPED_TRACE(in);
        std::string t = in;
        EXPECT_ENGINE_ERROR(StripComments(t), "EInOutError", message);
    }
}

TEST(BracketsTest, CloseAndStripOuterPairs) {
    const RewriteCase closing[] = {{"((1", "((1))"}, {"a[(1", "a[(1)]"}, {"1))", "1))"}, {")(", ")("}};
    for (const auto& c : closing) {
        std::string t = c.in;
        CloseBrackets(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
    const RewriteCase stripping[] = {
        {"((1+2))", "1+2"}, {"(1)+(2)", "(1)+(2)"},  {"()", ""}, {"((a)", "a"}, {"(()", ""},
        {"(1))", "(1))"},   {"((1)*(2))", "(1)*(2)"}};
    for (const auto& c : stripping) {
        std::string t = c.in;
        StripOuterParentheses(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}

// A linear pass strips 100,000 pairs at once; one rescan per pair would take minutes.
TEST(BracketsTest, StripsVeryDeepNestingInOnePass) {
    const std::size_t n = 100000;
    std::string t = std::string(n, '(') + "1+2" + std::string(n, ')');
    StripOuterParentheses(t);
    EXPECT_EQ(t, "1+2");
    std::string open = std::string(n, '(') + "7";
    NormaliseExpression(open);
    EXPECT_EQ(open, "7");
}

} // namespace
} // namespace drovane
