#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/common/ui_host.h"

namespace drovane::test {

// Answers the windows' dialogs from queues and records what they asked, like a patient user.
class TestUiHost : public ui::UiHost {
public:
    std::deque<std::string> answers; // input boxes; when empty, the default text (Cancel)
    std::deque<int> choices;         // choice dialogs; when empty, the pre-selected first choice
    bool allowSecondCopy = false;
    std::string fileName; // the file choosers' answer; empty for Cancel

    std::vector<ScriptedHost::Question> asked;
    std::vector<ui::ChoiceRequest> chooseRequests;
    std::vector<std::string> messages;
    int guardQuestions = 0;

    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText) override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int Choose(const ui::ChoiceRequest& request) override;
    bool AllowSecondCopy() override {
        ++guardQuestions;
        return allowSecondCopy;
    }
    std::string OpenFileName(const std::string&) override { return fileName; }
    std::string SaveFileName(const std::string&) override { return fileName; }
};

// A temporary working folder, fresh engine state and the test host in place of the real dialogs.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TempDir dir;
    TestUiHost host;
};

} // namespace drovane::test
