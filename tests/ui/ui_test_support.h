// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/common/formula_field.h"
#include "ui/common/ui_host.h"

namespace drovane::ui {
class MainWindow;
}

namespace drovane::test {

// Answers every window's dialogs from queues and records what they asked, like a patient user.
class TestUiHost : public ui::UiHost {
public:
    std::deque<std::string> answers; // input boxes (kCancelAnswer cancels); when empty, the default text
    bool realInputBoxes = false;     // input boxes are the real dialog, for a test to close as a person does
    std::deque<int> choices;         // choice dialogs; when empty, the pre-selected first choice
    bool allowSecondCopy = false;
    std::deque<ui::Answer> yesNoAnswers; // Yes/No/Cancel questions; Cancel when empty
    std::deque<bool> overwrite;          // overwrite questions; No when empty
    QString openName;                    // the open chooser's answer, empty for Cancel
    QString saveName;                    // the save chooser's answer, empty for Cancel
    std::function<void()> onInput;       // runs while an input box is open, as a modal dialog's events would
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

    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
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

// Typing into a formula field the way a user does, with Ctrl+A or a dragged selection before the keys:
// what is typed over a selection replaces it, and only "(" capitalises the name before it. Every field with
// the capitalising hook gets the same cases; keysTo is the widget that has the focus (the field or its box).
void ExpectFormulaFieldTyping(QWidget* keysTo, QLineEdit* edit);

// Starts the desktop program itself in `folder`, which is also its runtime folder (its lock and socket), on
// the given Qt platform; a DISPLAY when one is named.
void StartProgram(QProcess& process, const std::filesystem::path& folder, const QStringList& arguments = {},
                  const QString& platform = QStringLiteral("offscreen"), const QString& display = {});

// A temporary working folder, fresh engine state and the test host in place of the real dialogs.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TempDir dir;
    TestUiHost host;
};

// The history pane's colours: inputs, results, errors.
inline const QColor kBlack(0, 0, 0);
inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);

// A main window the test makes itself; it goes before the host and the engine state it was made with.
class MainWindowUiTest : public UiTest {
protected:
    ~MainWindowUiTest() override;
    void TearDown() override;
    // "Tính" on the text, as the button does it.
    void Compute(const QString& text);
    std::unique_ptr<ui::MainWindow> window;
};

} // namespace drovane::test
