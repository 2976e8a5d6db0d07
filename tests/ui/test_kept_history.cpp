// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/lifecycle.h"
#include "engine/session/engine_state.h"
#include "engine/store/data_files.h"
#include "engine/store/history.h"
#include "tests/ui/tool_test_support.h"
#include "ui/common/name_completer.h"
#include "ui/equation/equation_window.h"
#include "ui/graph/graph_window.h"
#include "ui/main/main_window.h"
#include "ui/tools/tools_window.h"

namespace drovane::test {
namespace {

// The main window as the program makes it at start: the first one, after the engine's start-up.
class KeptHistoryTest : public MainWindowUiTest {
protected:
    // No window is made here: a test first writes the history file it needs and then calls Start,
    // which makes the window from it. The folder has to exist before that write.
    void SetUp() override {
        UiTest::SetUp();
        std::filesystem::create_directories(dir.path() / "state" / "drovane");
    }
    std::string HistoryFile() const { return dir.file("state/drovane/history"); }
    // Runs in the order the restored history depends on, engine first and window second. A test
    // may call it again to play a second launch, after it has dropped the window and reset the
    // engine state.
    void Start() {
        app::EngineStartUp();
        window = std::make_unique<ui::MainWindow>(true);
        window->show();
    }
    // Matches the exact caption and gives null when no item has it, so a caller asserts on the
    // result before it triggers the item.
    QAction* ViewerItem(const QString& caption) const {
        for (QAction* a : window->historyMenu_->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    // Relies on the built-in examples filling the front of the drop-down. With 46 examples and two
    // restored inputs it reads indexes 46 and 47, and with nothing added it returns an empty list.
    QStringList Added() const {
        QStringList items;
        for (int i = static_cast<int>(ui::MainWindow::Examples().size()); i < window->inputList_->count(); ++i)
            items << window->inputList_->itemText(i);
        return items;
    }
};

TEST_F(KeptHistoryTest, EarlierCalculationsComeBackBelowALineNewestFirst) {
    // One record a line, oldest first, with tabs between the fields: a mark, the input, then the
    // result for "=" or the error text for "!". The second line has no mark and must survive
    // without being shown.
    WriteAll(HistoryFile(), "=\ta=1+2*3\t7\n"
                            "not a line of ours\n"
                            "!\t1/0\tEDivByZero : Lỗi chia cho 0\n"
                            "=\tSqrt(16)\t4\n");
    Start();
    // From the top: this run's memory listing, the rule, then the kept entries newest first.
    int rule = -1;
    // The rule is the first empty line from the top. Without one the index stays at -1, which the
    // assertion below catches before it is used to read other lines.
    for (int i = 0; i < window->HistoryCount() && rule < 0; ++i)
        if (window->HistoryLine(i).isEmpty()) rule = i;
    ASSERT_GT(rule, 0) << "the memory listing comes first";
    EXPECT_EQ(window->HistoryLine(rule - 1), QStringLiteral("-----------------"));
    // Three entries make six lines. The entries run newest first, but inside an entry the input
    // still stands above its result, and a failed one shows its message without "=".
    const QStringList kept = {"Sqrt(16)", "=4", "1/0", "EDivByZero : Lỗi chia cho 0", "a=1+2*3", "=7"};
    const QList<QColor> colours = {kBlack, kGreen, kBlack, kRed, kBlack, kGreen};
    // Fatal on purpose, because the loop below reads up to six lines past the rule by index.
    ASSERT_EQ(window->HistoryCount(), rule + 1 + kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(window->HistoryLine(rule + 1 + i), kept[i]);
        EXPECT_EQ(window->HistoryColour(rule + 1 + i), colours[i]) << i;
        // Only a result starts with "=", so an error message stays on the left like an input.
        EXPECT_EQ(window->HistoryAlignment(rule + 1 + i), kept[i].startsWith('=') ? Qt::AlignRight : Qt::AlignLeft)
            << i;
    }
    // The drop-down runs oldest first, unlike the pane, and leaves out the failed 1/0.
    EXPECT_EQ(Added(), (QStringList{"a=1+2*3", "Sqrt(16)"})) << "the drop-down holds what computed";
    QTest::keyClick(window->inputList_, Qt::Key_Up);
    EXPECT_EQ(window->inputList_->currentText(), QStringLiteral("Sqrt(16)"));
    // The second step back reaches the failed input. Recall keeps failures so that they can be
    // corrected, while the drop-down leaves them out.
    QTest::keyClick(window->inputList_, Qt::Key_Up);
    EXPECT_EQ(window->inputList_->currentText(), QStringLiteral("1/0"));

    // One success and one failure in this run, so that both kinds of record are seen being
    // appended after the restored ones.
    Compute("2+3");
    Compute("Ln(0)");
    app::EngineShutdown();
    // The unknown line moves to the front, and the records keep their order with the new ones
    // last. In the Ln message a backslash and an r stand as two plain characters, so the record
    // stays on one line.
    EXPECT_EQ(ReadAll(HistoryFile()), "not a line of ours\n" // kept as it was, not shown
                                      "=\ta=1+2*3\t7\n"
                                      "!\t1/0\tEDivByZero : Lỗi chia cho 0\n"
                                      "=\tSqrt(16)\t4\n"
                                      "=\t2+3\t5\n"
                                      "!\tLn(0)\tEMathError : Lỗi khi xử lý hàm Ln\\rCó thể đối số nằm ngoài vùng xác "
                                      "định hoặc tràn\n");
}

TEST_F(KeptHistoryTest, AFirstRunShowsNoRuleAndWritesTheFileAtTheEnd) {
    // Takes away even the folder SetUp made, so the program has to create the path itself before
    // the file can be written.
    std::filesystem::remove_all(dir.path() / "state");
    Start();
    // The rule is an empty line, so a pane without empty lines has no rule.
    for (int i = 0; i < window->HistoryCount(); ++i) EXPECT_FALSE(window->HistoryLine(i).isEmpty()) << i;
    Compute("6*7");
    app::EngineShutdown();
    EXPECT_EQ(ReadAll(HistoryFile()), "=\t6*7\t42\n");
}

TEST_F(KeptHistoryTest, ForgettingClearsThePaneTheRecallAndTheKeptFile) {
    WriteAll(HistoryFile(), "=\tSqrt(16)\t4\n");
    Start();
    Compute("2+3");
    QAction* forget = ViewerItem(QStringLiteral("Xóa lịch sử"));
    ASSERT_NE(forget, nullptr);
    forget->trigger();
    EXPECT_EQ(window->HistoryCount(), 0);
    // Read before any shutdown: the command empties the kept file at once and does not wait for
    // the program to end.
    EXPECT_EQ(ReadAll(HistoryFile()), "");
    // Both the restored Sqrt(16) and this run's 2+3 are gone from the drop-down.
    EXPECT_TRUE(Added().isEmpty());
    window->inputList_->setEditText("typed");
    QTest::keyClick(window->inputList_, Qt::Key_Up);
    EXPECT_EQ(window->inputList_->currentText(), QStringLiteral("typed")) << "nothing left to recall";
    // Forgetting is a one-time act and leaves the option on, so the next calculation is recorded
    // as usual.
    Compute("1+1");
    app::EngineShutdown();
    EXPECT_EQ(ReadAll(HistoryFile()), "=\t1+1\t2\n") << "what follows is kept again";
}

TEST_F(KeptHistoryTest, WithTheOptionOffNothingIsKept) {
    WriteAll(HistoryFile(), "=\tSqrt(16)\t4\n");
    Start();
    QAction* keep = window->FindAction(QStringLiteral("Ghi nhớ lịch sử khi thoát"));
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isChecked()) << "on by default";
    keep->trigger();
    // The choice is written as soon as the item is triggered, before any shutdown.
    EXPECT_EQ(ReadAll(dir.file("config/drovane/settings")), "history=0\r\n");
    Compute("2+3");
    app::EngineShutdown();
    EXPECT_EQ(ReadAll(HistoryFile()), "") << "neither this run nor the earlier one";

    window.reset();
    ResetEngineState();
    // The shutdown above emptied the file, so it is filled again. Otherwise the second start would
    // have nothing to restore and the last check would pass for the wrong reason.
    WriteAll(HistoryFile(), "=\tSqrt(16)\t4\n");
    Start();
    EXPECT_FALSE(window->FindAction(QStringLiteral("Ghi nhớ lịch sử khi thoát"))->isChecked()) << "kept off";
    EXPECT_TRUE(Added().isEmpty()) << "nothing restored";
}

// The choice was kept in the state folder before it had a folder of its own: an old "off" still holds,
// and the next change goes to the configuration folder, which wins from then on.
TEST_F(KeptHistoryTest, AnOldSettingsFileInTheStateFolderStillHolds) {
    WriteAll(dir.file("state/drovane/settings"), "history=0\r\n");
    Start();
    QAction* keep = window->FindAction(QStringLiteral("Ghi nhớ lịch sử khi thoát"));
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->isChecked()) << "the old file is read";
    keep->trigger();
    // The old file still says 0 while the new one says 1. That difference is what lets the second
    // start show which of them is followed.
    EXPECT_EQ(ReadAll(dir.file("config/drovane/settings")), "history=1\r\n");
    window.reset();
    ResetEngineState();
    Start();
    EXPECT_TRUE(window->FindAction(QStringLiteral("Ghi nhớ lịch sử khi thoát"))->isChecked())
        << "the new file wins over the old one";
}

// ---- name completion ----

class CompletionTest : public MainWindowUiTest {
protected:
    // The window must exist before the two pointers are taken from it, and it is shown and
    // activated before the focus is set.
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_unique<ui::MainWindow>(false);
        window->show();
        window->activateWindow();
        edit = window->inputList_->lineEdit();
        keys = window->inputList_; // it has the focus: the window system gives it the keys, not its line edit
        keys->setFocus();
    }
    // May be null, which Open and Rows treat as a closed and an empty list.
    QListWidget* List() const { return ui::NameCompleterList(edit); }
    bool Open() const { return List() && List()->isVisible(); }
    // Does not look at visibility, so a hidden list could still give its rows. Check Open first
    // where that matters.
    QStringList Rows() const {
        QStringList rows;
        if (List())
            for (int i = 0; i < List()->count(); ++i) rows << List()->item(i)->text();
        return rows;
    }
    // Both pointers belong to the window and hold only as long as it lives.
    QLineEdit* edit = nullptr;
    QWidget* keys = nullptr;
};

TEST_F(CompletionTest, OffersNckAfterNcAndTabTakesIt) {
    // The word being completed starts after the operator, so "1+N" counts as one letter and the
    // list waits for a second.
    QTest::keyClicks(keys, "1+N");
    EXPECT_FALSE(Open()) << "one letter";
    QTest::keyClicks(keys, "c");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("Nck(n,k) — số tổ hợp chập k của n")});
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_FALSE(Open());
    // Only the typed "Nc" is replaced. The "1+" before it stays, and a function brings its opening
    // bracket along.
    EXPECT_EQ(edit->text(), QStringLiteral("1+Nck("));
    EXPECT_EQ(window->focusWidget(), window->inputList_) << "Tab did not move on";
    QTest::keyClicks(keys, "5,2)");
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(window->HistoryLine(0), QStringLiteral("1+Nck(5,2)"));
    // Nck(5,2) is 10, and 1+10 gives 11.
    EXPECT_EQ(window->HistoryLine(1), QStringLiteral("=11"));
}

