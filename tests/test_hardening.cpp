// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input ends in a result or a clear error, never a crash, a runaway recursion or a question.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/evaluator.h"
#include "engine/core/normalise.h"
#include "engine/core/prompting.h"
#include "engine/core/stop.h"
#include "engine/core/tokenizer.h"
#include "engine/session/engine_state.h"
#include "engine/store/memory.h"
#include "engine/store/user_functions.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

// A hang is a failure too; this watchdog names the input instead of letting ctest kill a silent run.
const std::string* g_running = nullptr;

// A hang, not a slow run: the unoptimised sanitizer build is many times slower than a normal one.
#ifdef __SANITIZE_ADDRESS__
#define DROVANE_HANG_SECONDS 180
#else
#define DROVANE_HANG_SECONDS 20
#endif
#define DROVANE_TEXT_OF(n) #n
#define DROVANE_TEXT(n) DROVANE_TEXT_OF(n)

void OnAlarm(int) {
    static const char head[] = "\nstill evaluating after " DROVANE_TEXT(DROVANE_HANG_SECONDS) " s: ";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    if (g_running) (void)!write(STDERR_FILENO, g_running->data(), g_running->size());
    _exit(1);
}

class Watchdog {
public:
    Watchdog() { std::signal(SIGALRM, OnAlarm); }
    ~Watchdog() {
        alarm(0);
        g_running = nullptr;
    }
    void Start(const std::string& text) {
        g_running = &text;
        alarm(DROVANE_HANG_SECONDS);
    }
};

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class BadInput : public test::EngineTest {
protected:
    // The outcome in one line: the formatted result, or the error report.
    std::string Outcome(const std::string& text) {
        watchdog_.Start(text);
        try {
            return FormatListText(EvalToText(text, true));
        } catch (const EngineError& e) {
            return e.Report();
        }
    }
    // A fresh engine as the main window's live preview meets it: nobody asked, two stored variables.
    void PrepareAsLivePreview() {
        ResetEngineState();
        State().host = &host;
        AskForMissingVariables() = false;
        Memory().Set("a", "1,3,4");
        Memory().Set("b", "2");
    }
    Watchdog watchdog_;
};

const std::string kTooDeep = "EStackOverflow : Lỗi tính toán, lồng nhau quá sâu";

