// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

std::string Joined(const std::string& lines) {
    std::string out;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find(" ; ", at);
        out += lines.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
        if (end == std::string::npos) break;
        at = end + 3;
    }
    return out;
}

// Homework problems of a first run, each in a fresh data folder, against the oracle's table
// (tests/data/gen_first_run.py: mpmath and sympy, rounded to the ten decimals shown).
TEST(FirstRun, HomeworkProblemsAreRightToEveryDigitShown) {
    const auto rows = test::ReadTable("first_run.txt");
    ASSERT_GE(rows.size(), 60u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        SCOPED_TRACE(row[0]);
        test::TempDir dir;
        ResetEngineState();
        test::ScriptedHost host;
        State().host = &host;
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err, false, false};
        EXPECT_EQ(cli::Run(test::SplitWords(row[0]), io), cli::kOk) << err.str();
        EXPECT_EQ(out.str(), Joined(row[1]));
        EXPECT_TRUE(host.asked.empty()) << "pi and e are there on a first run";
        ResetEngineState();
    }
}

} // namespace
} // namespace drovane
