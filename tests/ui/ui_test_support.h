#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/common/ui_host.h"

namespace drovane::test {

// Answers every window's dialogs from queues and records what they asked, like a patient user.
class TestUiHost : public ui::UiHost {
public:
    std::deque<std::string> answers; // input boxes; when empty, the default text (Cancel)
    std::deque<int> choices;         // choice dialogs; when empty, the pre-selected first choice
    bool allowSecondCopy = false;
    std::deque<ui::Answer> yesNoAnswers; // Yes/No/Cancel questions; Cancel when empty
    std::deque<bool> overwrite;          // overwrite questions; No when empty
    QString openName;                    // the open chooser's answer, empty for Cancel
    QString saveName;                    // the save chooser's answer, empty for Cancel
    int saveFilter = 0;

    std::vector<ScriptedHost::Question> asked;
    std::vector<ui::ChoiceRequest> chooseRequests;
    std::vector<std::string> messages;
    int guardQuestions = 0;
    QStringList questions;
    QStringList overwriteAsked;
    int saves = 0;
    QString savePreset;
    QStringList saveFilters;

    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText) override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int Choose(const ui::ChoiceRequest& request) override;
    bool AllowSecondCopy() override {
        ++guardQuestions;
        return allowSecondCopy;
    }
    ui::Answer AskYesNoCancel(QWidget*, const QString& text) override;
    QString OpenFileName(QWidget*, const QString&) override { return openName; }
    QString SaveFileName(QWidget*, const QString&, const QString& preset, const QStringList& filters, int& filter,
                         bool) override;
    bool ConfirmOverwrite(QWidget*, const QString& path) override;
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