TEST_F(BadInput, DeepNestingEvaluates) {
    struct Case {
        const char* name;
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"100000 brackets closed", Repeat("(", 100000) + "7" + Repeat(")", 100000), "7"},
        {"100000 brackets unclosed", Repeat("(", 100000) + "7", "7"},
        {"100000 brackets around a sum", Repeat("(", 100000) + "1+2" + Repeat(")", 100000) + "*2", "6"},
        {"Sqrt nested 10000 deep, closed", Repeat("Sqrt(", 10000) + "1" + Repeat(")", 10000), "1"},
        {"Sqrt nested 10000 deep, unclosed", Repeat("Sqrt(", 10000) + "1", "1"},
        {"Abs nested 10000 deep around a sum", Repeat("Abs(", 10000) + "-2-3" + Repeat(")", 10000), "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.text), c.expected) << c.name;
}

TEST_F(BadInput, MegabyteExpressionEvaluates) {
    const int terms = 1 << 19; // "1+1+…+1": 1 MiB less one character
    const std::string text = "1" + Repeat("+1", terms - 1);
    ASSERT_EQ(text.size(), (1u << 20) - 1);
    EXPECT_EQ(Outcome(text), std::to_string(terms));
    const std::string products = "2" + Repeat("*1", terms - 1);
    EXPECT_EQ(Outcome(products), "2");
}

struct RecursionCase {
    const char* name;
    std::vector<std::string> definitions;
    std::string call;
};

const std::vector<RecursionCase>& RecursionCases() {
    static const std::vector<RecursionCase> cases = {
        {"calls itself", {"F(x)=F(x)"}, "F(1)"},
        {"calls itself with a list", {"F(x)=F(x,x)"}, "F(1,2)"},
        {"calls itself without parameters", {"R=R"}, "R(1)"},
        {"grows its argument", {"F(x)=F(x+1)+1"}, "F(1)"},
        {"mutual recursion", {"G(x)=H(x)+1", "H(x)=G(x)-1"}, "G(1)"},
        {"mutual recursion of three", {"A(x)=B(x)", "B(x)=K(x)", "K(x)=A(x)"}, "A(2,3)"},
        // Found by fuzzing: each level builds a longer list text, a second under the sanitizers.
        {"calls itself on bytes", {std::string("F=F(\0\0`0\1X1\x1b?,\x10", 15)}, "F(2)"},
    };
    return cases;
}

TEST_F(BadInput, EndlessRecursionEndsInAnError) {
    for (const RecursionCase& c : RecursionCases()) {
        UserFunctions().Clear();
        for (const std::string& d : c.definitions) UserFunctions().Define(d);
        const std::string outcome = Outcome(c.call);
        // A single-number call reports its own function error around the nesting error.
        EXPECT_TRUE(outcome == kTooDeep || outcome.starts_with("EMathError : Lỗi khi xử lý hàm "))
            << c.name << ": " << outcome;
        EXPECT_EQ(State().nestingDepth, 0) << c.name;
        // The engine is usable afterwards.
        EXPECT_EQ(Outcome("1+2"), "3") << c.name;
    }
}

// Esc in a window must end a recursion as it ends a loop, before the nesting limit does.
TEST_F(BadInput, AStopRequestEndsRecursionThroughUserFunctions) {
    for (const RecursionCase& c : RecursionCases()) {
        UserFunctions().Clear();
        for (const std::string& d : c.definitions) UserFunctions().Define(d);
        RequestStop();
        EXPECT_EQ(Outcome(c.call), "EAbort : Đã dừng tính toán") << c.name;
        ClearStop();
        EXPECT_EQ(State().nestingDepth, 0) << c.name;
    }
}

TEST_F(BadInput, SelfReferencingMemoryFileEndsInAnError) {
    struct Case {
        const char* name;
        std::string file, use;
    };
    const std::vector<Case> cases = {
        {"names itself", "a=a+1\r\n", "a*2"},
        {"names itself in a list", "l=1,l,3\r\n", "l"},
        {"two names each other", "a=b\r\nb=a\r\n", "b+1"},
        {"a ring of three", "p=q*2\r\nq=r-1\r\nr=p\r\n", "Sin(p)"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteAll("mem.txt", c.file);
        Memory().Clear();
        Memory().LoadFromFile("mem.txt");
        EXPECT_EQ(Outcome(c.use), kTooDeep) << c.name;
        EXPECT_TRUE(host.asked.empty()) << c.name;
        EXPECT_EQ(Outcome("2+3"), "5") << c.name;
    }
}

// Faults found by fuzzing and by replaying the fuzzers' inputs without a stop budget.
TEST_F(BadInput, FuzzFindings) {
    struct Case {
        const char* name;
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        // A list of a billion numbers took all the machine's memory before any stop could come.
        {"range of a billion", "Range(1,1E+9)", "EOverflow : Lỗi tính toán, mảng quá dài"},
        {"descending range of a billion", "Int(1E+9,1)", "EOverflow : Lỗi tính toán, mảng quá dài"},
        {"array of a billion", "Array(x,[x,1,1E+9])", "EMathError : Biểu thức vào Array bị lỗi"},
        {"a range just inside the limit stays", "Count(Range(1,1000))", "1000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.text), c.expected) << c.name;
}

// The compiled result text of a number literal beyond the extended range is its text, as the plain
// evaluator gives it, not an overflow from reading the text back.
TEST_F(BadInput, CompiledTextOfAnUnreadableLiteral) {
    for (const std::string text : {"1.5E+9999", "c 8.8973149255737523106E+24663..0", "1E+5000"}) {
        const CompiledExpression program = CompileExpression(text, false, "x");
        TextStack plain = program.program();
        EXPECT_EQ(EvalCompiledText(program, "x", 2), EvalPostfixOnTexts(plain)) << text;
        EXPECT_EQ(EvalPostfix(plain), EvalPostfixOnTexts(plain)) << text;
    }
}

// The texts the windows offer, cut short or with one character missing, as a user meets them while
// typing: each is evaluated as the live preview does (variables substituted, nobody asked) and ends in a
// result or an EngineError.
std::vector<std::string> WindowTexts() {
    std::ifstream in(std::string(DROVANE_TEST_CASES) + "/../hardening_texts.txt");
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#")) texts.push_back(line);
    return texts;
}

// Every prefix of a text and every text with one character missing, in whole UTF-8 characters only:
// the input line never holds half a letter.
std::vector<std::string> TypingVariants(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    std::vector<std::string> variants;
    for (std::size_t k = 0; k < starts.size(); ++k) variants.push_back(text.substr(0, starts[k]));
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
        variants.push_back(text.substr(0, starts[k]) + text.substr(starts[k + 1]));
    return variants;
}

TEST_F(BadInput, EveryPrefixAndDeletionOfTheWindowTextsEvaluatesCleanly) {
    const std::vector<std::string> texts = WindowTexts();
    ASSERT_GE(texts.size(), 100u);
    for (const std::string& text : texts) {
        for (const std::string& variant : TypingVariants(text)) {
            PrepareAsLivePreview();
            Outcome(variant);
            ASSERT_TRUE(host.asked.empty()) << "asked a question for: " << variant;
            ASSERT_EQ(State().nestingDepth, 0) << variant;
        }
    }
}

// Plain evaluation computes on numbers until a step needs texts; over every text a user meets while
// typing, the result or error must be the one of the evaluation on texts.
TEST_F(BadInput, NumberShortcutsAgreeWithTextEvaluation) {
    auto onTexts = [](std::string text) {
        if (text.empty()) return std::string("0");
        StripComments(text);
        TextStack infix = Tokenize(std::move(text));
        AskMissingVariables(infix, std::string());
        return EvalPostfixOnTexts(ToPostfix(infix));
    };
    auto report = [](auto&& evaluate) {
        try {
            return evaluate();
        } catch (const EngineError& e) {
            return e.Report();
        }
    };
    for (const std::string& text : WindowTexts()) {
        // Random numbers differ from one evaluation to the next by design.
        if (text.find("Random") != std::string::npos || text.find("Rnd") != std::string::npos) continue;
        for (const std::string& variant : TypingVariants(text)) {
            PrepareAsLivePreview();
            const std::string expected = report([&] { return onTexts(variant); });
            PrepareAsLivePreview();
            EXPECT_EQ(report([&] { return EvalToText(variant, true); }), expected) << variant;
        }
    }
}

} // namespace
} // namespace drovane
