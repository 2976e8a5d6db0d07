// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/cli.h"

namespace drovane::test {

// Gives the tests a scripted host, a throwaway working folder, an in-process run of the command
// line and small readers for files and text. The fixture resets the engine and then hands it the
// host, whose input boxes are logged and answered through TakeAnswer. The working folder and
// XDG_DATA_HOME belong to the whole process, so nested TempDir objects must end in reverse order
// of their creation for each to restore what it found.
std::optional<std::string> ScriptedHost::InputBox(const std::string& caption, const std::string& prompt,
                                                  const std::string& defaultText) {
    asked.push_back({caption, prompt, defaultText});
    return TakeAnswer(answers, defaultText);
}

std::optional<std::string> TakeAnswer(std::deque<std::string>& answers, const std::string& defaultText) {
    if (answers.empty()) return defaultText;
    // Moved out first, since pop_front destroys the element.
    std::string a = std::move(answers.front());
    answers.pop_front();
    if (a == kCancelAnswer) return std::nullopt;
    return a;
}

void EngineTest::SetUp() {
    ResetEngineState();
    // Set after the reset, so that nothing the reset does to the state can undo it. The state
    // holds a plain pointer to the fixture's member, which has to outlive its use.
    State().host = &host;
}

void EngineTest::TearDown() {
    ResetEngineState();
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("drovane-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    // Copied before setenv below, which may invalidate the pointer getenv gave. The flag tells an
    // unset variable from one set to "", so the destructor can remove it again.
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        hadDataHome_ = true;
        previousDataHome_ = old;
    }
    setenv("XDG_DATA_HOME", (path_ / "xdg-data").c_str(), 1);
}

std::string TempDir::dataHome(const std::string& name) const {
    const std::filesystem::path folder = path_ / "xdg-data" / "drovane";
    // Joining an empty name would leave a trailing separator on the folder.
    return (name.empty() ? folder : folder / name).string();
}

TempDir::~TempDir() {
    if (hadDataHome_)
        setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // With an error code these calls report failure without throwing; an exception leaving a
    // destructor would end the test program. The folder is left before it is removed.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::Io io{in, out, err, false, false};
    const int code = cli::Run(args, io);
    return {code, out.str(), err.str()};
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
    std::ifstream in(std::string(DROVANE_TEST_DATA) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        // Cuts one field and its three-character separator off the front each time: "1+1 | 2 | "
        // gives "1+1", "2" and, from the rest pushed after the loop, "".
        for (std::size_t at = line.find(" | "); at != std::string::npos; at = line.find(" | ")) {
            fields.push_back(line.substr(0, at));
            line.erase(0, at + 3);
        }
        fields.push_back(line);
        rows.push_back(fields);
    }
    return rows;
}

std::vector<long double> Numbers(const std::string& field) {
    std::vector<long double> out;
    std::istringstream in(field);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(std::strtold(item.c_str(), nullptr));
    return out;
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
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
            // The opening quote alone starts a word, so "" counts as an empty one. Quoted and bare
            // parts that touch join: x'y z' is the single word xy z.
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

} // namespace drovane::test
