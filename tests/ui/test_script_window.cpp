// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFile>
#include <QFontInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "engine/script/script.h"
#include "tests/ui/tool_test_support.h"
#include "ui/common/long_work.h"
#include "ui/script/script_window.h"

namespace drovane::test {
namespace {

// Drives the script editor window the way a user would, through its actions, keystrokes and mouse
// clicks, and checks its text, output pane, title and status bar. The fixture's host takes the
// place of the dialogs: a test puts the answers and file names into it, triggers an action, then
// reads back what was asked, shown or saved. The answers must be in place before the trigger,
// because the action uses them while it runs. The tests cover the starting state, running,
// closing, saving, opening and stopping a long run.
class ScriptWindowTest : public ToolWindowTest {
protected:
    // A failed ASSERT_NE returns from here at once, and googletest then skips the test body, so
    // the tests can use w without checking it.
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::ScriptWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Script);
    }
    // Appends at the end of the script with key events, not setPlainText, so the editor reacts as
    // it does to a user. Line breaks are sent as Return between the pieces: "\nWRITE:3" splits
    // into an empty piece and "WRITE:3", giving Return first and then the text.
    void Type(const QString& text) {
        w->scriptText_->moveCursor(QTextCursor::End);
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(w->scriptText_, Qt::Key_Return);
            QTest::keyClicks(w->scriptText_, lines[i]);
        }
    }
    QString Untitled() const { return QString::fromUtf8(ui::ScriptWindow::kUntitled); }
    ui::ScriptWindow* w = nullptr;
};

TEST_F(ScriptWindowTest, StartsWithTheExampleAndNoOutputPane) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Soạn thảo kịch bản"));
    // The doubled backslash puts a backslash and an n into the script, not a line break, so the
    // first OUTPUT stays one entry when the text is split at '\n'.
    const QStringList example = {
        QString::fromUtf8("OUTPUT:\"Ví dụ mẩu\\nChương trình giải phương trình bậc2\\nNhập a,b,c\\nNhớ là nhập a "
                          "đến lúc nó khác 0 mới thôi, hê hê\""),
        "REPEAT",
        "INPUT:a",
        "UNTIL:a#0",
        "INPUT:b:c",
        "d=b^2-4*a*c",
        "IF:d>0",
        QString::fromUtf8("OUTPUT:\"Phương trình có 2 nghiệm, là\":(-b+Sqrt(d))/2/a:\";\":(-b-Sqrt(d))/2/a"),
        "ELSE",
        "IF:d=0",
        QString::fromUtf8("OUTPUT:\"phương trình có 1 nghiệm\":-b/2/a"),
        "ELSE",
        QString::fromUtf8("OUTPUT:\"phương trình vô nghiệm\""),
        "ENDIF",
        "ENDIF"};
    EXPECT_EQ(w->scriptText_->toPlainText().split('\n'), example);
    EXPECT_FALSE(w->outputPanel_->isVisible());
    EXPECT_FALSE(w->modified());
    EXPECT_EQ(w->fileName(), Untitled());
    QStringList captions;
    for (QAction* a : w->menuBar()->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({QString::fromUtf8("Tệp"), QString::fromUtf8("Chạy")}));
    EXPECT_EQ(w->runAction_->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(w->openAction_->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(w->saveAction_->shortcut(), QKeySequence("Ctrl+S"));
}

// The script in a fixed-width face, italic, also where fontconfig matches faces for Vietnamese (this program's
// tests run so): there it answers the alias "monospace" with a proportional face.
TEST_F(ScriptWindowTest, TheScriptIsInAFixedWidthItalicFace) {
    for (const QTextEdit* pane : {w->scriptText_, w->outputText_}) {
        // QFontInfo describes the face actually matched, whereas the QFont would only repeat what
        // was requested.
        const QFontInfo face(pane->font());
        EXPECT_TRUE(face.fixedPitch()) << face.family().toStdString();
        EXPECT_TRUE(face.italic()) << face.family().toStdString();
    }
}

TEST_F(ScriptWindowTest, RunningTheExampleAsksUntilAIsNotZero) {
    // The 0 fails UNTIL:a#0, so a is asked for again and becomes 1. With b=-3 and c=2, d is 9-8=1
    // and the roots are (3+1)/2=2 and (3-1)/2=1, hence "2;1" below.
    host.answers = {"0", "1", "-3", "2"};
    w->runAction_->trigger();
    EXPECT_TRUE(w->outputPanel_->isVisible());
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(host.asked.size(), 4u);
    EXPECT_EQ(host.asked[0].caption, "Nhập giá trị của biến a");
    EXPECT_EQ(host.asked[1].caption, "Nhập giá trị của biến a");
    EXPECT_EQ(host.asked[2].caption, "Nhập giá trị của biến b");
    EXPECT_EQ(host.asked[3].caption, "Nhập giá trị của biến c");
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1], "Phương trình có 2 nghiệm, là2;1");
}

