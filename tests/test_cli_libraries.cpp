// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

extern char** environ;

// drovane-calc opens GMP at its first long integer, the picture libraries when it writes a picture (and
// the line editor when a prompt starts), so that a plain run loads none of them: most of such a run is
// the loading of libraries.
namespace drovane {
namespace {

using test::TempDir;

// The libraries the dynamic loader initialised in one run (their file names), as LD_DEBUG reports them;
// `status` is the run's exit status.
std::set<std::string> LoadedBy(const TempDir& dir, const std::vector<std::string>& args, int& status) {
    const std::string report = dir.file("ld");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("LD_DEBUG=libs");
    env.push_back("LD_DEBUG_OUTPUT=" + report);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {DROVANE_CALC_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = dir.file("out");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    status = -1;
    if (::posix_spawn(&pid, DROVANE_CALC_BINARY, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::set<std::string> loaded;
    const std::string text = test::ReadAll(report + "." + std::to_string(pid));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("calling init: ");
        if (at != std::string::npos) loaded.insert(std::filesystem::path(line.substr(at + 14)).filename().string());
    }
    return loaded;
}

bool HasLibrary(const std::set<std::string>& loaded, const std::string& stem) {
    for (const std::string& name : loaded)
        if (name.rfind(stem, 0) == 0) return true;
    return false;
}

struct LibraryCase {
    std::vector<std::string> args;
    std::string picture; // written by the run, or empty
    bool gmp, png, jpeg;
    std::string firstLine; // of standard output, when the result is checked
};

TEST(CliLibraries, EachRunLoadsOnlyTheLibrariesItUses) {
    const std::vector<LibraryCase> cases = {
        {{"--no-save", "--no-ask", "1+2*3"}, "", false, false, false, "7"},
        {{"--no-save", "Sum(Sin(k),[k,1,10])", "10^14+1"}, "", false, false, false, ""},
        // 2^100 exactly (closed form), which needs the long integers.
        {{"--no-save", "2^100"}, "", true, false, false, "1267650600228229401496703205376"},
        {{"--no-save", "factorial", "25"}, "", true, false, false, "25!=15511210043330985984000000"},
        {{"--no-save", "plot", "Sin(x)", "--output", "g.png"}, "g.png", false, true, false, ""},
        {{"--no-save", "plot", "Sin(x); x", "--output", "g.jpg"}, "g.jpg", false, false, true, ""},
        {{"--no-save", "plot", "Cos(x)", "--output", "g.bmp"}, "g.bmp", false, false, false, ""},
    };
    for (const LibraryCase& c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        if (!c.picture.empty()) args.back() = dir.file(c.picture);
        int status = -1;
        const std::set<std::string> loaded = LoadedBy(dir, args, status);
        std::string label;
        for (const std::string& a : c.args) label += a + " ";
        SCOPED_TRACE(label);
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(HasLibrary(loaded, "libc.so")) << "no report of the loader";
        EXPECT_EQ(HasLibrary(loaded, "libgmp"), c.gmp);
        EXPECT_EQ(HasLibrary(loaded, "libpng"), c.png);
        EXPECT_EQ(HasLibrary(loaded, "libjpeg"), c.jpeg);
        EXPECT_FALSE(HasLibrary(loaded, "libedit")) << "no prompt was opened";
        if (!c.firstLine.empty()) {
            const std::string out = test::ReadAll(dir.file("out"));
            EXPECT_EQ(out.substr(0, out.find('\n')), c.firstLine);
        }
        if (!c.picture.empty()) {
            const std::string bytes = test::ReadAll(dir.file(c.picture));
            const std::string signature = c.png ? "\x89PNG" : c.jpeg ? "\xFF\xD8\xFF" : "BM";
            EXPECT_EQ(bytes.substr(0, signature.size()), signature);
            EXPECT_GT(bytes.size(), 1000u);
        }
    }
}

} // namespace
} // namespace drovane