TEST_F(CompletionTest, TheListFollowsTypingAndKeysMoveInIt) {
    // Puts a variable beside the built-in functions, so the list has to offer both kinds for the
    // same letters.
    Memory().Set("cost", "12");
    QTest::keyClicks(keys, "co");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Rows().first(), QStringLiteral("Cos(x) — cos của x, góc theo đơn vị đang chọn"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("cost — biến: 12")));
    QTest::keyClicks(keys, "t");
    // The third letter narrows the list: Cos and cost no longer match "cot", and the match ignores
    // case.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Cotan(x) — cotang của x, góc theo đơn vị đang chọn"),
                                   QStringLiteral("Cotg(x) — cotang của x, góc theo đơn vị đang chọn")}));
    EXPECT_EQ(edit->text(), QStringLiteral("cot")) << "every letter reached the field";
    // The first row is already chosen when the list opens, so a single Down lands on the second
    // one, Cotg.
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("Cotg("));
    // The window was made before cost was set, so its listing is just two rules with the title
    // between them.
    EXPECT_EQ(window->HistoryCount(), 3) << "Enter took the name and pressed nothing: the listing alone";
    // A variable goes in without a bracket; Esc closes the list and keeps the text.
    edit->clear();
    QTest::keyClicks(keys, "cos");
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), QStringLiteral("cost"));
    QTest::keyClicks(keys, "+Sq");
    ASSERT_TRUE(Open());
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_FALSE(Open());
    EXPECT_EQ(edit->text(), QStringLiteral("cost+Sq"));
}

