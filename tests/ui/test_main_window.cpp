// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "engine/session/engine_state.h"
#include "tests/ui/ui_test_support.h"
#include "ui/common/dialogs.h"
#include "ui/common/formula_field.h"
#include "ui/common/quit.h"
#include "ui/common/tool_windows.h"
#include "ui/help/help_window.h"
#include "ui/main/history_view.h"
#include "ui/main/main_window.h"

namespace drovane::test {
namespace {

// Drives a real main window with keys, clicks and menu items and compares what it shows with the
// engine's state. Typing or setEditText runs the live preview; Enter or Compute then runs the
// calculation that fills the history, ans and the panels. Memory, user functions and decimals
// belong to the engine, so they outlast a window that Open replaces. The host object takes the
// place of dialogs: answers and choices are set before a command, and the questions and messages
// it collected are read afterwards.
class MainWindowTest : public MainWindowUiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Open();
    }
    // Can be called again within a test to replace the window. Variables set in between then show
    // in the new window's listing, since that is written at creation.
    void Open() {
        window = std::make_unique<ui::MainWindow>(false);
        window->show();
    }
    // Sends one key at a time, so the preview runs after each character. setEditText changes the
    // whole text in one step, as a paste does.
    void Type(const QString& text) { QTest::keyClicks(window->inputList_, text); }
    void Enter() { QTest::keyClick(window->inputList_, Qt::Key_Return); }
    QString Preview() const { return window->previewEdit_->text(); }
    // Index 0 is the raw result, and any other index gives the message panel.
    QString Panel(int i) const { return (i == 0 ? window->resultPanel_ : window->messagePanel_)->text(); }
    // The marker keeps a missing variable apart from one that exists with empty text.
    std::string Var(const std::string& name) const {
        std::string v;
        return Memory().Get(name, v) ? v : "<absent>";
    }
    QStringList History() const {
        QStringList lines;
        for (int i = 0; i < window->HistoryCount(); ++i) lines << window->HistoryLine(i);
        return lines;
    }
    // A fatal assertion leaves only this helper. If the caption is not found, the calling test is
    // marked failed but still goes on with its next line.
    void Trigger(const QString& caption) {
        QAction* a = window->FindAction(caption);
        ASSERT_NE(a, nullptr) << caption.toStdString();
        a->trigger();
    }
};

