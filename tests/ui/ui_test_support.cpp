// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/ui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/session/engine_state.h"
#include "ui/main/main_window.h"

namespace drovane::test {

// Stands in for the user and sets up the surroundings of the UI tests. The host records each
// question it is asked and replies from what the test queued beforehand, so no dialog blocks a
// run. The fixtures install that host, give each test a fresh engine state and private folders,
// and undo this in reverse. The program's entry point settles the environment before Qt starts,
// and a helper launches the real binary with the same isolation.
std::optional<std::string> TestUiHost::InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& defaultText) {
    asked.push_back({caption, prompt, defaultText});
    if (realInputBoxes) return ui::QtHost().InputBox(caption, prompt, defaultText);
    if (onInput) onInput();
    return TakeAnswer(answers, defaultText);
}

// With nothing queued the answer is 0; otherwise each call uses up one choice, so they must be
// queued in the order of the questions.
int TestUiHost::Choose(const ui::ChoiceRequest& request) {
    chooseRequests.push_back(request);
    if (choices.empty()) return 0;
    const int c = choices.front();
    choices.pop_front();
    return c;
}

// An unexpected question is answered with Cancel, but its text is still recorded for the test to
// check.
ui::Answer TestUiHost::AskYesNoCancel(QWidget*, const QString& text) {
    questions << text;
    if (yesNoAnswers.empty()) return ui::Answer::Cancel;
    const ui::Answer a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

QString TestUiHost::SaveFileName(QWidget*, const QString&, const QString& preset, const QStringList& filters,
                                 int& filter, bool) {
    ++saves;
    savePreset = preset;
    saveFilters = filters;
    filter = saveFilter;
    return saveName;
}

// Refuses unless the test queued a yes.
bool TestUiHost::ConfirmOverwrite(QWidget*, const QString& path) {
    overwriteAsked << path;
    if (overwrite.empty()) return false;
    const bool a = overwrite.front();
    overwrite.pop_front();
    return a;
}

// Keys go to `keysTo` while the text is read from `edit`, so a caller can pass a different widget
// as receiver. For "1+cosx" with selection from 5, only the x is selected; typing "(x)" replaces
// it, and the bracket turns cos into Cos.
void ExpectFormulaFieldTyping(QWidget* keysTo, QLineEdit* edit) {
    struct Case {
        const char* before;
        int selectFrom; // -1: no selection; -2: Ctrl+A; else a dragged selection from here to the end
        const char* typed;
        const char* after;
    } cases[] = {
        {"1/x", -2, "2", "2"},
        {"cos", -2, "(x)", "(x)"},
        {"1+cosx", 5, "(x)", "1+Cos(x)"},
        {"", -1, "5x1", "5x1"},
        {"", -1, "sin(x)+ln2", "Sin(x)+ln2"},
        {"", -1, "x*cos(", "x*Cos("},
        {"", -1, "log10(", "log10("},
        {"Max", -1, "(", "Max("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.typed);
        edit->setText(QString::fromUtf8(c.before));
        // Puts the cursor at the end with nothing selected, which is what the -1 cases type into.
        edit->end(false);
        if (c.selectFrom == -2)
            QTest::keyClick(keysTo, Qt::Key_A, Qt::ControlModifier);
        else if (c.selectFrom >= 0)
            edit->setSelection(c.selectFrom, static_cast<int>(edit->text().size()) - c.selectFrom);
        QTest::keyClicks(keysTo, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text().toStdString(), c.after);
    }
}

void UiTest::SetUp() {
    // The kept history and the window options go into the test's own folder, never the user's.
    setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    ResetEngineState();
    ui::SetUiHost(&host);
}

void UiTest::TearDown() {
    // The host is a member of the fixture and dies with it, so the UI must let go of the pointer
    // here.
    ui::SetUiHost(nullptr);
    ResetEngineState();
}

MainWindowUiTest::~MainWindowUiTest() = default;

void MainWindowUiTest::TearDown() {
    // The window goes first, while the host and the engine state it may use are still in place.
    window.reset();
    UiTest::TearDown();
}

void MainWindowUiTest::Compute(const QString& text) {
    window->inputList_->setEditText(text);
    window->Compute();
}

void StartProgram(QProcess& process, const std::filesystem::path& folder, const QStringList& arguments,
                  const QString& platform, const QString& display) {
    process.setProgram(DROVANE_APP_BINARY);
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    // Starts from the test's own environment, so the private state and config folders set in SetUp
    // reach the child too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.string()));
    process.setProcessEnvironment(env);
    process.start();
    // A fatal assertion leaves only this function; the calling test goes on and must check the
    // process itself.
    ASSERT_TRUE(process.waitForStarted(10000));
}

} // namespace drovane::test

int main(int argc, char** argv) {
    // The lock of the single-instance guard goes into the test's own folder, never the user's.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // ctest passes a test's platform, screen, scale and fonts as --env=NAME=VALUE, set before Qt starts.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The search starts after the six characters of "--env=", so it finds the second equals
        // sign. In --env=QT_SCALE_FACTOR=2 that is position 21, giving the name from 6 to 20 and
        // the value "2". An argument without a second one is kept for Google Test and Qt.
        const auto eq = arg.find('=', 6);
        if (arg.starts_with("--env=") && eq != std::string_view::npos)
            setenv(std::string(arg.substr(6, eq - 6)).c_str(), std::string(arg.substr(eq + 1)).c_str(), 1);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Keeps the rule that the argument list ends with a null pointer, now at its shortened length.
    argv[argc] = nullptr;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
