// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/evaluator.h"
#include "engine/core/prompting.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

#include <optional>

namespace drovane {
namespace {

using test::EngineTest;

// Gives the stored text itself, unevaluated, so a test can tell "3" from a formatted number.
// "<absent>" separates a name that was never stored from one stored as empty text.
std::string Value(const std::string& name) {
    std::string v;
    return Memory().Get(name, v) ? v : "<absent>";
}

TEST_F(EngineTest, AsksOnceStoresTheAnswerAndSubstitutes) {
    host.answers = {"3"};
    // Both uses of a share the one answer: 3 + 3*2 = 9.
    EXPECT_EQ(EvalToText("a+a*2", true), " 9.00000000000000E+0000");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].caption, "Biến a chưa nhập giá trị");
    EXPECT_EQ(host.asked[0].prompt, "Nhập giá trị mới cho a, có thể nhập dạng công thức, nhập mảng, ...");
    EXPECT_EQ(host.asked[0].defaultText, "");
    EXPECT_EQ(Value("a"), "3");
}

TEST_F(EngineTest, AnEmptyAnswerReadsZeroAndIsAskedAgainNextTime) {
    EXPECT_EQ(EvalToText("a+a*2", true), " 0.00000000000000E+0000");
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(Value("a"), "<absent>");
    // The empty answer left nothing in memory, so a is missing again and the count of questions
    // rises to 2.
    EvalToText("a", true);
    EXPECT_EQ(host.asked.size(), 2u);
}

// Cancel ends the calculation, in a tool or not: nothing stored, no further question.
TEST_F(EngineTest, CancelledQuestionEndsTheCalculation) {
    for (const bool inTool : {false, true}) {
        host.asked.clear();
        // The "7" is there for b: a second question would find an answer and show up in the count
        // below.
        host.answers = {test::kCancelAnswer, "7"};
        // The optional keeps the scope open until the end of the pass; a ToolScope declared inside
        // the if would close before the evaluation.
        std::optional<ToolScope> tool;
        if (inTool) tool.emplace();
        EXPECT_ENGINE_ERROR(EvalToText("c=a+b", true), "EAbort", "Đã hủy tính toán");
        EXPECT_EQ(host.asked.size(), 1u) << "b is not asked after a was cancelled";
        EXPECT_EQ(Value("a"), "<absent>");
        EXPECT_EQ(Value("c"), "<absent>");
    }
}

// In a tool a missing name never reads 0: asked when asking is on, an error when off or declined; and the
// first such name is kept for the tool whose samples swallow errors.
TEST_F(EngineTest, InAToolAMissingNameIsAskedOrAnError) {
    const std::string noValue = "Biến k chưa nhập giá trị";
    {
        ToolScope tool;
        host.answers = {"2"};
        EXPECT_EQ(EvalToText("k*3", true), " 6.00000000000000E+0000");
        EXPECT_EQ(Value("k"), "2");
        EXPECT_NO_THROW(ToolScope::Check());
    }
    // The first block stored k as 2. Left there, the next evaluation would find it and give 6
    // instead of the error.
    Memory().Delete("k");
    {
        ToolScope tool;
        EXPECT_ENGINE_ERROR(EvalToText("k*3", true), "Exception", noValue); // declined
        // The macro has already caught the evaluation's error, so this one comes from the name the
        // scope kept.
        EXPECT_ENGINE_ERROR(ToolScope::Check(), "Exception", noValue);
    }
    AskForMissingVariables() = false;
    {
        ToolScope tool;
        EXPECT_ENGINE_ERROR(EvalToText("1+k", true), "Exception", noValue);
        // The two questions are the answered one and the declined one from the blocks above.
        EXPECT_EQ(host.asked.size(), 2u) << "never asked with asking off";
    }
    // Outside a tool the calculator's own rule stands, and nothing is left over from the tool.
    EXPECT_EQ(EvalToText("1+k", true), " 1.00000000000000E+0000");
    EXPECT_NO_THROW(ToolScope::Check());
}

TEST_F(EngineTest, WithAskingOffMissingVariablesAreZero) {
    AskForMissingVariables() = false;
    EXPECT_EQ(EvalToText("b+1", true), " 1.00000000000000E+0000");
    EXPECT_TRUE(host.asked.empty());
    // The zero serves this evaluation only and is not written to memory.
    EXPECT_EQ(Value("b"), "<absent>");
}

TEST_F(EngineTest, AssignmentTargetIsNotAsked) {
    host.answers = {"4"};
    EXPECT_EQ(EvalToText("a=b+1", true), " 5.00000000000000E+0000");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].caption, "Biến b chưa nhập giá trị");
    EXPECT_EQ(Value("a"), " 5.00000000000000E+0000");
}

TEST_F(EngineTest, AnswersMayBeListsAndFormulasWithTheirOwnQuestions) {
    host.answers = {"2,4"};
    EXPECT_EQ(EvalToText("c", true), "2,4");
    EXPECT_EQ(Value("c"), "2,4");
    EXPECT_EQ(EvalToText("c", true), "2,4");
    // Answering d with a formula raises a question for e: 5*2 = 10 goes to d, and d+1 gives 11.
    // The total of 3 questions below also shows that the second reading of c came from memory.
    host.answers = {"e*2", "5"};
    EXPECT_EQ(EvalToText("d+1", true), " 1.10000000000000E+0001");
    ASSERT_EQ(host.asked.size(), 3u);
    EXPECT_EQ(host.asked[2].caption, "Biến e chưa nhập giá trị");
    EXPECT_EQ(Value("e"), "5");
    // What is kept is the computed 10, not the text "e*2", so d no longer depends on e.
    EXPECT_EQ(Value("d"), " 1.00000000000000E+0001");
}

TEST_F(EngineTest, StoredValuesAreEvaluatedAfresh) {
    Memory().Set("r", "s+1");
    Memory().Set("s", "2");
    // r keeps its formula, so each reading follows s: (2+1)*2 = 6 here, (10+1)*2 = 22 after the
    // change.
    EXPECT_EQ(EvalToText("r*2", true), " 6.00000000000000E+0000");
    Memory().Set("s", "10");
    EXPECT_EQ(EvalToText("r*2", true), " 2.20000000000000E+0001");
}

TEST_F(EngineTest, ExcludedNameAndPostfixStream) {
    host.answers = {"1"};
    // Excluding x leaves it open for EvalCompiled, while k is asked during compilation: 3^2 + 1 =
    // 10.
    const CompiledExpression c = CompileExpression("x^2+k", true, "x");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].caption, "Biến k chưa nhập giá trị");
    EXPECT_EQ(EvalCompiled(c, "x", 3), 10);
    // On a postfix program the operand before "=" is the right one and stays a name.
    TextStack postfix = ToPostfix(Tokenize("y=z"));
    Memory().Set("y", "1");
    Memory().Set("z", "2");
    // In postfix order z stands directly before "=", so it keeps its name although memory holds 2
    // for it, while y is replaced by its value.
    AskMissingVariables(postfix, "");
    EXPECT_EQ(postfix[1], "1");
    EXPECT_EQ(postfix[2], "z");
}

// The answer is evaluated before it is stored, so the division error leaves w absent.
TEST_F(EngineTest, AFailingAnswerIsNotStored) {
    host.answers = {"1/0"};
    EXPECT_ENGINE_ERROR(EvalToText("w", true), "EDivByZero", "Lỗi chia cho 0");
    EXPECT_EQ(Value("w"), "<absent>");
}

} // namespace
} // namespace drovane
