// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/session/engine_state.h"

namespace drovane::test {

// An answer that cancels the box (its button, its close button or Esc) instead of answering it.
inline const std::string kCancelAnswer = "<Hủy>";
// The next scripted answer, taken off the queue; the default text, as if OK was pressed on it, once the queue
// is empty.
std::optional<std::string> TakeAnswer(std::deque<std::string>& answers, const std::string& defaultText);

// A host that answers input boxes from a script and records what it was asked.
class ScriptedHost : public Host {
public:
    struct Question {
        std::string caption, prompt, defaultText;
    };
    std::deque<std::string> answers; // each answer is returned once; when empty, the default text
    std::vector<Question> asked;
    std::vector<std::string> messages;

    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

// Fresh engine state for every test, and a scripted host installed.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ScriptedHost host;
};

// A temporary working folder, entered for the test and removed afterwards. The user's data folder
// ($XDG_DATA_HOME) points into it too, at dataHome(), so that no test writes into the real one.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Where the session files go when the working folder has none.
    std::string dataHome(const std::string& name = "") const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    std::string previousDataHome_;
    bool hadDataHome_ = false;
};

// drovane-calc run in-process, without a terminal: the exit code and what it wrote.
struct CliResult {
    int code;
    std::string out, err;
};
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "");
// The words of a command line as a shell splits them: blanks separate, "..." and '...' quote.
std::vector<std::string> SplitWords(const std::string& text);

std::string ReadAll(const std::string& path);
// The rows of a table in tests/data, each split into its fields at " | "; "#" lines are comments.
std::vector<std::vector<std::string>> ReadTable(const std::string& name);
// The numbers of a comma-separated field ("" is none).
std::vector<long double> Numbers(const std::string& field);
// A kind as the user reads it, named either way: kind::MathError or "EMathError".
inline std::string_view KindText(ErrorKind k) {
    return KindName(k);
}
inline std::string_view KindText(std::string_view name) {
    return name;
}
void WriteAll(const std::string& path, const std::string& bytes);

} // namespace drovane::test

// Expects the statement to raise an EngineError of the given kind and message.
#define EXPECT_ENGINE_ERROR(statement, expectedKind, messageText)                                                      \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << "no error raised by " #statement;                                                         \
        } catch (const ::drovane::EngineError& e) {                                                                    \
            EXPECT_EQ(e.kindName(), ::drovane::test::KindText(expectedKind));                                          \
            EXPECT_EQ(e.message(), std::string(messageText));                                                          \
        }                                                                                                              \
    } while (0)