TEST_F(MainWindowTest, TypingAndEnterPutTheEntryOnTopOfTheHistory) {
    Type("a=1+2*3");
    // The value is there before Enter: typing alone already evaluates the assignment.
    EXPECT_EQ(Preview(), "7");
    EXPECT_EQ(Panel(1), QStringLiteral("Kết thúc"));
    Enter();
    ASSERT_GE(window->HistoryCount(), 2);
    EXPECT_EQ(window->HistoryLine(0), "a=1+2*3");
    EXPECT_EQ(window->HistoryColour(0), kBlack);
    EXPECT_EQ(window->HistoryAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(window->HistoryLine(1), "=7");
    EXPECT_EQ(window->HistoryColour(1), kGreen);
    EXPECT_EQ(window->HistoryAlignment(1), Qt::AlignRight);
    EXPECT_EQ(window->HistoryLine(2), "-----------------") << "the memory listing of the window's creation follows";
    // Memory holds the full exponent form, so the text is brought to display form before it is
    // compared with 7.
    EXPECT_EQ(FormatListText(Var("a")), "7");
    EXPECT_EQ(Var("ans"), " 7.00000000000000E+0000"); // kept in full, shown in display form
    // The left panel shows the stored text unchanged, not the shortened form of the preview.
    EXPECT_EQ(Panel(0).toStdString(), Var("a"));
    EXPECT_EQ(window->inputList_->itemText(window->inputList_->count() - 1), "a=1+2*3");
    // The 46 examples plus the input just computed.
    EXPECT_EQ(window->inputList_->count(), 47);
    // Some platforms give no widget the focus during tests, and that is accepted too.
    EXPECT_TRUE(window->inputList_->hasFocus() || !QApplication::focusWidget());
}

TEST_F(MainWindowTest, CreationListsTheMemory) {
    // Set before the window is opened again, because the listing is written only once, at
    // creation. One value is a list kept as typed, the other a number in full form that the
    // listing shortens to 5.
    Memory().Set("x", "1,2");
    Memory().Set("y", " 5.00000000000000E+0000");
    Open();
    EXPECT_EQ(History(), (QStringList{"-----------------", QStringLiteral("Trạng thái bộ nhớ:"), "x=1,2", "y=5",
                                      "-----------------"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window->HistoryColour(i), kGreen) << i;
}

TEST_F(MainWindowTest, SamePressTwiceAddsOneEntryButTwoResults) {
    Compute("1+2*3");
    // A repeat of the newest entry adds no lines, so the listing's rule still follows directly at
    // index 2. The result is nevertheless put in front of ans a second time, giving 7,7.
    Compute("1+2*3");
    EXPECT_EQ(window->HistoryLine(0), "1+2*3");
    EXPECT_EQ(window->HistoryLine(2), "-----------------");
    EXPECT_EQ(FormatListText(Var("ans")), "7,7");
}

TEST_F(MainWindowTest, LongAnsIsCutBeforeTheNewResult) {
    std::string longAns;
    // 150 elements of eight digits with 149 commas make 1349 characters, far more than ans keeps.
    for (int i = 0; i < 150; ++i) longAns += i ? ",99999999" : "99999999";
    Memory().Set("ans", longAns);
    Compute("1");
    // 494 characters are exactly 55 elements and the 54 commas between them: 440 + 54. The cut
    // therefore leaves no broken number and no comma at the end.
    EXPECT_EQ(Var("ans"), "1," + longAns.substr(0, 494)) << "cut at the end of an element";
}

TEST_F(MainWindowTest, FailedPressWritesTheRedReport) {
    Type("1/0");
    // Taken after typing and before Enter, so the later comparison shows that a failed press
    // leaves the preview and the raw panel alone.
    const QString previewBefore = Preview();
    const QString panel0Before = Panel(0);
    EXPECT_TRUE(Panel(1).startsWith(QStringLiteral("Lỗi: ")));
    Enter();
    ASSERT_GE(window->HistoryCount(), 3);
    // Unlike a success, the failure report starts with its own rule and title, and the third line
    // joins the error's kind and its message with a colon.
    EXPECT_EQ(window->HistoryLine(0), "----------------");
    EXPECT_EQ(window->HistoryLine(1), QStringLiteral("Chương trình phát hiện lỗi:"));
    EXPECT_TRUE(window->HistoryLine(2).contains(" : ")) << window->HistoryLine(2).toStdString();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->HistoryColour(i), kRed) << i;
    EXPECT_FALSE(Panel(1).isEmpty());
    EXPECT_FALSE(Panel(1).startsWith(QStringLiteral("Lỗi: "))) << "the bare message";
    EXPECT_EQ(Preview(), previewBefore);
    EXPECT_EQ(Panel(0), panel0Before);
    // A failed press must not create ans.
    EXPECT_EQ(Var("ans"), "<absent>");
}

TEST_F(MainWindowTest, ThePreviewNeverKeepsAnEarlierValue) {
    Type("1");
    EXPECT_EQ(Preview(), "1");
    Type("/0");
    // The 1 from the earlier text must not stay beside an input that now fails. The preview and
    // the raw panel are both emptied.
    EXPECT_EQ(Preview(), "");
    EXPECT_EQ(Panel(0), "");
    EXPECT_TRUE(Panel(1).startsWith(QStringLiteral("Lỗi: "))) << Panel(1).toStdString();
    // Two steps back, from "1/0" over "1/" to "1", and the value returns without Enter.
    QTest::keyClick(window->inputList_, Qt::Key_Backspace);
    QTest::keyClick(window->inputList_, Qt::Key_Backspace);
    EXPECT_EQ(Preview(), "1");
}

TEST_F(MainWindowTest, EmptyInputPreviewsZeroAndPressDoesNothing) {
    // Typing and deleting makes the text change to empty. An input that was empty from the start
    // would cause no evaluation to check.
    Type("5");
    QTest::keyClick(window->inputList_, Qt::Key_Backspace);
    EXPECT_EQ(Preview(), "0");
    EXPECT_EQ(Panel(1), QStringLiteral("Kết thúc"));
    const int lines = window->HistoryCount();
    // The preview shows 0 for empty input, but pressing Enter must not record that 0 in the
    // history or in ans.
    Enter();
    EXPECT_EQ(window->HistoryCount(), lines);
    EXPECT_EQ(Var("ans"), "<absent>");
}

// One input and whether changing the text to it updates the preview.
struct LiveCase {
    const char* input;
    bool evaluated;
};

TEST_F(MainWindowTest, AggregateWordsAreNotEvaluatedWhileTyping) {
    // The words are matched with their capitals and anywhere in the text, even in a comment such
    // as "// Array". Lower-case sum is therefore still evaluated.
    const LiveCase cases[] = {
        {"Sum(1,2)", false},    {"1+2 // Array", false}, {"Eqn(x^2-2)", false},
        {"Loop(1,[2])", false}, {"sum(1,2)", true},      {"2*4", true},
    };
    for (const LiveCase& c : cases) {
        // A value no calculation gives, put in before the text changes. If it is still there
        // afterwards, nothing was evaluated.
        window->previewEdit_->setText("before");
        window->inputList_->setEditText(QString::fromUtf8(c.input)); // pasted, not typed
        EXPECT_EQ(Preview() != "before", c.evaluated) << c.input;
    }
    // Emptying the input evaluates it and overwrites the preview, so the marker has to be set
    // again after this line.
    window->inputList_->setEditText(QString());
    window->previewEdit_->setText("before");
    Type("sum(1,2)"); // typed: its "(" makes "Sum(", and evaluation stops from then on
    EXPECT_EQ(window->inputList_->currentText(), "Sum(1,2)");
    // 3 would be the sum of 1 and 2, had the finished text been evaluated.
    EXPECT_NE(Preview(), "3");
}

TEST_F(MainWindowTest, TypingStoresEveryPrefixOfAnAssignment) {
    Type("a=1");
    EXPECT_EQ(FormatListText(Var("a")), "1");
    // The text is now "a=12". The value stored for the shorter "a=1" is simply replaced.
    Type("2");
    EXPECT_EQ(FormatListText(Var("a")), "12");
}

TEST_F(MainWindowTest, PressAsksForAMissingVariableButTypingNever) {
    host.answers = {"4"};
    Type("k+1");
    EXPECT_TRUE(host.asked.empty());
    // While typing, the unknown k counts as 0, so k+1 previews as 1.
    EXPECT_EQ(Preview(), "1");
    Enter();
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].caption, "Biến k chưa nhập giá trị");
    EXPECT_EQ(host.asked[0].prompt, "Nhập giá trị mới cho k, có thể nhập dạng công thức, nhập mảng, ...");
    // The queued answer 4 is used for k, and 4+1 gives 5.
    EXPECT_EQ(window->HistoryLine(1), "=5");
    EXPECT_TRUE(AskForMissingVariables()) << "the setting is restored";
}

