// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>

#include "cli/commands.h"
#include "engine/core/stop.h"
#include "engine/script/script.h"
#include "tests/test_support.h"

namespace drovane::test {
namespace {

// The output pane as a list of lines; optionally asks to stop once it holds stopAfter lines.
class RecordingOutput : public ScriptOutput {
public:
    // Kept public so that tests can read, count and clear the recorded lines directly.
    std::vector<std::string> lines;
    // 0 means no stop is ever asked for.
    std::size_t stopAfter = 0;
    void AddLine(const std::string& line) override {
        lines.push_back(line);
        // The test is for equality, so the request goes out once, as the count reaches stopAfter.
        // With 5, the fifth line asks to stop, and the error line that follows is recorded as the
        // sixth without asking again.
        if (stopAfter && lines.size() == stopAfter) RequestStop();
    }
    void Clear() override { lines.clear(); }
};

// Closes every line with "|" instead of putting it between lines, so empty lines stay visible: no
// lines give "", one empty line gives "|", and an empty line before "a" gives "|a|".
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "|";
    return s;
}

class ScriptTest : public EngineTest {
protected:
    // The base fixture is set up first, so that the setting made here is the one in force when a
    // script runs.
    void SetUp() override {
        EngineTest::SetUp();
        AskForMissingVariables() = false; // unknown names read 0 without asking
    }
    // Goes through RunScriptText, which reports an error as an output line and a ScriptEnd value
    // instead of throwing. The output is not cleared here, so a second Run in the same test adds
    // to the lines of the first.
    ScriptEnd Run(const std::string& text) { return RunScriptText(text, out); }
    RecordingOutput out;
};

// One row of the table: a script, the output it must leave, and how its run must end.
struct Case {
    const char* name;
    const char* script; // lines separated by "\n"
    const char* output; // every output line followed by "|"
    // Finished means the run got past the last line, Ended that EXIT or a BREAK outside a loop cut
    // it short, and Failed that an error did. Rows leave it out when the script runs to its end.
    ScriptEnd end = ScriptEnd::Finished;
};

class ScriptCases : public ScriptTest, public ::testing::WithParamInterface<Case> {};

// Both checks are EXPECT, so a wrong ending still shows the output that came with it.
TEST_P(ScriptCases, WritesExpectedLines) {
    const Case& c = GetParam();
    EXPECT_EQ(Run(c.script), c.end) << c.script;
    EXPECT_EQ(Joined(out.lines), c.output) << c.script;
}

// In these strings "\n" ends a script line, while "\\n" reaches the script as a backslash and an
// n. Line numbers in messages start at 1 and count through the whole script, also inside a block:
// in error_in_loop_body_ends_the_script the DO is the body's second line but is reported as 3.
// Bounds round half to even, so 0.5 to 2.5 runs from 0 to 2. After FOR:k:1:3 the variable holds 3,
// not 4. IF:5 runs its block, but WHILE:5 does not, as WHILE goes on only for 1.
const Case kCases[] = {
    {"literal_and_value", "x=2\nWRITE:\"x=\":x+1", "x=3|"},
    {"backslash_n_breaks_line", "WRITE:\"a\\nb\"", "a|b|"},
    {"writeln_starts_each_item_on_a_line", "WRITELN:\"a\":\"b\"", "|a|b|"},
    {"empty_item_adds_nothing", "WRITE:\"a\"::\"b\"", "ab|"},
    {"lists_in_display_form", "WRITE:(1,2.5)", "1,2.5|"},
    {"leading_and_trailing_colons_vanish", "  :WRITE:1:  ", "1|"},
    {"keywords_are_case_sensitive", "write:1\nWRITE:2", "2|"},
    // Keywords as people write them: blanks around them, indented block lines, ":" inside quotes.
    {"blank_before_colon_is_still_the_keyword", "IF :0>1\nWRITE:\"ran\"\nENDIF", ""},
    {"trailing_blank_after_block_keyword", "IF:1\nWRITE:\"a\"\nENDIF \nWRITE:\"b\"", "a|b|"},
    {"indented_block_lines", "FOR:k:1:2\n  IF:k=2\n    WRITE:k\n  ENDIF\nENDFOR", "2|"},
    {"indented_else", "IF:0\n  WRITE:1\n  ELSE\n  WRITE:2\n\tENDIF", "2|"},
    {"blanks_around_items", "WRITE : \"x=\" : 1+2 ", "x=3|"},
    {"colon_inside_quotes_is_text", "WRITE:\"a:b\":1", "a:b1|"},
    {"if_compares_rather_than_assigns", "x=2\nIF:x=1\nWRITE:\"yes\"\nELSE\nWRITE:\"no\"\nENDIF\nWRITE:x", "no|2|"},
    {"if_takes_any_nonzero", "IF:5\nWRITE:\"t\"\nENDIF", "t|"},
    {"nested_if_else", "IF:0\nWRITE:1\nELSE\nIF:1\nWRITE:2\nELSE\nWRITE:3\nENDIF\nENDIF", "2|"},
    {"inner_else_belongs_to_inner_if", "IF:1\nIF:0\nWRITE:1\nELSE\nWRITE:2\nENDIF\nWRITE:3\nENDIF", "2|3|"},
    {"while_counts", "i=0\nWHILE:i<3\nWRITE:i\ni=i+1\nENDWHILE", "0|1|2|"},
    {"while_needs_exactly_one", "WHILE:5\nWRITE:1\nENDWHILE\nWRITE:\"end\"", "end|"},
    {"repeat_until", "i=0\nREPEAT\ni=i+1\nUNTIL:i=3\nWRITE:i", "3|"},
    {"repeat_runs_once_before_testing", "REPEAT\nWRITE:\"once\"\nUNTIL:1", "once|"},
    {"for_counts_up", "FOR:k:1:3\nWRITE:k\nENDFOR\nWRITE:k", "1|2|3|3|"},
    {"for_empty_range", "FOR:k:3:1\nWRITE:k\nENDFOR\nWRITE:\"end\"", "end|"},
    {"for_rounds_halves_to_even", "FOR:k:0.5:2.5\nWRITE:k\nENDFOR", "0|1|2|"},
    {"for_bounds_computed_once", "n=3\nFOR:k:1:n\nn=1\nWRITE:k\nENDFOR", "1|2|3|"},
    {"for_negative_bounds", "FOR:k:-3:-2\nWRITE:k\nENDFOR", "-3|-2|"},
    {"nested_same_blocks", "FOR:i:1:2\nFOR:j:1:2\nWRITE:i:j\nENDFOR\nENDFOR", "11|12|21|22|"},
    {"break_leaves_innermost_loop", "FOR:i:1:2\nFOR:j:1:3\nIF:j=2\nBREAK\nENDIF\nWRITE:i:j\nENDFOR\nENDFOR", "11|21|"},
    {"continue_skips_rest", "FOR:k:1:3\nIF:k=2\nCONTINUE\nENDIF\nWRITE:k\nENDFOR", "1|3|"},
    {"break_in_repeat", "REPEAT\nWRITE:1\nBREAK\nUNTIL:0\nWRITE:2", "1|2|"},
    {"exit_in_loop_ends_the_script", "i=0\nWHILE:i<2\ni=i+1\nWRITE:i\nEXIT\nWRITE:0\nENDWHILE\nWRITE:\"after\"", "1|",
     ScriptEnd::Ended},
    {"continue_ends_one_repetition", "i=0\nWHILE:i<2\ni=i+1\nCONTINUE\nWRITE:0\nENDWHILE\nWRITE:i", "2|"},
    {"exit_at_top_level_ends_quietly", "WRITE:1\nEXIT\nWRITE:2", "1|", ScriptEnd::Ended},
    {"exit_passes_through_if", "IF:1\nEXIT\nENDIF\nWRITE:2", "", ScriptEnd::Ended},
    {"break_outside_loop_ends_run", "WRITE:1\nBREAK\nWRITE:2", "1|", ScriptEnd::Ended},
    {"error_in_loop_body_ends_the_script", "FOR:k:1:2\nWRITE:k\nDO:1/0\nWRITE:0\nENDFOR\nWRITE:\"end\"",
     "1|EDivByZero : Lỗi chia cho 0 (dòng 3)|", ScriptEnd::Failed},
    // Without the error's end, the WHILE below would never stop: the failing line comes before the count.
    {"error_in_while_ends_the_script", "k=0\nWHILE:k<3\nIF:1/0=1\nENDIF\nk=k+1\nENDWHILE",
     "EDivByZero : Lỗi chia cho 0 (dòng 3)|", ScriptEnd::Failed},
    {"error_at_top_level_reports_itself", "WRITE:1\nDO:1/0\nWRITE:2", "1|EDivByZero : Lỗi chia cho 0 (dòng 2)|",
     ScriptEnd::Failed},
    {"missing_block_end", "WRITE:1\nWHILE:1\nWRITE:2",
     "1|Exception : Kịch bản thiếu dòng kết thúc khối ENDWHILE (dòng 2)|", ScriptEnd::Failed},
    // ENDIF closes the IF although a WHILE is open: the WHILE then finds no end inside the body.
    {"block_search_counts_only_its_own_kind", "IF:1\nWHILE:0\nENDIF\nENDWHILE\nWRITE:1",
     "Exception : Kịch bản thiếu dòng kết thúc khối ENDWHILE (dòng 2)|", ScriptEnd::Failed},
    {"for_with_too_few_items", "FOR:k:1\nENDFOR", "Exception : Lệnh FOR cần dạng FOR:biến:từ:đến (dòng 1)|",
     ScriptEnd::Failed},
    {"clear_empties_output_then_evaluates", "WRITE:1\nCLEAR:y=4\nWRITE:y", "4|"},
    {"do_and_plain_lines_evaluate_every_item", "DO:a=1:b=2\nc=3:d=a+b+c\nWRITE:d", "6|"},
    {"crlf_and_cr_lines", "WRITE:1\r\nWRITE:2\rWRITE:3", "1|2|3|"},
};

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statements, ScriptCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST_F(ScriptTest, OutputShowsMessageBox) {
    // The items of one statement are joined into one message. A written "\n" becomes CR LF inside
    // that message, where WRITE would start a new output line.
    Run("OUTPUT:\"x=\":2+3\nOUT:\"a\\nb\"");
    EXPECT_EQ(host.messages, (std::vector<std::string>{"x=5", "a\r\nb"}));
    EXPECT_TRUE(out.lines.empty());
}

TEST_F(ScriptTest, InputAsksAndStoresUnderNameExpressionsRead) {
    // The answers are expressions: 2*3 counts as 6, so a+b gives 6+4=10.
    host.answers = {"2*3", "4"};
    Run("INPUT:A:b\nWRITE:a+b");
    ASSERT_EQ(host.asked.size(), 2u);
    // The question shows the name as the script spells it, A, although the value is kept under a.
    EXPECT_EQ(host.asked[0].caption, "Nhập giá trị của biến A");
    EXPECT_EQ(host.asked[0].prompt, "Mời nhập giá trị của biến A?");
    EXPECT_EQ(host.asked[0].defaultText, "0");
    EXPECT_EQ(host.asked[1].caption, "Nhập giá trị của biến b");
    EXPECT_EQ(Joined(out.lines), "10|");
    std::string v;
    EXPECT_FALSE(Memory().Get("A", v));
}

TEST_F(ScriptTest, InputAcceptedAsOfferedStoresTheDefault) {
    Run("IN:q"); // no answers queued: OK on the offered text
    std::string v;
    ASSERT_TRUE(Memory().Get("q", v));
    // Compared as a number, so the test does not depend on how the stored zero is written.
    EXPECT_EQ(ParseNumber(v), 0);
}

TEST_F(ScriptTest, CancelledInputEndsTheScriptInsideALoopToo) {
    for (const char* text : {"IN:q\nx=5", "FOR:k:1:3\nIN:q\nx=5\nENDFOR"}) {
        // Both scripts run in one fixture, so state and output are reset by hand. Otherwise the
        // checks on q, x and the last line could be met or spoiled by the script before.
        ResetEngineState();
        State().host = &host;
        out.lines.clear();
        host.answers = {test::kCancelAnswer};
        EXPECT_EQ(Run(text), ScriptEnd::Failed) << text;
        ASSERT_FALSE(out.lines.empty());
        // Looks for the message within the last line, so text before or after it does not matter.
        EXPECT_NE(out.lines.back().find("EAbort : Đã hủy tính toán"), std::string::npos) << out.lines.back();
        std::string v;
        EXPECT_FALSE(Memory().Get("q", v)) << text;
        EXPECT_FALSE(Memory().Get("x", v)) << "nothing after the question ran: " << text;
    }
}

TEST_F(ScriptTest, ForStoresUnderSmallNameAndLeavesLastValue) {
    Run("FOR:K:1:3\nENDFOR\nFOR:m:3:1\nENDFOR");
    std::string v;
    ASSERT_TRUE(Memory().Get("k", v));
    EXPECT_EQ(v, "3");
    // The loop variable is written as K but stored under k, the name that expressions read.
    EXPECT_FALSE(Memory().Get("K", v));
    EXPECT_FALSE(Memory().Get("m", v)); // an empty range sets nothing
}

TEST_F(ScriptTest, VariablesOutliveTheRun) {
    Run("r=41\nr=r+1");
    std::string v;
    ASSERT_TRUE(Memory().Get("r", v));
    EXPECT_EQ(ParseNumber(v), 42);
}

TEST_F(ScriptTest, ExampleScriptSolvesQuadratic) {
    // With a=1, b=-3, c=2 the discriminant is 9-8=1, so the roots are (3+1)/2=2 and (3-1)/2=1,
    // shown as "2;1".
    host.answers = {"0", "1", "-3", "2"}; // a = 0 is asked again
    EXPECT_EQ(Run(ExampleScriptText()), ScriptEnd::Finished);
    ASSERT_EQ(host.asked.size(), 4u);
    EXPECT_EQ(host.asked[0].caption, "Nhập giá trị của biến a");
    EXPECT_EQ(host.asked[1].caption, "Nhập giá trị của biến a");
    EXPECT_EQ(host.asked[2].caption, "Nhập giá trị của biến b");
    EXPECT_EQ(host.asked[3].caption, "Nhập giá trị của biến c");
    // The first message is the introduction, the second the result.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0], "Ví dụ mẩu\r\nChương trình giải phương trình bậc2\r\nNhập a,b,c\r\nNhớ là nhập a đến "
                                "lúc nó khác 0 mới thôi, hê hê");
    EXPECT_EQ(host.messages[1], "Phương trình có 2 nghiệm, là2;1");
}

