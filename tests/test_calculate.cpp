// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/commands/calculate.h"
#include "engine/core/list_text.h"
#include "engine/core/stop.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

std::string Ans() {
    std::string v;
    return Memory().Get("ans", v) ? v : "<absent>";
}

// A function typed as a student types it is defined, in place of an earlier definition of that head; ans
// is left alone. Forms that compare stay comparisons.
TEST_F(EngineTest, TypedDefinitionsDefineTheFunction) {
    Memory().Reset();
    const Calculation defined = Calculate("f(x) = x^2+1 // a parabola");
    ASSERT_TRUE(defined.ok()) << defined.errorMessage;
    EXPECT_EQ(defined.display, "F(x)=x^2+1");
    EXPECT_EQ(Ans(), "<absent>");
    EXPECT_EQ(Calculate("F(3)").display, "10");
    EXPECT_EQ(Calculate("f(2)").display, "5");
    EXPECT_EQ(Calculate("F(x)=x^3").display, "F(x)=x^3");
    EXPECT_EQ(Calculate("F(2)").display, "8");
    EXPECT_EQ(UserFunctions().definitions(), std::vector<std::string>{"F(x)=x^3"});
    EXPECT_EQ(Calculate("Vol(r, h)=pi*r^2*h").display, "Vol(r,h)=pi*r^2*h");
    EXPECT_EQ(Calculate("Vol(1,2)").display, "6.2831853072"); // 2pi, mpmath
    std::string definition;
    for (const char* comparison : {"Sin(x)=0", "x=3", "F(x)==2", "F(2)=5", "F(x)=", "(x)=2", "F(x+1)=2"})
        EXPECT_FALSE(TypedDefinition(comparison, definition)) << comparison;
}

// ans keeps the full values (the internal form); the window shows them in display form.
TEST_F(EngineTest, CalculateKeepsResultsInAnsNewestFirst) {
    const std::string seven = " 7.00000000000000E+0000";
    const Calculation first = Calculate("1+2*3");
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(first.result, seven);
    EXPECT_EQ(first.display, "7");
    EXPECT_EQ(first.ResultLine(), "=7");
    EXPECT_EQ(Ans(), seven);
    Calculate("1+2*3");
    EXPECT_EQ(Ans(), seven + "," + seven);
    Calculate("(1,2)");
    EXPECT_EQ(Ans(), "1,2," + seven + "," + seven);
    EXPECT_EQ(Calculate("ans[3]").display, "7");
}

// For a caller that writes the shown form itself, the display is left empty where it is the shown list,
// and ans to KeepAnswer; together they give what a window's Calculate gives: the result, ans (absent, short
// or cut before), a definition's display, errors, also of a list whose shown form cannot be made.
TEST_F(EngineTest, CalculateLeavesTheDisplayAndAnsToAWriterOfTheList) {
    struct Case {
        const char* input;
        bool displayLeft;
    };
    std::string longAns;
    for (int k = 0; k < 300; ++k) longAns += (k ? "," : "") + std::to_string(100000 + k);
    for (const char* before : {"", "5", longAns.c_str()}) {
        const auto seed = [before] {
            Memory().Reset();
            if (*before) Memory().Set("ans", before);
        };
        for (const Case& c :
             {Case{"1,2.50,-3,1E+5", true}, Case{"Sqrt(2,3)", true}, Case{"1+2*3", true}, Case{"(1,2,3)[4]", true},
              Case{"G(x)=2*x", false}, Case{"1/0,2", false}, Case{"1E+5000,", false}, Case{"2,1E+5000,", false}}) {
            SCOPED_TRACE(std::string(c.input) + " over ans " + std::string(before).substr(0, 20));
            seed();
            const Calculation made = Calculate(c.input);
            const std::string ansMade = Ans();
            seed();
            Calculation written = Calculate(c.input, true, Display::Written);
            EXPECT_EQ(written.status, made.status);
            EXPECT_EQ(written.result, made.result);
            EXPECT_EQ(written.errorMessage, made.errorMessage);
            EXPECT_EQ(written.display, c.displayLeft ? "" : made.display);
            if (c.displayLeft) {
                EXPECT_EQ(FormatListText(written.result), made.display);
            }
            EXPECT_EQ(Ans(), *before ? before : "<absent>");
            KeepAnswer(written);
            EXPECT_EQ(Ans(), ansMade);
        }
    }
}