TEST_F(ScriptWindowTest, TypingHidesTheOutputWhichARunKeeps) {
    w->scriptText_->setPlainText("WRITE:1+1");
    w->runAction_->trigger();
    EXPECT_EQ(w->outputText_->toPlainText(), "2");
    Type(" ");
    EXPECT_FALSE(w->outputPanel_->isVisible());
    EXPECT_TRUE(w->modified());
    w->runAction_->trigger();
    EXPECT_TRUE(w->outputPanel_->isVisible());
    // Hiding the pane did not clear it: the second run adds its 2 below the first.
    EXPECT_EQ(w->outputText_->toPlainText(), "2\n2");
}

TEST_F(ScriptWindowTest, CloseCheckFollowsTheAnswer) {
    struct Case {
        ui::Answer answer;
        const char* saveAs; // the save chooser's answer; empty for Cancel
        bool closed;
    } cases[] = {{ui::Answer::Yes, "", true},
                 {ui::Answer::Yes, "kept.rtf", true},
                 {ui::Answer::No, "", true},
                 {ui::Answer::Cancel, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.answer) << " " << c.saveAs);
        // The previous case may have closed the window, and the x typed next makes the script
        // modified again after a save.
        ui::ShowToolWindow(ui::ToolWindow::Script);
        Type("x");
        // Cleared so that the comparison below sees this case's question alone.
        host.questions.clear();
        host.yesNoAnswers = {c.answer};
        host.saveName = *c.saveAs ? QString::fromStdString(dir.file(c.saveAs)) : QString();
        w->closeAction_->trigger();
        EXPECT_EQ(host.questions, QStringList{QString::fromUtf8("Bạn chưa có lưu kịch bản, bạn muốn lưu nó không?")});
        EXPECT_EQ(w->isVisible(), !c.closed);
        if (*c.saveAs) {
            EXPECT_TRUE(QFile::exists(host.saveName));
        }
        EXPECT_TRUE(w->scriptText_->toPlainText().endsWith("x")); // the text stays for the next showing
    }
}

TEST_F(ScriptWindowTest, SavingAnUntitledScriptAsksEveryTime) {
    Type("\nWRITE:3");
    host.saveName = QString::fromStdString(dir.file("s.rtf"));
    w->saveAction_->trigger();
    w->saveAction_->trigger();
    // Saving does not give the script a name, so the second save goes through the chooser again,
    // yet it does clear the modified state and closing asks nothing.
    EXPECT_EQ(host.saves, 2);
    EXPECT_EQ(host.savePreset, Untitled());
    EXPECT_EQ(w->fileName(), Untitled());
    EXPECT_FALSE(w->modified());
    w->close();
    EXPECT_TRUE(host.questions.isEmpty());
}