TEST_F(ScriptTest, ExampleScriptOtherBranches) {
    const struct {
        std::vector<std::string> abc;
        // The discriminants are 4-4=0, with the single root -2/2=-1, and 0-4=-4, with no root.
        const char* message;
    } rows[] = {{{"1", "2", "1"}, "phương trình có 1 nghiệm-1"}, {{"1", "0", "1"}, "phương trình vô nghiệm"}};
    for (const auto& row : rows) {
        // Both rows use the same host; without this the second row would count four messages and
        // read the first row's result.
        host.messages.clear();
        host.answers.assign(row.abc.begin(), row.abc.end());
        Run(ExampleScriptText());
        ASSERT_EQ(host.messages.size(), 2u) << row.message;
        EXPECT_EQ(host.messages[1], row.message);
    }
}

TEST_F(ScriptTest, UserFunctionsDefinedByFun) {
    Run("FUN:G(x)=x^2+1\nWRITE:G(3)");
    EXPECT_EQ(Joined(out.lines), "10|");
}

TEST_F(ScriptTest, StopEndsEndlessLoopAndKeepsOutput) {
    out.stopAfter = 5; // a stop request gets through an endless loop
    EXPECT_EQ(Run("WHILE:1\nWRITE:\"x\"\nENDWHILE"), ScriptEnd::Failed);
    // Five lines of "x" plus the error line: what was written before the stop is kept.
    ASSERT_EQ(out.lines.size(), 6u);
    EXPECT_EQ(out.lines.back(), "EAbort : Đã dừng tính toán");
    // The request must not outlive the run it ended, or it could stop the next computation too.
    EXPECT_FALSE(StopRequested());
}

