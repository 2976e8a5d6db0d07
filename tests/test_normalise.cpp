// SPDX-License-Identifier: GPL-3.0-or-later
#include <random>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/normalise.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

// A text and what it must become. The normalising table and the comment and bracket tables all use
// it; each test copies in to a std::string first, because the functions under test edit their
// argument in place.
struct RewriteCase {
    const char* in;
    const char* out;
};
// GoogleTest finds this by argument-dependent lookup and prints the input text instead of the raw
// bytes of two pointers.
void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << '"' << c.in << '"';
}

// Takes its own copy, which NormaliseExpression rewrites, so a test can compare the outcome as a
// value.
std::string Normalised(std::string text) {
    NormaliseExpression(text);
    return text;
}

class NormaliseTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(NormaliseTest, Rewrites) {
    SCOPED_TRACE(std::string("text \"") + GetParam().in + "\"");
    EXPECT_EQ(Normalised(GetParam().in), GetParam().out);
}

// In the expected texts "_" is a minus that belongs to the digits right after it, ".." a positive
// exponent and "..." a negative one: "2*-3" gives "2*_3", "2E+4" gives "2..4". A minus that opens
// a text or bracket becomes a subtraction from 0, so "-2^2" gives "0-2^2" and the power is taken
// first.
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
    // "1+2 // a**b" passes because the comment is cut before operators are checked; the blank
    // before it stays. "a[1" is unchanged, as only round brackets are closed here.
    const RewriteCase accepted[] = {{"((1", "((1))"}, {"1+2 // a**b", "1+2 "}, {"(1+2)", "(1+2)"},
                                    {"", ""},         {"a[1", "a[1"},          {"// only", ""}};
    for (const auto& c : accepted) {
        std::string t = c.in;
        StripComments(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
    // "(1))+(2" holds as many closing as opening brackets, yet is rejected: the depth runs 1, 0,
    // -1 at the second ")", and a later "(" cannot make up for that.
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
    // Unlike StripComments, CloseBrackets also closes square brackets, as in "a[(1", and leaves
    // surplus or misordered closing ones alone instead of throwing.
    const RewriteCase closing[] = {{"((1", "((1))"}, {"a[(1", "a[(1)]"}, {"1))", "1))"}, {")(", ")("}};
    for (const auto& c : closing) {
        std::string t = c.in;
        CloseBrackets(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
    // A pair goes only when its first bracket matches the last one. "(1)+(2)" starts and ends with
    // brackets, but the depth is back at 0 after "1", so it stays; "((1)*(2))" loses one layer. An
    // opening bracket that is never closed is dropped as well: "((a)" gives "a".
    const RewriteCase stripping[] = {{"((1+2))", "1+2"},
                                     {"(1)+(2)", "(1)+(2)"},
                                     {"()", ""},
                                     {"((a)", "a"},
                                     {"(()", ""},
                                     {"(1))", "(1))"},
                                     {"((1)*(2))", "(1)*(2)"},
                                     {"((1),(2))", "(1),(2)"},
                                     {"(((1)+2))", "(1)+2"},
                                     {"(1,(2),3)", "1,(2),3"}};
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
    // The same depth with no closing bracket at all, this time through the whole normaliser.
    std::string open = std::string(n, '(') + "7";
    NormaliseExpression(open);
    EXPECT_EQ(open, "7");
}

// Texts made of the pieces every pass looks for, at random: each line skips the passes that would
// change nothing, and must come out as if every pass had run.
std::string RandomText(std::mt19937_64& random) {
    static constexpr std::string_view pieces[] = {
        "1", "2.5", "e", "E", "x", "Sin", "(",  ")",    "[",  "]",  "+", "-",  "*",  "/",  "^",  " ",   ",",
        "!", "%",   "=", "<", ":", "_",   "//", "3e-2", "..", "&a", "#", ")(", "**", "/*", "*/", "1E+5"};
    std::string text;
    // From 0 to 13 pieces, so the empty text occurs too.
    const std::size_t count = random() % 14;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    return text;
}

// The fixed seed makes a failure repeatable, and the message carries the text that caused it.
TEST(NormaliseTest, SkippedPassesChangeNothing) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 300000; ++i) {
        const std::string text = RandomText(random);
        std::string fast = text, reference = text;
        NormaliseExpression(fast);
        NormaliseExpressionEveryPass(reference);
        ASSERT_EQ(fast, reference) << "text \"" << text << "\"";
    }
}

// StripComments as its rules read, one search after another: its single scan must agree, also on
// which fault it reports first.
std::string StripCommentsByRules(std::string text) {
    const std::size_t cut = text.find("//");
    if (cut != std::string::npos) text.erase(cut);
    if (text.find("**") != std::string::npos) return "**";
    if (text.find("*/") != std::string::npos) return "*/";
    if (text.find("/*") != std::string::npos) return "/*";
    // Returns as soon as the depth would fall below 0, so what remains at the end is the number of
    // missing closing brackets: "((1" ends at 2 and gains "))".
    long depth = 0;
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return "brackets";
    }
    return text + std::string(static_cast<std::size_t>(depth), ')');
}

TEST(StripCommentsTest, OneScanAgreesWithTheRulesInTurn) {
    std::mt19937_64 random(29);
    for (int i = 0; i < 300000; ++i) {
        const std::string text = RandomText(random);
        std::string got = text;
        try {
            StripComments(got);
        } catch (const EngineError& e) {
            const std::string m = e.message();
            // Reduces the message to the same short mark StripCommentsByRules returns. The
            // operator stands at the end of its message; any other message counts as the bracket
            // fault.
            got = m.ends_with("**") ? "**" : m.ends_with("*/") ? "*/" : m.ends_with("/*") ? "/*" : "brackets";
        }
        ASSERT_EQ(got, StripCommentsByRules(text)) << "text \"" << text << "\"";
    }
}

} // namespace
} // namespace drovane