TEST_F(ScriptWindowTest, SavedRtfOpensAgainAndNamesTheWindow) {
    // Braces and backslashes are RTF syntax and the accented letters are outside ASCII, so this
    // text survives the round trip only if writer and reader agree on escaping. It holds both a
    // literal backslash-n and a real line break.
    w->scriptText_->setPlainText(QString::fromUtf8("OUTPUT:\"Phương trình {vô} nghiệm\\n\"\nWRITE:1+1"));
    const QString text = w->scriptText_->toPlainText();
    const QString path = QString::fromStdString(dir.file("giai.rtf"));
    host.saveName = path;
    w->saveAction_->trigger();
    EXPECT_TRUE(ReadAll(path.toStdString()).rfind("{\\rtf", 0) == 0);

    w->newAction_->trigger();
    EXPECT_TRUE(w->scriptText_->toPlainText().isEmpty());
    EXPECT_FALSE(w->modified());
    host.openName = path;
    w->openAction_->trigger();
    EXPECT_EQ(w->scriptText_->toPlainText(), text);
    // Opening, unlike saving, gives the script its file name.
    EXPECT_EQ(w->fileName(), path);
    EXPECT_EQ(w->windowTitle(), path + QString::fromUtf8(" : Soạn kịch bản"));
    EXPECT_FALSE(w->modified());

    // A known file name is saved without asking; afterwards closing does not ask either.
    Type("\nWRITE:2");
    w->saveAction_->trigger();
    EXPECT_EQ(host.saves, 1);
    w->close();
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ScriptWindowTest, PlainTextScriptsFollowTheirByteOrderMark) {
    // Little-endian UTF-16 after its mark FF FE; the bytes BF 1E are U+1EBF, the letter ế. The
    // text is full of zero bytes, so the string below is built with an explicit length, less one
    // for the terminator the compiler adds.
    static const char utf16[] = "\xFF\xFEW\0R\0I\0T\0E\0:\0\"\0b\0i\0\xBF\x1En\0\"\0";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"utf8.txt", "\xEF\xBB\xBFWRITE:\"bi\xE1\xBA\xBFn\""},
                 {"utf16.txt", std::string(utf16, sizeof utf16 - 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(dir.file(c.name), c.bytes);
        host.openName = QString::fromStdString(dir.file(c.name));
        w->openAction_->trigger();
        EXPECT_EQ(w->scriptText_->toPlainText(), QString::fromUtf8("WRITE:\"biến\""));
    }
    host.openName.clear(); // cancelled: nothing changes
    w->openAction_->trigger();
    EXPECT_EQ(w->fileName(), QString::fromStdString(dir.file("utf16.txt")));
}

TEST_F(ScriptWindowTest, ALongRunShowsItRunsAndStopsOnRequest) {
    struct Case {
        const char* how;
        bool escape;
    } cases[] = {{"stop button", false}, {"Esc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // i only grows from 0, so i<0 is not reached and the loop ends only on request.
        w->scriptText_->setPlainText("i=0\nREPEAT\ni=i+1\nUNTIL:i<0");
        QString busy;
        bool stopOffered = false;
        // Set before the trigger, which returns only once the run has ended; the callback fires
        // during the run, while it handles events. The busy text and the stop button are gone
        // afterwards, so they are recorded here and checked later.
        QTimer::singleShot(150, w, [&] {
            busy = w->statusBar()->currentMessage();
            stopOffered = w->stopButton_->isVisible();
            if (c.escape)
                QTest::keyClick(w->scriptText_, Qt::Key_Escape);
            else // through the window, as a real click comes
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                                  w->stopButton_->mapTo(w, w->stopButton_->rect().center()));
        });
        w->runAction_->trigger();
        EXPECT_EQ(busy, QString::fromUtf8(ui::kBusyText));
        EXPECT_TRUE(stopOffered);
        // The stopped run must leave the window idle again, which the second case also relies on.
        EXPECT_FALSE(w->running());
        EXPECT_FALSE(w->stopButton_->isVisible());
        EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
        EXPECT_TRUE(w->outputText_->toPlainText().contains(QString::fromUtf8("Đã dừng tính toán")))
            << w->outputText_->toPlainText().toStdString();
    }
}

} // namespace
} // namespace drovane::test