// The real input box, closed the three ways a person cancels it, once it is up.
void CancelNextInputBox(int how) {
    // Must be started before the command, because the input box blocks the caller until it is
    // closed. The timer has no parent and deletes itself once it has found the box.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, how] {
        auto* dialog = qobject_cast<ui::InputBoxDialog*>(QApplication::activeModalWidget());
        // No input box is up yet, so the next tick looks again.
        if (!dialog) return;
        poll->deleteLater();
        // Stopped before the box is closed, so that no further tick acts on the same box while its
        // events are handled.
        poll->stop();
        if (how == 0) {
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Hủy")) QTest::mouseClick(b, Qt::LeftButton);
        } else if (how == 1) {
            QCloseEvent close; // what the title bar's close button sends
            QApplication::sendEvent(dialog->windowHandle(), &close);
        } else {
            QTest::keyClick(dialog->edit(), Qt::Key_Escape);
        }
    });
    poll->start(5);
}

TEST_F(MainWindowTest, CancellingAQuestionCancelsTheCalculation) {
    // Turns off the prepared answers, so that a real box opens and can be cancelled.
    host.realInputBoxes = true;
    for (int how = 0; how < 3; ++how) {
        const int lines = window->HistoryCount();
        window->inputList_->setEditText("qq1+1");
        CancelNextInputBox(how);
        Enter();
        // One question more in each round: a cancelled question is not asked again within the same
        // press.
        ASSERT_EQ(host.asked.size(), static_cast<std::size_t>(how + 1));
        EXPECT_EQ(host.asked.back().caption, "Biến qq1 chưa nhập giá trị");
        // The three lines of the failure report: rule, title and message. They are added in each
        // round although the text is the same.
        ASSERT_EQ(window->HistoryCount(), lines + 3) << how;
        EXPECT_EQ(window->HistoryLine(2), QStringLiteral("EAbort : Đã hủy tính toán")) << how;
        EXPECT_EQ(window->HistoryColour(2), kRed);
        // With qq1 taken as 0, as typing does, the result would have been 1.
        EXPECT_NE(Preview(), "1") << "no made-up result: " << how;
        EXPECT_EQ(Var("ans"), "<absent>");
        EXPECT_EQ(Var("qq1"), "<absent>");
        EXPECT_EQ(Panel(1), QStringLiteral("Đã hủy tính toán"));
    }
    Compute("2+3"); // the window goes on
    EXPECT_EQ(window->HistoryLine(1), "=5");
    EXPECT_EQ(FormatListText(Var("ans")), "5");

    // The factorial's question ends its command the same way.
    const int lines = window->HistoryCount();
    CancelNextInputBox(1);
    Trigger(QStringLiteral("Tìm chính xác giai thừa ( n<5000)"));
    // This command leaves the history alone when cancelled, where a cancelled calculation adds its
    // three-line report. Only the message panel tells of it.
    EXPECT_EQ(window->HistoryCount(), lines);
    EXPECT_EQ(Panel(1), QStringLiteral("Đã hủy tính toán"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MainWindowTest, DecimalsSelector) {
    Type("1/3");
    // The index is the number of decimals itself, since the list starts at 0. Choosing it also
    // sets the variable digit and redraws the preview of 1/3 without new typing.
    window->decimalsList_->setCurrentIndex(5);
    EXPECT_EQ(Decimals(), 5);
    EXPECT_EQ(Var("digit"), "5");
    EXPECT_EQ(Preview(), "0.33333");
    // The link works the other way too: assigning digit sets the engine's decimals. A value the
    // list does not hold leaves it without a selection, while 20 still applies.
    Compute("digit=20");
    EXPECT_EQ(Decimals(), 20);
    EXPECT_EQ(window->decimalsList_->currentIndex(), -1) << "its list ends at 15";
}

TEST_F(MainWindowTest, BracketCapitalisesTheNameBeforeIt) {
    // Only the name right before the bracket changes, so the 1+ before asin stays. A bare bracket
    // and a name already in capitals are left alone, and log10 also keeps its small letter.
    const std::pair<const char*, const char*> cases[] = {
        {"sin(", "Sin("}, {"1+asin(", "1+Asin("}, {"log10(", "log10("}, {"(", "("}, {"Cos(", "Cos("}};
    for (const auto& [typed, shown] : cases) {
        window->inputList_->setEditText(QString());
        Type(QString::fromUtf8(typed));
        EXPECT_EQ(window->inputList_->currentText().toStdString(), shown) << typed;
    }
}

TEST_F(MainWindowTest, InputTypesOverASelectionLikeEveryFormulaField) {
    ExpectFormulaFieldTyping(window->inputList_, window->inputList_->lineEdit());
}

TEST_F(MainWindowTest, HideShowWithoutATrayMinimisesAndBringsBack) {
    // The expectations below hold only without a tray, so the test ends here if one is present.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // none on this platform, as on many desktops
    // This window is not held by the fixture's pointer. DestroyAll at the end removes it, and it
    // must not be used after that.
    ui::MainWindow* first = ui::MainWindow::CreateFirst();
    first->show();
    QAction* toggle = nullptr;
    for (QAction* a : first->smallMenu_->actions())
        if (a->text() == QStringLiteral("Hiện ẩn cửa sổ")) toggle = a;
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    EXPECT_TRUE(first->isVisible()) << "nothing could bring a hidden window back";
    // Qt still counts a minimised window as visible, so both checks are needed to tell it from a
    // hidden one.
    EXPECT_TRUE(first->isMinimized());
    toggle->trigger();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());
    ui::MainWindow::DestroyAll();
}

TEST_F(MainWindowTest, ALongResultIsShownAndCopiedWholeAndThePanelsKeepTheirPlace) {
    // Lets the layout settle first, so that the sizes stored below are the final ones.
    QApplication::processEvents();
    const QSize before = window->size();
    const int barHeight = window->statusBar_->height();
    Compute("Range(1,20000)");
    QApplication::processEvents();
    // Digits of 1..9, 10..99, ..., 10000..20000 and the 19999 commas between them: far past a line edit's
    // default 32767.
    const int whole = 9 * 1 + 90 * 2 + 900 * 3 + 9000 * 4 + 10001 * 5 + 19999;
    // The sum comes to 108893 characters. A field left at its default limit would cut the preview
    // without any error.
    EXPECT_EQ(Preview().size(), whole);
    window->CopyPreview();
    EXPECT_EQ(QApplication::clipboard()->text().size(), whole);
    // A text this long must neither widen the window nor make the status bar higher.
    EXPECT_EQ(window->size(), before);
    EXPECT_EQ(window->statusBar_->height(), barHeight);
    EXPECT_FALSE(Panel(0).contains('\n'));

    // A short result after the huge one shows that the panel has its normal width again and leaves
    // nothing of the raw form cut off.
    Compute("7");
    QApplication::processEvents();
    EXPECT_GE(window->resultPanel_->width(), window->resultPanel_->fontMetrics().horizontalAdvance(Panel(0)))
        << "the raw result shows whole: " << Panel(0).toStdString();
}

TEST_F(MainWindowTest, TheHistoryOpensAtItsTop) {
    // Sixty variables make the listing longer than the pane, and they must be set before Open
    // writes it.
    for (int i = 0; i < 60; ++i) Memory().Set("v" + std::to_string(i), std::to_string(i));
    Open();
    QApplication::processEvents();
    // Without a scroll range the position would be 0 in any case and the next check would prove
    // nothing.
    ASSERT_GT(window->history_->verticalScrollBar()->maximum(), 0) << "the listing is taller than the pane";
    EXPECT_EQ(window->history_->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window->HistoryLine(1), QStringLiteral("Trạng thái bộ nhớ:"));
}

TEST_F(MainWindowTest, ExamplesListIsAsWideAsItsLongestItem) {
    int widest = 0;
    for (const QString& e : ui::MainWindow::Examples())
        widest = std::max(widest, window->inputList_->view()->fontMetrics().horizontalAdvance(e));
    // Measured with the font of the popup list, since that is where the items are drawn. The list
    // may be wider than the field it drops from.
    EXPECT_GE(window->inputList_->view()->minimumWidth(), widest);
}

TEST_F(MainWindowTest, TabLeavesTheHistory) {
    // A Qt text view otherwise keeps Tab for itself, and a keyboard user could not get out of it.
    EXPECT_TRUE(window->history_->tabChangesFocus());
    EXPECT_TRUE(window->previewEdit_->isReadOnly());
}

TEST_F(MainWindowTest, TheHistoryShowsWhenItHasTheFocus) {
    window->activateWindow();
    // Keyboard focus is only given within the active window, so both pictures depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->inputList_->setFocus();
    const QImage without = window->history_->grab().toImage();
    // Follows the real Tab order from whichever widget has the focus. The limit of eight keeps the
    // test from running forever if the history cannot be reached.
    for (int i = 0; i < 8 && !window->history_->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(window->history_->hasFocus()) << "Tab reaches the history";
    EXPECT_NE(window->history_->grab().toImage(), without) << "a visible focus mark";
}

// Each tool window opens from its menu key with the focus in its first formula field; Esc and Ctrl+W close it.
TEST_F(MainWindowTest, ToolWindowsOpenAndCloseFromTheKeyboard) {
    // The tool and help windows must exist before the keys are sent, since a menu key only shows
    // its window.
    ui::CreateToolWindows();
    ui::CreateHelpWindow();
    struct Row {
        const char* item;
        QKeyCombination key;
        bool formulaFocus; // the base converter's number, the system's text, the script and the guide are not
    };
    const Row rows[] = {{"Giải phương trình", Qt::CTRL | Qt::Key_1, true},
                        {"Giải hệ Tuyến Tính", Qt::CTRL | Qt::Key_2, false},
                        {"Đạo hàm / tích phân / giới hạn / cực trị", Qt::CTRL | Qt::Key_3, true},
                        {"Vẽ đồ thị hàm số", Qt::CTRL | Qt::Key_4, true},
                        {"Đổi hệ cơ số", Qt::CTRL | Qt::Key_5, false},
                        {"Soạn thảo kịch bản", Qt::CTRL | Qt::Key_6, false},
                        {"Hướng dẫn", QKeyCombination(Qt::Key_F1), false}};
    for (const Row& row : rows) {
        // The menu item shows the key that opens its window.
        EXPECT_EQ(window->FindAction(QString::fromUtf8(row.item))->shortcut(), QKeySequence(row.key)) << row.item;
        // Opens each window twice, so that both ways of closing are tried and the second opening
        // shows that it can come back.
        for (const bool esc : {true, false}) {
            // The tool window had become the active one, and the main window needs to be active
            // again for its menu keys.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window->inputList_, row.key.key(), row.key.keyboardModifiers());
            QWidget* tool = nullptr;
            // Takes a visible window other than the main one. This works because each round closes
            // its window; one left open could be taken for the next.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window.get() && w->isVisible() && w->windowType() == Qt::Window) tool = w;
            ASSERT_NE(tool, nullptr) << row.item;
            ASSERT_TRUE(QTest::qWaitForWindowActive(tool)) << row.item;
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(ui::IsFormulaField(focus), row.formulaFocus)
                << row.item << " focus on " << focus->metaObject()->className();
            // Even where no formula field is expected, the focus must land in a text field, so
            // that typing can start at once.
            EXPECT_TRUE(focus->inherits("QLineEdit") || focus->inherits("QPlainTextEdit") ||
                        focus->inherits("QTextEdit"))
                << row.item << " focus on " << focus->metaObject()->className();
            if (esc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
            EXPECT_FALSE(tool->isVisible()) << row.item << (esc ? " Esc" : " Ctrl+W");
        }
    }
    ui::DestroyHelpWindow();
    ui::DestroyToolWindows();
}

TEST_F(MainWindowTest, CtrlWDuringLongWorkStopsItAndThenQuits) {
    int quits = 0;
    // Counts the quits in place of ending the program. The handler refers to a local variable, so
    // it has to be removed before the test returns.
    ui::SetQuitHandler([&] { ++quits; });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // -1 tells a timer that never fired from one that saw no quit.
    int quitsDuringWork = -1;
    QTimer::singleShot(100, window.get(), [&] {
        QTest::keyClick(window->inputList_, Qt::Key_W, Qt::ControlModifier);
        quitsDuringWork = quits;
    });
    Compute("Loop(1,[100000000])");
    EXPECT_EQ(quitsDuringWork, 0) << "the quit waits for the work to end";
    EXPECT_TRUE(host.messages.empty());
    // The quit that was put off is carried out by the event loop, after the stopped calculation
    // has returned.
    QApplication::processEvents();
    EXPECT_EQ(quits, 1);
    ui::SetQuitHandler(nullptr);
}

TEST_F(MainWindowTest, UpAndDownRecallEarlierInputs) {
    Compute("1+1");
    Compute("2+2");
    window->inputList_->setEditText("draft");
    QTest::keyClick(window->inputList_, Qt::Key_Up);
    EXPECT_EQ(window->inputList_->currentText(), "2+2");
    QTest::keyClick(window->inputList_, Qt::Key_Up);
    EXPECT_EQ(window->inputList_->currentText(), "1+1");
    // At the oldest input a further Up stays where it is and does not wrap round.
    QTest::keyClick(window->inputList_, Qt::Key_Up);
    EXPECT_EQ(window->inputList_->currentText(), "1+1");
    QTest::keyClick(window->inputList_, Qt::Key_Down);
    // The first Down goes from 1+1 to 2+2, the second past the newest input to the unfinished
    // text, which was kept when recall began.
    QTest::keyClick(window->inputList_, Qt::Key_Down);
    EXPECT_EQ(window->inputList_->currentText(), "draft");
}

TEST_F(MainWindowTest, CtrlCCopiesThePreview) {
    Type("6*7");
    // The input holds the focus but has no selection, and what is copied is the result 42, not the
    // typed text.
    QTest::keyClick(window->inputList_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "42");
}

TEST_F(MainWindowTest, MenusHaveTheirItemsInOrder) {
    // Separators become a dash, so their places are compared together with the captions.
    auto titles = [](const QList<QAction*>& actions) {
        QStringList t;
        for (QAction* a : actions) t << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return t;
    };
    QList<QAction*> top = window->menuBar()->actions();
    ASSERT_EQ(titles(top), (QStringList{QStringLiteral("&Tệp"), QStringLiteral("&Sửa"), QStringLiteral("&Công cụ"),
                                        QStringLiteral("Tù&y chọn"), QStringLiteral("&Hướng dẫn")}));
    QSet<int> altKeys;
    for (QAction* menu : top) {
        const QKeySequence alt = QKeySequence::mnemonic(menu->text());
        EXPECT_FALSE(alt.isEmpty()) << menu->text().toStdString();
        // A set does not grow when a value is added twice. If the second menu shared its letter
        // with the first, the size would stay 1 where 2 is expected.
        EXPECT_TRUE(altKeys.insert(alt[0].toCombined()) != altKeys.end() && altKeys.size() == top.indexOf(menu) + 1)
            << "Alt letter shared: " << menu->text().toStdString();
    }
    // In the order of the menu bar: entry i is compared with menu i, so a new top menu needs a new
    // entry here.
    const QStringList expected[] = {
        {QStringLiteral("Về bộ nhớ"), QStringLiteral("—"), QStringLiteral("Thêm cửa sổ nữa"),
         QStringLiteral("Thoát khỏi chương trình")},
        {QStringLiteral("Xóa ô nhập"), QStringLiteral("Xóa ô kết quả")},
        {QStringLiteral("Giải phương trình"), QStringLiteral("Giải hệ Tuyến Tính"),
         QStringLiteral("Đạo hàm / tích phân / giới hạn / cực trị"), QStringLiteral("Vẽ đồ thị hàm số"),
         QStringLiteral("Tìm chính xác giai thừa ( n<5000)"), QStringLiteral("Chuyển sang RPN"), QStringLiteral("—"),
         QStringLiteral("Hàm tự định nghĩa"), QStringLiteral("—"), QStringLiteral("Đổi hệ cơ số"),
         QStringLiteral("Chuyển về phân số"), QStringLiteral("Soạn thảo kịch bản")},
        {QStringLiteral("Hỏi nếu biến chưa có trong bộ nhớ"), QStringLiteral("Thêm kết quả vào ô trạng thái"),
         QStringLiteral("Đơn vị đo lượng giác"), QStringLiteral("Luôn hiện trên cùng"),
         QStringLiteral("Tải gói Số nguyên tố"), QStringLiteral("Ghi nhớ lịch sử khi thoát")},
        {QStringLiteral("Hướng dẫn")}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(titles(top[i]->menu()->actions()), expected[i]) << i;
    EXPECT_EQ(titles(window->FindAction(QStringLiteral("Về bộ nhớ"))->menu()->actions()),
              (QStringList{QStringLiteral("Danh sách các biến"), QStringLiteral("Đặt lại bộ nhớ về mặc định"),
                           QStringLiteral("Lưu vào tệp"), QStringLiteral("Tải từ tệp"),
                           QStringLiteral("Xóa một biến khỏi bộ nhớ")}));
    EXPECT_EQ(titles(window->FindAction(QStringLiteral("Hàm tự định nghĩa"))->menu()->actions()),
              (QStringList{QStringLiteral("Định nghĩa hàm mới"), QStringLiteral("Danh sách các hàm tự định nghĩa"),
                           QStringLiteral("Sửa một hàm đã tồn tại"), QStringLiteral("Xóa 1 hàm")}));
    EXPECT_EQ(titles(window->FindAction(QStringLiteral("Đơn vị đo lượng giác"))->menu()->actions()),
              (QStringList{QStringLiteral("Rađian"), QStringLiteral("Độ"), QStringLiteral("Građian")}));
    EXPECT_EQ(titles(window->smallMenu_->actions()),
              (QStringList{QStringLiteral("Hướng dẫn"), QStringLiteral("Hiện ẩn cửa sổ"), QStringLiteral("—"),
                           QStringLiteral("Thoát khỏi chương trình")}));
    // Compares only the first five items. Their order also matters to the test that triggers the
    // fourth one by its index.
    EXPECT_EQ(titles(window->historyMenu_->actions()).mid(0, 5),
              (QStringList{QStringLiteral("Danh sách các biến"), QStringLiteral("Danh sách các hàm tự định nghĩa"),
                           QStringLiteral("Xóa ô kết quả"), QStringLiteral("Xóa biến ans ( biến kết quả )"),
                           QStringLiteral("Xóa lịch sử")}));
    EXPECT_EQ(window->FindAction(QStringLiteral("Thoát khỏi chương trình"))->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_EQ(window->FindAction(QStringLiteral("Xóa ô nhập"))->shortcut(), QKeySequence("Ctrl+Del"));
    EXPECT_EQ(window->FindAction(QStringLiteral("Soạn thảo kịch bản"))->shortcut(), QKeySequence("Ctrl+6"));
    // The states of a new window: asking, adding results and radians are on, staying on top is
    // off.
    EXPECT_TRUE(window->FindAction(QStringLiteral("Hỏi nếu biến chưa có trong bộ nhớ"))->isChecked());
    EXPECT_TRUE(window->FindAction(QStringLiteral("Thêm kết quả vào ô trạng thái"))->isChecked());
    EXPECT_TRUE(window->FindAction(QStringLiteral("Rađian"))->isChecked());
    EXPECT_FALSE(window->FindAction(QStringLiteral("Luôn hiện trên cùng"))->isChecked());
    EXPECT_EQ(window->computeButton_->text(), QStringLiteral("Tính"));
}

TEST_F(MainWindowTest, OptionToggles) {
    Trigger(QStringLiteral("Hỏi nếu biến chưa có trong bộ nhớ"));
    EXPECT_FALSE(AskForMissingVariables());
    // The second trigger turns asking on again and shows that the item works in both directions.
    Trigger(QStringLiteral("Hỏi nếu biến chưa có trong bộ nhớ"));
    EXPECT_TRUE(AskForMissingVariables());

    Trigger(QStringLiteral("Thêm kết quả vào ô trạng thái"));
    const int lines = window->HistoryCount();
    Compute("2+3");
    EXPECT_EQ(window->HistoryCount(), lines) << "results are no longer added";
    // The option concerns only the pane. The result is still stored.
    EXPECT_EQ(FormatListText(Var("ans")), "5") << "but ans still is";

    Trigger(QStringLiteral("Tải gói Số nguyên tố")); // no prime.txt in the working folder
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Lỗi đọc File prime.txt");
    EXPECT_TRUE(window->FindAction(QStringLiteral("Tải gói Số nguyên tố"))->isChecked());
}

TEST_F(MainWindowTest, AngleUnit) {
    Trigger(QStringLiteral("Độ"));
    // 30 degrees gives 0.5, and 100 gradians are a right angle, so the sine below gives 1. Radians
    // would give neither.
    Compute("Sin(30)");
    EXPECT_EQ(Preview(), "0.5");
    Trigger(QStringLiteral("Građian"));
    Compute("Sin(100)");
    EXPECT_EQ(Preview(), "1");
    EXPECT_TRUE(window->FindAction(QStringLiteral("Građian"))->isChecked());
    // The three units exclude each other: choosing one clears the mark on the one before.
    EXPECT_FALSE(window->FindAction(QStringLiteral("Độ"))->isChecked());
    Trigger(QStringLiteral("Rađian"));
}

TEST_F(MainWindowTest, VariableCommands) {
    Memory().Set("a", "1");
    Memory().Set("b", "2");
    // Choice 0 is the entry that deletes nothing, so the variables start at 1 and choice 2 means
    // b.
    host.choices = {0, 2};
    Trigger(QStringLiteral("Xóa một biến khỏi bộ nhớ"));
    ASSERT_EQ(host.chooseRequests.size(), 1u);
    EXPECT_EQ(host.chooseRequests[0].caption, "Xóa biến");
    EXPECT_EQ(host.chooseRequests[0].title, "Xóa 1 biến khỏi bộ nhớ");
    EXPECT_EQ(host.chooseRequests[0].text, "Chọn biến cần xóa rồi nhấn Ôkiê");
    EXPECT_EQ(host.chooseRequests[0].choices, (std::vector<std::string>{"không xóa nữa", "a", "b"}));
    EXPECT_EQ(Memory().count(), 2) << "the first choice deletes nothing";
    Trigger(QStringLiteral("Xóa một biến khỏi bộ nhớ"));
    EXPECT_EQ(Var("b"), "<absent>");
    // The first variable stands at index 2 of a listing, below the rule and the title.
    EXPECT_EQ(window->HistoryLine(2), "a=1") << "the listing follows";

    Trigger(QStringLiteral("Đặt lại bộ nhớ về mặc định"));
    EXPECT_EQ(Memory()[0].name, "pi");
    EXPECT_EQ(window->HistoryLine(1), QStringLiteral("Trạng thái bộ nhớ:"));

    // One name for both dialogs, so that the load reads back what the save wrote.
    host.saveName = host.openName = QString::fromStdString(dir.file("saved.txt"));
    Trigger(QStringLiteral("Lưu vào tệp"));
    EXPECT_NE(ReadAll(dir.file("saved.txt")).find("pi="), std::string::npos);
    // Emptied in between, so the three variables counted below can only come from the file.
    Memory().Clear();
    Trigger(QStringLiteral("Tải từ tệp"));
    EXPECT_EQ(Memory().count(), 3);

    Memory().Set("ans", "1,2");
    // Index 3 is the item that deletes ans, the fourth in the history's own menu.
    window->historyMenu_->actions()[3]->trigger();
    EXPECT_EQ(Var("ans"), "<absent>");
}

TEST_F(MainWindowTest, UserFunctionCommands) {
    Trigger(QStringLiteral("Định nghĩa hàm mới")); // cancelled: the default text is defined
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].caption, "Nhập 1 định nghĩa hàm mới");
    EXPECT_EQ(host.asked[0].prompt, "Nhập dạng Hamso(a,b)=a*b");
    EXPECT_EQ(UserFunctions().definitions(), (std::vector<std::string>{"Tenham(a,b)=a^2+b^2"}));
    EXPECT_EQ(History().mid(0, 4), (QStringList{QString(22, '-'), QStringLiteral("Trạng thái bộ nhớ hàm:"),
                                                "Tenham(a,b)=a^2+b^2", QString(22, '-')}));
    // 3^2+4^2 is 9+16, so the cancelled question did define the function it offered.
    Compute("Tenham(3,4)");
    EXPECT_EQ(Preview(), "25");

    host.answers = {"Sq(x)=x^2"};
    Trigger(QStringLiteral("Định nghĩa hàm mới"));
    // Entry 0 means leaving without a change, so 1 is the first definition, Tenham.
    host.choices = {1};
    host.answers = {"Tenham(a,b)=a*b"};
    Trigger(QStringLiteral("Sửa một hàm đã tồn tại"));
    EXPECT_EQ(host.chooseRequests.back().choices,
              (std::vector<std::string>{"Bỏ qua không sửa nữa", "Tenham(a,b)=a^2+b^2", "Sq(x)=x^2"}));
    EXPECT_EQ(host.asked.back().caption, "Mời you sửa hàm");
    EXPECT_EQ(host.asked.back().defaultText, "Tenham(a,b)=a^2+b^2");
    EXPECT_EQ(UserFunctions().definitions(), (std::vector<std::string>{"Sq(x)=x^2", "Tenham(a,b)=a*b"}))
        << "the edited definition moves to the end";

    // The first run picks the entry that deletes nothing and both functions stay. The second picks
    // 1, which is now Sq, because the edit moved Tenham to the end.
    host.choices = {0, 1};
    Trigger(QStringLiteral("Xóa 1 hàm"));
    EXPECT_EQ(UserFunctions().definitions().size(), 2u);
    EXPECT_EQ(host.chooseRequests.back().caption, "Xóa hàm khỏi bộ nhớ hàm");
    Trigger(QStringLiteral("Xóa 1 hàm"));
    EXPECT_EQ(UserFunctions().definitions(), (std::vector<std::string>{"Tenham(a,b)=a*b"}));
    EXPECT_EQ(window->HistoryLine(2), "Tenham(a,b)=a*b");
}

TEST_F(MainWindowTest, NumberTools) {
    // Two answers for three questions. The third finds none left and takes the default text, 1000.
    host.answers = {"5", "abc"};
    Trigger(QStringLiteral("Tìm chính xác giai thừa ( n<5000)"));
    EXPECT_EQ(host.asked[0].caption, "Tính giai thừa với đầy đủ chữ số");
    EXPECT_EQ(host.asked[0].defaultText, "1000");
    EXPECT_EQ(window->HistoryLine(0), "5!=120");
    const int lines = window->HistoryCount();
    Trigger(QStringLiteral("Tìm chính xác giai thừa ( n<5000)"));
    // "abc" is no number: it leads to a message and adds nothing to the history.
    EXPECT_EQ(window->HistoryCount(), lines);
    EXPECT_EQ(host.messages.size(), 1u);
    Trigger(QStringLiteral("Tìm chính xác giai thừa ( n<5000)")); // OK on the offered 1000
    EXPECT_TRUE(window->HistoryLine(0).startsWith("1000!=4023872600770937735"));

    window->inputList_->setEditText("1+2*3");
    Trigger(QStringLiteral("Chuyển sang RPN"));
    // The product binds tighter, so its sign comes before the plus: 2*3 first, then 1 added.
    EXPECT_EQ(window->HistoryLine(0), "RPN stack: 1,2,3,*,+");

    window->inputList_->setEditText("2.75");
    const int before = window->HistoryCount();
    Trigger(QStringLiteral("Chuyển về phân số"));
    // 2.75 is written as a whole part and a fraction. This command answers in the preview and adds
    // no history line.
    EXPECT_EQ(Preview(), "2+3/4");
    EXPECT_EQ(window->HistoryCount(), before);
}

TEST_F(MainWindowTest, OtherWindowsShareTheEngineButNotTheHistory) {
    ui::MainWindow other(false);
    other.show();
    Compute("shared=41+1");
    // The topmost line is still that of its own creation listing, so the calculation went only to
    // the window that ran it.
    EXPECT_EQ(other.HistoryLine(0), "-----------------");
    other.inputList_->setEditText("shared");
    EXPECT_EQ(other.previewEdit_->text(), "42");
    // Clears just the pane of the window whose menu was used.
    Trigger(QStringLiteral("Xóa ô kết quả"));
    EXPECT_EQ(window->HistoryCount(), 0);
    EXPECT_GT(other.HistoryCount(), 0);
}

TEST_F(MainWindowTest, ResizingStretchesTheTopStrip) {
    window->resize(700, 400);
    QApplication::processEvents();
    // The expected values come from the width the window really got. At 700 they are 680 for the
    // input, 550 for the preview and 640 for the selector's left edge.
    const int w = window->width();
    EXPECT_EQ(window->inputList_->width(), w - 20);
    EXPECT_EQ(window->previewEdit_->width(), w - 150);
    EXPECT_EQ(window->decimalsList_->x(), w - 60);
}

TEST_F(MainWindowTest, ClearInputEmptiesInputAndPreview) {
    Type("1+1");
    Trigger(QStringLiteral("Xóa ô nhập"));
    EXPECT_TRUE(window->inputList_->currentText().isEmpty());
    // The command leaves the preview empty, whereas deleting the text by key shows 0.
    EXPECT_TRUE(Preview().isEmpty());
}

TEST_F(MainWindowTest, ExamplesAreTheFortySixOfTheList) {
    const QStringList& examples = ui::MainWindow::Examples();
    // Fatal, because the lines below read fixed indexes up to 45.
    ASSERT_EQ(examples.size(), 46);
    EXPECT_EQ(examples[0], QStringLiteral("(1,3,4,2)[2]  // số thứ 2 của mảng 1,3,4,2"));
    EXPECT_EQ(examples[2], "1+2*3 ") << "the trailing blank stays";
    EXPECT_EQ(examples[45], QStringLiteral("Sum(1/x!,[x,0,20]) // tỏng nghịch đảo giai thừa từ 0 đến 20, trả về e"));
    // The examples keep the first 46 places in the drop-down, and computed inputs are added behind
    // them.
    for (int i = 0; i < 46; ++i) EXPECT_EQ(window->inputList_->itemText(i), examples[i]);
}

} // namespace
} // namespace drovane::test