TEST_F(ScriptTest, SignalsPropagateFromRunScript) {
    // RunScript throws where RunScriptText reports. EXIT, BREAK and CONTINUE outside a loop leave
    // it as engine errors told apart by their message, and the text of a real error carries no
    // line number yet.
    EXPECT_ENGINE_ERROR(RunScript("EXIT", out), "Exception", "SCRIPTEXIT");
    EXPECT_ENGINE_ERROR(RunScript("BREAK", out), "Exception", "SCRIPTBREAK");
    EXPECT_ENGINE_ERROR(RunScript("CONTINUE", out), "Exception", "SCRIPTCONTINUE");
    EXPECT_ENGINE_ERROR(RunScript("DO:1/0", out), "EDivByZero", "Lỗi chia cho 0");
}

// The terminal command: output on standard output, the stopping error on standard error.
TEST_F(ScriptTest, CommandRunsFileFromTerminal) {
    TempDir dir;
    // The file starts with a UTF-8 byte order mark, which must not become part of the first
    // keyword. The failing line is the fourth, so WRITE:3 never runs.
    WriteAll("s.txt", "\xEF\xBB\xBFWRITE:\"xin chào\"\r\nOUTPUT:\"a\\nb\"\r\nWRITE:1+1\r\nDO:1/0\r\nWRITE:3\r\n");
    std::istringstream in;
    std::ostringstream o, e;
    cli::Io io{in, o, e};
    EXPECT_EQ(cli::CmdScript({"s.txt"}, io), cli::kFailed);
    // OUTPUT has no message box here: its text goes to standard output among the written lines,
    // broken by a plain LF.
    EXPECT_EQ(o.str(), "xin chào\na\nb\n2\n");
    EXPECT_EQ(e.str(), "EDivByZero : Lỗi chia cho 0 (dòng 4)\n");

    // As the editor saves it: one paragraph per line, in its italic font.
    WriteAll("s.rtf", "{\\rtf1\\ansi\\ansicpg1258{\\fonttbl{\\f0 Arial;}}\\f0\\i "
                      "WRITE:\"\\u272?\\u227? ch\\u7841?y\"\\par\nFOR:k:1:2\\par\nWRITE:k\\par\nENDFOR\\par\n}");
    // New streams, so that the exact comparisons below see this run alone.
    std::ostringstream o3, e3;
    cli::Io io3{in, o3, e3};
    EXPECT_EQ(cli::CmdScript({"s.rtf"}, io3), cli::kOk) << e3.str();
    // The RTF escapes 272, 227 and 7841 are the code points of Đ, ã and ạ; the "?" after each is
    // the substitute for readers without Unicode and must be dropped.
    EXPECT_EQ(o3.str(), "Đã chạy\n1\n2\n");

    std::ostringstream o2, e2;
    cli::Io io2{in, o2, e2};
    // A file that cannot be found is a failed run, while a call without a file name is a usage
    // error.
    EXPECT_EQ(cli::CmdScript({"missing.txt"}, io2), cli::kFailed);
    EXPECT_EQ(cli::CmdScript({}, io2), cli::kUsage);
}

} // namespace
} // namespace drovane::test
