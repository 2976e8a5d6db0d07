// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "engine/core/functions.h"
#include "engine/session/engine_state.h"
#include "engine/session/session.h"
#include "tests/test_support.h"

// Golden cases in tests/cases/*.txt drive drovane-calc in-process, one temporary working folder each:
//   ## name               starts a case
//   $ ARGS                the command line, words split as a shell would ("..." and '...' quote)
//   < LINE                a line of standard input
//   ? ANSWER              the answer to the next question for a missing variable
//   +FILE: LINE           a line of FILE in the folder before the run (CR LF added)
//   > LINE                a line expected on standard output, in order; all of them
//   ! LINE                a line expected on standard error, in order; all of them
//   @FILE: LINE           a line expected in FILE after the run (CR LF); all of them
//   = N                   the exit status
namespace drovane {
namespace {

struct GoldenCase {
    std::string file, name;
    int line = 0;
    std::vector<std::string> args;
    std::string input;
    std::deque<std::string> answers;
    std::map<std::string, std::string> before, after;
    std::string out, err;
    int status = 0;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.file << ":" << c.line << " " << c.name;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::vector<GoldenCase> LoadCases() {
    std::vector<GoldenCase> cases;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(DROVANE_TEST_CASES))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string line;
        int number = 0;
        auto fileLine = [](const std::string& rest, std::map<std::string, std::string>& into) {
            const auto colon = rest.find(": ");
            const std::string name = rest.substr(0, colon);
            into[name] += (colon == std::string::npos ? "" : rest.substr(colon + 2)) + "\r\n";
        };
        while (std::getline(in, line)) {
            ++number;
            if (line.starts_with("## ")) {
                cases.emplace_back();
                cases.back().file = path.filename().string();
                cases.back().name = line.substr(3);
                cases.back().line = number;
                continue;
            }
            if (line.empty() || line[0] == '#' || cases.empty()) continue;
            GoldenCase& c = cases.back();
            const std::string rest = line.size() > 2 ? line.substr(2) : "";
            switch (line[0]) {
            case '$':
                c.args = SplitWords(rest);
                break;
            case '<':
                c.input += rest + "\n";
                break;
            case '?':
                c.answers.push_back(rest);
                break;
            case '+':
                fileLine(line.substr(1), c.before);
                break;
            case '@':
                fileLine(line.substr(1), c.after);
                break;
            case '>':
                c.out += rest + "\n";
                break;
            case '!':
                c.err += rest + "\n";
                break;
            case '=':
                c.status = std::stoi(rest);
                break;
            default:
                ADD_FAILURE() << path << ":" << number << ": unknown line " << line;
            }
        }
    }
    return cases;
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, Output) {
    const GoldenCase& c = GetParam();
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + " " + c.name);
    test::TempDir dir;
    ResetEngineState();
    test::ScriptedHost host;
    host.answers = c.answers;
    State().host = &host;
    for (const auto& [name, bytes] : c.before) test::WriteAll(name, bytes);
    std::istringstream in(c.input);
    std::ostringstream out, err;
    cli::Io io{in, out, err, false, false};
    const int status = cli::Run(c.args, io);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(status, c.status);
    // A session file the case did not put into the working folder is kept in the user's data folder.
    for (const auto& [name, bytes] : c.after) {
        const bool session = name == kMemoryFileName || name == kFunctionsFileName;
        EXPECT_EQ(test::ReadAll(session && !c.before.contains(name) ? dir.dataHome(name) : name), bytes) << name;
    }
    ResetEngineState();
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.file.substr(0, info.param.file.size() - 4) + "_" +
                                                std::to_string(info.param.line);
                             return name;
                         });

TEST(CliTest, HelpListsOptionsAndEveryCommand) {
    test::TempDir dir;
    ResetEngineState();
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err, false, false};
    EXPECT_EQ(cli::Run({"--help"}, io), cli::kOk);
    const std::string help = out.str();
    EXPECT_TRUE(help.starts_with("Cách dùng: drovane-calc"));
    for (const char* option : {"--decimals", "--angle", "--memory", "--functions", "--primes", "--no-save", "--no-ask",
                               "--raw", "--help", "--version", "--functions-list"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const cli::Command& command : cli::Commands())
        EXPECT_NE(help.find(command.usage), std::string::npos) << command.name;
    EXPECT_TRUE(err.str().empty());
    EXPECT_FALSE(std::filesystem::exists("mem.txt")); // help touches no state
}

// Without a terminal (cron, CI, setsid) nobody is asked: a missing variable counts as 0, said once per name.
TEST(CliTest, MissingVariablesWithoutATerminalAreWarnedOncePerName) {
    test::TempDir dir;
    ResetEngineState();
    const test::CliResult r = test::RunCli({"a+a*b", "a", "c=b"});
    EXPECT_EQ(r.out, "0\n0\n0\n");
    EXPECT_EQ(r.err, "Biến a chưa nhập giá trị, lấy bằng 0\nBiến b chưa nhập giá trị, lấy bằng 0\n");
    EXPECT_EQ(r.code, 0);
    ResetEngineState();
    const test::CliResult quiet = test::RunCli({"--no-ask", "x+1"});
    EXPECT_EQ(quiet.out, "1\n");
    EXPECT_EQ(quiet.err, "");
    ResetEngineState();
}

TEST(CliTest, FunctionsListDescribesBuiltInsAndUserFunctions) {
    test::TempDir dir;
    ResetEngineState();
    test::WriteAll("function.txt", "Hyp(a,b)=Sqrt(a^2+b^2)\r\n");
    const test::CliResult r = test::RunCli({"--functions-list"});
    EXPECT_EQ(r.code, cli::kOk);
    EXPECT_TRUE(r.err.empty());
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const char* want : {"Nck(n,k) — số tổ hợp chập k của n", "Sum(biểu thức,[x,đầu,cuối]) — tổng",
                             "C(n,k) — số tổ hợp chập k của n", "Hyp(a,b) — hàm tự định nghĩa: Sqrt(a^2+b^2)"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    EXPECT_EQ(lines.size(), FunctionDescriptions().size() + 1);
}

// The version is the project's, as the top CMakeLists.txt states it.
TEST(CliTest, VersionIsTheProjectVersion) {
    const std::string lists = test::ReadAll(std::string(DROVANE_TEST_CASES) + "/../../CMakeLists.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lists, m, std::regex(R"(project\(drovane VERSION ([0-9.]+))")));
    const test::CliResult r = test::RunCli({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "drovane-calc " + m[1].str() + "\n");
}

} // namespace
} // namespace drovane
