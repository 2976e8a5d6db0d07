// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/commands/window_commands.h"
#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"
#include "engine/core/time_limit.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

// Checks that work under a time limit is cut off with false, succeeds with true, and lets its own
// errors through. The loop here has no exit but an exception from CheckStop, so work has to keep
// calling it to be stoppable. The stop request and the progress callback outlive a single run, so
// the tests also look at what is left of them afterwards.
void SpinUntilStopped() {
    for (;;) CheckStop();
}

TEST(TimeLimit, AnEndlessLoopGivesUpQuietly) {
    EXPECT_FALSE(RunWithTimeLimit(20ms, SpinUntilStopped));
    EXPECT_FALSE(StopRequested());
    EXPECT_FALSE(ProgressCallback()); // the window's callback, if any, is back in place
}

TEST(TimeLimit, WorkThatEndsInTimeSucceeds) {
    int runs = 0;
    EXPECT_TRUE(RunWithTimeLimit(1000ms, [&] {
        for (int i = 0; i < 10000; ++i) CheckStop();
        ++runs;
    }));
    // The work ran once, to its end.
    EXPECT_EQ(runs, 1);
}

// A loop whose every step is slow (a root search over a long text) must still meet its limit after a
// few steps, not after hundreds.
TEST(TimeLimit, ASlowLoopIsStoppedAfterAFewSteps) {
    int steps = 0;
    EXPECT_FALSE(RunWithTimeLimit(20ms, [&] {
        for (;;) {
            std::this_thread::sleep_for(2ms);
            ++steps;
            CheckStop();
        }
    }));
    // A hundred sleeps of at least 2 ms take 200 ms or more, ten times the limit; looking at the
    // clock only every few hundred checks would fail here.
    EXPECT_LT(steps, 100);
}

TEST(TimeLimit, OtherErrorsAndAStopRequestedByTheUserPropagate) {
    EXPECT_ENGINE_ERROR(RunWithTimeLimit(1000ms, [] { Raise(kind::MathError, "x"); }), kind::MathError, "x");
    // A stop asked for within the limit must surface as Abort; returning false would make it look
    // like a timeout.
    EXPECT_ENGINE_ERROR(RunWithTimeLimit(1000ms,
                                         [] {
                                             RequestStop();
                                             CheckStop();
                                         }),
                        kind::Abort, msg::Stopped);
}

TEST(TimeLimit, KeepsTheOuterProgressCallbackRunning) {
    int outerCalls = 0;
    SetProgressCallback([&] { ++outerCalls; });
    EXPECT_TRUE(RunWithTimeLimit(2000ms, [] {
        // Keeps checking for 100 ms, well inside the limit, so the outer callback has time to be
        // called.
        const auto until = std::chrono::steady_clock::now() + 100ms;
        while (std::chrono::steady_clock::now() < until) CheckStop();
    }));
    EXPECT_GT(outerCalls, 0);
    EXPECT_TRUE(ProgressCallback());
    // The callback refers to the local counter, so it must be gone before the test returns.
    SetProgressCallback(nullptr);
}

TEST(TimeLimit, LiveEvaluationGivesUpOnALongListAndStaysQuiet) {
    // No fixture here, so the state is reset by hand.
    ResetEngineState();
    const LiveResult r = LiveEvaluate("Max(Sin(Range(1,9999999)))");
    EXPECT_EQ(r.status, LiveResult::Status::Empty) << r.errorMessage;
    EXPECT_TRUE(r.display.empty());
    EXPECT_TRUE(r.errorMessage.empty());
    EXPECT_FALSE(StopRequested());
    EXPECT_EQ(LiveEvaluate("Count(Range(1,5))").display, "5"); // the next keystroke evaluates as usual
}

} // namespace
} // namespace drovane