// The decimals shown never change what is computed later from a stored result.
TEST_F(EngineTest, StoredResultsKeepTheirValueWhateverTheDecimals) {
    Decimals() = 2;
    EXPECT_EQ(Calculate("Sqrt(2)").display, "1.41");
    EXPECT_EQ(Calculate("ans^2").display, "2");
    EXPECT_EQ(Calculate("Sum(Sqrt(2,3))").display, Calculate("Sqrt(2)+Sqrt(3)").display);
    EXPECT_EQ(Calculate("Sqrt(2,3)").display, "1.41,1.73");
    EXPECT_EQ(Calculate("Sqrt(2,3)").result, " 1.41421356237310E+0000, 1.73205080756888E+0000");
    EXPECT_EQ(Calculate("l=Sqrt(2,3)").display, "1.41,1.73");
    EXPECT_EQ(Calculate("l[1]^2").display, "2");
}

TEST_F(EngineTest, CalculateCutsALongAnsAtAnElementBeforeAddingTheResult) {
    std::string list;
    for (int i = 0; i < 150; ++i) list += i ? ",12345678" : "12345678"; // commas at 8, 17, ...
    Memory().Set("ans", list);
    Calculate("2");
    EXPECT_EQ(Ans(), "2," + list.substr(0, 494)); // never inside a number
    Memory().Set("ans", std::string(1000, '3'));
    Calculate("4");
    EXPECT_EQ(Ans(), "4," + std::string(1000, '3')); // 1000 is not longer than 1000
}

TEST_F(EngineTest, CalculateFailureReportsAndLeavesAnsAlone) {
    Memory().Set("ans", "5");
    const Calculation c = Calculate("a=2:1/0");
    EXPECT_EQ(c.status, Calculation::Status::Failed);
    EXPECT_EQ(c.ErrorReport(), "EDivByZero : Lỗi chia cho 0");
    EXPECT_EQ(c.ErrorLines(), (std::vector<std::string>{"----------------",
                                                        "Chương trình phát hiện lỗi:", "EDivByZero : Lỗi chia cho 0"}));
    EXPECT_EQ(Ans(), "5");
    std::string a;
    EXPECT_TRUE(Memory().Get("a", a)); // assignments before the error remain
    EXPECT_EQ(Calculate("").status, Calculation::Status::Empty);
    EXPECT_EQ(Ans(), "5");
}

TEST_F(EngineTest, CalculateAsksWhateverTheSettingAndRestoresIt) {
    AskForMissingVariables() = false;
    host.answers = {"6"};
    EXPECT_EQ(Calculate("q*2").display, "12");
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_FALSE(AskForMissingVariables());
    Calculate("r+1/0");
    EXPECT_FALSE(AskForMissingVariables());
    AskForMissingVariables() = true;
    EXPECT_EQ(Calculate("s+1", false).display, "1"); // the terminal's --no-ask
    EXPECT_EQ(host.asked.size(), 2u);
    EXPECT_TRUE(AskForMissingVariables());
}

TEST_F(EngineTest, CalculateForgetsAStopRequestedBeforehand) {
    RequestStop();
    EXPECT_TRUE(Calculate("1+1").ok());
    EXPECT_FALSE(StopRequested());
}

// A computation that runs out of memory reports an error of its own kind and the session goes on with its
// store whole. In a child process whose address space is bounded; ASan keeps a huge one of its own.
TEST_F(EngineTest, RunningOutOfMemoryIsReportedAndTheSessionGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any bound leaves";
#else
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t bound = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (96u << 20);
        const rlimit limit{bound, bound};
        ::setrlimit(RLIMIT_AS, &limit);
        Memory().Set("keep", "7");
        const Calculation c = Calculate("Range(1,9999999),Range(1,9999999)");
        const bool reported =
            c.failed() && c.ErrorReport() == "EOutOfMemory : Không đủ bộ nhớ để tính tiếp, phép tính đã dừng";
        std::string keep;
        const bool whole = Memory().Get("keep", keep) && keep == "7";
        const bool goesOn = Calculate("keep*6").display == "42";
        ::_exit(reported && whole && goesOn ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

} // namespace
} // namespace drovane