TEST_F(CompletionTest, NeverInsideANumberOrACommentAndEnterStillComputes) {
    // In turn: letters that could belong to a number, letters right after digits, a comment, and
    // text after an opening quote.
    for (const char* text : {"2e", "1.5ab", "1 // Nc", "\"Nc"}) {
        edit->clear();
        QTest::keyClicks(keys, text);
        EXPECT_FALSE(Open()) << text;
    }
    edit->clear();
    QTest::keyClicks(keys, "sqrt");
    ASSERT_TRUE(Open());
    // The bracket ends the name, so the list closes. Enter then computes, where with an open list
    // it would have taken a name.
    QTest::keyClicks(keys, "(");
    EXPECT_FALSE(Open());
    EXPECT_EQ(edit->text(), QStringLiteral("Sqrt(")) << "the capitalising still runs";
    QTest::keyClicks(keys, "9)");
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(window->HistoryLine(1), QStringLiteral("=3"));
}

TEST_F(CompletionTest, EveryFormulaFieldOfTheToolWindowsCompletes) {
    ui::CreateToolWindows();
    std::vector<QLineEdit*> fields;
    if (auto* t = FindWindow<ui::ToolsWindow>()) fields.push_back(t->extremumFormulaEdit_);
    if (auto* e = FindWindow<ui::EquationWindow>()) fields.push_back(e->formulaEdit_);
    if (auto* g = FindWindow<ui::GraphWindow>()) fields.push_back(g->formulaEdit_);
    // A window that is not found adds no field, so the count catches a missing one that the loop
    // would silently pass over.
    ASSERT_EQ(fields.size(), 3u);
    for (QLineEdit* field : fields) {
        field->window()->show();
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, "nc");
        QListWidget* list = ui::NameCompleterList(field);
        ASSERT_TRUE(list && list->isVisible()) << field->objectName().toStdString();
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), QStringLiteral("Nck(")) << field->objectName().toStdString();
        // Hidden before the next round so that the next window can take the focus.
        field->window()->hide();
    }
    // The collected field pointers end with their windows and must not be used after this.
    ui::DestroyToolWindows();
}

} // namespace
} // namespace drovane::test
