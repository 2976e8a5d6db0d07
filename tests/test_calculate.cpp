#include "engine/commands/calculate.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;

std::string Ans() {
    std::string v;
    return Memory().Get("ans", v) ? v : "<absent>";
}

TEST_F(EngineTest, CalculateKeepsResultsInAnsNewestFirst) {
    const Calculation first = Calculate("1+2*3");
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(first.result, " 7.00000000000000E+0000");
    EXPECT_EQ(first.display, "7");
    EXPECT_EQ(first.ResultLine(), "=7");
    EXPECT_EQ(Ans(), "7");
    Calculate("1+2*3");
    EXPECT_EQ(Ans(), "7,7");
    Calculate("(1,2)");
    EXPECT_EQ(Ans(), "1,2,7,7");
    EXPECT_EQ(Calculate("ans[3]").display, "7");
}

TEST_F(EngineTest, CalculateCutsALongAnsBeforeAddingTheResult) {
    const std::string long1200(1200, '1');
    Memory().Set("ans", long1200);
    Calculate("2");
    EXPECT_EQ(Ans(), "2," + std::string(500, '1'));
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

} // namespace
} // namespace drovane
