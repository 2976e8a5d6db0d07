// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdlib>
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
//   +FILE: LINE           a line of FILE before the run (CR LF added); mem.txt and function.txt are in the
//                         user's data folder, ./mem.txt and every other name in the working folder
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
                c.args = test::SplitWords(rest);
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
    auto where = [&](const std::string& name) {
        return name == kMemoryFileName || name == kFunctionsFileName ? dir.dataHome(name) : name;
    };
    std::filesystem::create_directories(dir.dataHome());
    for (const auto& [name, bytes] : c.before) test::WriteAll(where(name), bytes);
    std::istringstream in(c.input);
    std::ostringstream out, err;
    cli::Io io{in, out, err, false, false};
    const int status = cli::Run(c.args, io);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(status, c.status);
    for (const auto& [name, bytes] : c.after) EXPECT_EQ(test::ReadAll(where(name)), bytes) << name;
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
    EXPECT_NE(help.find("[-15, 15]"), std::string::npos) << "Eqn's default interval";
    EXPECT_TRUE(err.str().empty());
    EXPECT_FALSE(std::filesystem::exists("mem.txt")); // help touches no state
}

// Without a terminal (cron, CI, setsid) nobody can be asked: a missing variable is an error naming it, the
// run goes on with the next expression and ends with 1; --no-ask takes 0 for those who want it.
TEST(CliTest, MissingVariablesWithoutATerminalAreErrors) {
    test::TempDir dir;
    ResetEngineState();
    const test::CliResult r = test::RunCli({"2*pie", "1+1", "c=b"});
    EXPECT_EQ(r.out, "2\n");
    EXPECT_EQ(r.err, "drovane-calc: EInvalidOp : Biến pie chưa nhập giá trị, không có thiết bị đầu cuối để hỏi "
                     "(--no-ask: lấy bằng 0)\n"
                     "drovane-calc: EInvalidOp : Biến b chưa nhập giá trị, không có thiết bị đầu cuối để hỏi "
                     "(--no-ask: lấy bằng 0)\n");
    EXPECT_EQ(r.code, 1);
    std::string c;
    EXPECT_FALSE(Memory().Get("c", c)) << "nothing stored from a failed assignment";
    ResetEngineState();
    const test::CliResult piped = test::RunCli({}, "2*pie\n");
    EXPECT_EQ(piped.out, "");
    EXPECT_NE(piped.err.find("Biến pie chưa nhập giá trị"), std::string::npos) << piped.err;
    EXPECT_EQ(piped.code, 1);
    ResetEngineState();
    const test::CliResult quiet = test::RunCli({"--no-ask", "x+1"});
    EXPECT_EQ(quiet.out, "1\n");
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.code, 0);
    ResetEngineState();
}

TEST(CliTest, FunctionsListDescribesBuiltInsAndUserFunctions) {
    test::TempDir dir;
    ResetEngineState();
    std::filesystem::create_directories(dir.dataHome());
    test::WriteAll(dir.dataHome("function.txt"), "Hyp(a,b)=Sqrt(a^2+b^2)\r\n");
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

// The version is the project's, as the top CMakeLists.txt states it, with the copyright and the licence.
TEST(CliTest, VersionIsTheProjectVersion) {
    const std::string lists = test::ReadAll(std::string(DROVANE_TEST_CASES) + "/../../CMakeLists.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lists, m, std::regex(R"(project\(drovane VERSION ([0-9.]+))")));
    const test::CliResult r = test::RunCli({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.starts_with("drovane-calc " + m[1].str() + "\nCopyright (C) 2026 ")) << r.out;
    EXPECT_NE(r.out.find("GNU GPL phiên bản 3 hoặc mới hơn"), std::string::npos) << r.out;
}

// In a locale whose character set is not UTF-8 the output is converted to it, never left as UTF-8 bytes:
// letters the set has are converted, the others transliterated. Streamed through the program's buffers,
// a long text comes out as iconv(1) makes it of the whole (the characters cut at a buffer's end included).
TEST(CliTest, OutputFollowsTheLocalesCharacterSet) {
    test::TempDir dir;
    auto run = [](const std::vector<std::string>& args, const std::string& charset) {
        ResetEngineState();
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err, false, false, charset};
        cli::Run(args, io);
        return std::pair{out.str(), err.str()};
    };
    EXPECT_EQ(run({"--version"}, "ANSI_X3.4-1968").first.substr(0, 66),
              "drovane-calc 0.1.0\nCopyright (C) 2026 cac nha phat trien Drovane.\n");
    EXPECT_EQ(run({"1/0"}, "ANSI_X3.4-1968").second, "drovane-calc: EDivByZero : Loi chia cho 0\n");
    // ISO-8859-1 has "á" and "à" (E1, E0); "ể" it has not, and it becomes "e".
    const std::string latin1 = "Copyright (C) 2026 c\xe1"
                               "c nh\xe0 ph\xe1t trien Drovane.\n";
    EXPECT_EQ(run({"--version"}, "ISO-8859-1").first.substr(19, 47), latin1);
    const std::string help = run({"--functions-list"}, "").first;
    ASSERT_GT(help.size(), 4096u) << "longer than one buffer";
    test::WriteAll("utf8.txt", help);
    ASSERT_EQ(std::system("LC_ALL=C.UTF-8 iconv -f UTF-8 -t ISO-8859-1//TRANSLIT utf8.txt > latin1.txt"), 0);
    EXPECT_EQ(run({"--functions-list"}, "ISO-8859-1").first, test::ReadAll("latin1.txt"));
    ResetEngineState();
}

// A run without a line editor takes the locale's character set when its first text that is not ASCII
// comes, and converts from there as a run that took it at the start.
TEST(CliTest, TheCharacterSetTakenOnFirstNeedConvertsAlike) {
    ASSERT_EQ(::setenv("LC_ALL", "C", 1), 0); // this test's process alone
    auto run = [](const std::vector<std::string>& args) {
        ResetEngineState();
        std::istringstream in;
        std::ostringstream out, err;
        cli::Io io{in, out, err, false, false, "", true};
        cli::Run(args, io);
        return std::pair{out.str(), err.str()};
    };
    EXPECT_EQ(run({"1+2*3"}).first, "7\n");
    EXPECT_EQ(run({"--version"}).first.substr(0, 66),
              "drovane-calc 0.1.0\nCopyright (C) 2026 cac nha phat trien Drovane.\n");
    EXPECT_EQ(run({"1/0"}).second, "drovane-calc: EDivByZero : Loi chia cho 0\n");
    EXPECT_EQ(cli::UserCharset(), "ANSI_X3.4-1968");
    ResetEngineState();
}

} // namespace
} // namespace drovane
