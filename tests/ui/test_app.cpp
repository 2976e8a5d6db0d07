// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "app/lifecycle.h"
#include "engine/core/stop.h"
#include "engine/core/version.h"
#include "engine/session/engine_state.h"
#include "tests/ui/ui_test_support.h"
#include "ui/common/translation.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"

namespace drovane::test {
namespace {

class AppTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        std::filesystem::create_directories(dir.dataHome());
        WriteAll(dir.dataHome("mem.txt"), "a=5\r\ndigit=4.6\r\n");
        WriteAll(dir.dataHome("function.txt"), "Sq(x)=x^2\r\n");
    }
    std::string Mem() const { return ReadAll(dir.dataHome("mem.txt")); }
};

TEST_F(AppTest, StartUpLoadsAndShutdownSavesBothFiles) {
    app::EngineStartUp();
    EXPECT_EQ(Decimals(), 5) << "4.6 rounds to 5";
    std::string a;
    ASSERT_TRUE(Memory().Get("a", a));
    EXPECT_EQ(UserFunctions().definitions(), (std::vector<std::string>{"Sq(x)=x^2"}));
    Memory().Set("b", "7");
    UserFunctions().Define("G=Sin");
    app::EngineShutdown();
    EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\nb=7\r\n");
    EXPECT_EQ(ReadAll(dir.dataHome("function.txt")), "Sq(x)=x^2\r\nG=Sin\r\n");
}

// A mem.txt in the working folder is someone's document: the program takes it only when it is named.
TEST_F(AppTest, TheWorkingFoldersFilesAreUsedOnlyWhenNamed) {
    WriteAll("mem.txt", "milk\r\n");
    app::EngineStartUp();
    Memory().Set("b", "7");
    app::EngineShutdown();
    EXPECT_EQ(ReadAll("mem.txt"), "milk\r\n") << "neither read nor rewritten";
    EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\nb=7\r\n");

    const char* words[] = {"drovane", "--memory", "mem.txt", "-style", "fusion", "--functions=f.txt", nullptr};
    std::vector<char*> argv;
    for (const char* w : words) argv.push_back(const_cast<char*>(w));
    int argc = 6;
    SessionFiles files = SessionFiles::Default();
    std::ostringstream err;
    ASSERT_TRUE(app::TakeFileOptions(argc, argv.data(), files, err));
    EXPECT_EQ(files.memory, "mem.txt");
    EXPECT_EQ(files.functions, "f.txt");
    ASSERT_EQ(argc, 3) << "the toolkit's own options stay";
    EXPECT_STREQ(argv[1], "-style");
    EXPECT_STREQ(argv[2], "fusion");
    EXPECT_EQ(argv[3], nullptr);
    int two = 2;
    char* missing[] = {argv[0], const_cast<char*>("--memory"), nullptr};
    EXPECT_FALSE(app::TakeFileOptions(two, missing, files, err));
    EXPECT_EQ(err.str(), "drovane: thiếu giá trị cho tùy chọn --memory\n");
}

TEST_F(AppTest, GuardRefusesASecondHolder) {
    const std::string path = app::InstanceLockPath();
    EXPECT_EQ(path, dir.file("Quorbel Tevanin"));
    // Two guards in one process can still exclude each other because a lock of the flock kind,
    // which LockHeld looks for below, belongs to the open file and not to the process.
    app::InstanceGuard first, second;
    ASSERT_TRUE(first.Acquire(path));
    EXPECT_FALSE(second.Acquire(path));
    first.Release();
    EXPECT_TRUE(second.Acquire(path)) << "released with its holder";
}

TEST_F(AppTest, WithoutARuntimeFolderTheLockIsPerDisplayAndNeverFollowsALink) {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", dir.path().c_str(), 1);
    // Removed so that DISPLAY alone tells the two sessions apart.
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":7", 1);
    const std::string seven = app::InstanceLockPath();
    setenv("DISPLAY", ":8", 1);
    const std::string eight = app::InstanceLockPath();
    EXPECT_NE(seven, eight);
    EXPECT_EQ(std::filesystem::path(seven).parent_path(), dir.path());
    app::InstanceGuard onSeven, onEight;
    EXPECT_TRUE(onEight.Acquire(eight));
    EXPECT_TRUE(onSeven.Acquire(seven)) << "a copy on another display is another session";

    // A link planted where the lock goes is refused, and what it points to stays untouched.
    const std::string planted = eight + "-planted";
    // The target does not exist, so an open that followed the link and created the file would
    // leave it behind as evidence.
    const std::string victim = dir.file("victim");
    std::filesystem::create_symlink(victim, planted);
    app::InstanceGuard fooled;
    EXPECT_FALSE(fooled.Acquire(planted));
    EXPECT_FALSE(std::filesystem::exists(victim));
    // The variable belongs to the whole test process and would point later cases at this folder.
    unsetenv("TMPDIR");
}

TEST_F(AppTest, QtsOwnTextsAreInVietnamese) {
    // Installed before the dialogs are built, because they look up their texts when they are made.
    ui::InstallQtTranslation();
    QMessageBox box(QMessageBox::Warning, ui::ProgramTitle(), "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Có"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Không"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Hủy"));

    QFileDialog chooser;
    // A native dialog has no Qt child widgets in which to search for labels and buttons.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (QLabel* label : chooser.findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"Tìm trong:", "Tên &tệp:", "Kiểu tệp:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text << " in " << labels.join('|').toStdString();
    QStringList buttons;
    for (QPushButton* b : chooser.findChildren<QPushButton*>()) buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Lưu"))) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Hủy"))) << buttons.join('|').toStdString();
}

TEST_F(AppTest, SecondCopyRefusedAtTheGuardStillSaves) {
    app::InstanceGuard other;
    ASSERT_TRUE(other.Acquire(app::InstanceLockPath()));
    host.allowSecondCopy = false;
    EXPECT_EQ(app::RunProgram(*qApp), 0);
    EXPECT_EQ(host.guardQuestions, 1);
    EXPECT_EQ(ui::MainWindow::First(), nullptr) << "no window was made";
    EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\n");
    EXPECT_EQ(ReadAll(dir.dataHome("function.txt")), "Sq(x)=x^2\r\n");
}

TEST_F(AppTest, SecondCopyAllowedRunsUntilItsMainWindowCloses) {
    app::InstanceGuard other;
    ASSERT_TRUE(other.Acquire(app::InstanceLockPath()));
    host.allowSecondCopy = true;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ui::MainWindow* w = ui::MainWindow::First();
        ASSERT_NE(w, nullptr);
        shown = w->isVisible();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Máy tính bỏ túi Drovane"));
        w->inputList_->setEditText("c=3");
        w->Compute();
        w->close();
    });
    EXPECT_EQ(app::RunProgram(*qApp), 0);
    EXPECT_TRUE(shown);
    // The windows name their menu entry, which the package installs under that name.
    const std::string entry = QGuiApplication::desktopFileName().toStdString() + ".desktop";
    EXPECT_TRUE(std::filesystem::exists(std::string(DROVANE_TEST_DATA) + "/../../data/" + entry)) << entry;
    EXPECT_EQ(Mem().find("a=5\r\ndigit=5\r\nc="), 0u) << Mem();
    EXPECT_NE(Mem().find("\r\nans=3\r\n"), std::string::npos) << Mem();
}

TEST_F(AppTest, ExitCommandSavesLikeClosing) {
    static int exitCode = -1;
    app::SetProcessExit([](int code) { exitCode = code; });
    app::InstallExitHandlers(*qApp); // the shell's way out, which the exit items call
    app::EngineStartUp();
    ui::MainWindow window(false);
    window.inputList_->setEditText("z=9");
    window.Compute();
    window.FindAction(QStringLiteral("Thoát khỏi chương trình"))->trigger();
    app::SetProcessExit(nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Mem().find("a=5\r\ndigit=5\r\nz="), 0u) << Mem();
    EXPECT_NE(Mem().find("\r\nans=9\r\n"), std::string::npos) << Mem();
}

// The program's moments for a signal, in-process where the real program cannot be driven from outside:
// idle in the event loop, in the middle of a long computation (whose progress hands the window its
// events), and at a question for a missing variable. Each signal saves what was stored, without a box.
struct DesktopMoment {
    const char* name;
    const char* input; // what is pressed after a=5; nullptr: nothing
};

// Each pair of moment and signal is a case of its own with freshly written files, nine in all.
class SignalInTheWindow : public AppTest, public testing::WithParamInterface<std::tuple<DesktopMoment, int>> {};

TEST_P(SignalInTheWindow, Saves) {
    const auto& [moment, sig] = GetParam();
    static int exits = 0;
    exits = 0;
    app::SetProcessExit([](int) {
        ++exits;
        RequestStop();             // the real exit would end the computation with the process
        QCoreApplication::exit(0); // ends the event loop without closing the windows (quit() would ask them)
    });
    host.allowSecondCopy = true;
    const int signalNumber = sig;
    if (moment.input && std::string(moment.input).find('b') != std::string::npos)
        host.onInput = [signalNumber] { // the question is open; its dialog would hand out the events
            ::raise(signalNumber);
            QCoreApplication::processEvents();
        };
    QTimer::singleShot(0, [&] {
        ui::MainWindow* w = ui::MainWindow::First();
        ASSERT_NE(w, nullptr);
        w->inputList_->setEditText("a=5");
        w->Compute();
        if (!moment.input) {
            ::raise(signalNumber);
            return;
        }
        QTimer::singleShot(100, [signalNumber] { ::raise(signalNumber); }); // reached while computing
        w->inputList_->setEditText(QString::fromUtf8(moment.input));
        w->Compute();
    });
    app::RunProgram(*qApp);
    app::SetProcessExit(nullptr);
    EXPECT_GE(exits, 1) << "the signal ended the program";
    EXPECT_EQ(Mem().find("a=5\r\n"), 0u) << Mem();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Moments, SignalInTheWindow,
                         testing::Combine(testing::Values(DesktopMoment{"idle", nullptr},
                                                          DesktopMoment{"computing", "Sum(Sin(x),[x,1,1000000000])"},
                                                          DesktopMoment{"asking", "b+1"}),
                                          testing::Values(SIGTERM, SIGHUP, SIGINT)),
                         [](const testing::TestParamInfo<std::tuple<DesktopMoment, int>>& info) {
                             // Yields names such as computing_TERM, since GoogleTest accepts only
                             // letters, digits and underscores here.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    sigabbrev_np(std::get<1>(info.param));
                         });

// A save that fails is told in a message box when the user closes the program, never on a signal.
TEST_F(AppTest, AFailedSaveIsToldWhenTheUserCloses) {
    std::filesystem::remove(dir.dataHome("mem.txt"));
    std::filesystem::create_directory(dir.dataHome("mem.txt"));
    host.allowSecondCopy = true;
    QTimer::singleShot(0, [] {
        ui::MainWindow* w = ui::MainWindow::First();
        w->inputList_->setEditText("a=5");
        w->Compute();
        w->close();
    });
    app::RunProgram(*qApp);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Không ghi được tệp " + dir.dataHome("mem.txt") + ": đó là một thư mục"});
}

// The real program in its own process: a signal ends it through the shutdown.
class ProgramProcess : public AppTest {
protected:
    void Start(const QStringList& arguments = {}) { StartProgram(process, dir.path(), arguments); }
    // Whether a process holds a lock on the guard's file, read from the kernel without touching the lock.
    bool LockHeld() const {
        struct stat st = {};
        if (::stat(app::InstanceLockPath().c_str(), &st) != 0) return false;
        std::ifstream locks("/proc/locks");
        const std::string inode = ":" + std::to_string(st.st_ino) + " ";
        for (std::string line; std::getline(locks, line);)
            if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
        return false;
    }
    // Whether the program catches SIGTERM yet, read from the kernel's view of the process.
    bool CatchesSignals() const {
        std::ifstream status("/proc/" + std::to_string(process.processId()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return false;
    }
    void WaitUntilItCatchesSignals() {
        for (int i = 0; i < 400 && !CatchesSignals(); ++i) QTest::qWait(25);
        ASSERT_TRUE(CatchesSignals());
    }
    void Stop(int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    QProcess process;
};

TEST_F(ProgramProcess, SignalsEndItThroughTheShutdown) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        WriteAll(dir.dataHome("mem.txt"), "a=5\r\ndigit=4.6\r\n");
        Start();
        WaitUntilItCatchesSignals();
        for (int i = 0; i < 400 && !LockHeld(); ++i) QTest::qWait(25);
        ASSERT_TRUE(LockHeld()) << "the program took the lock";
        Stop(signal);
        EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\n") << "signal " << signal;
        EXPECT_EQ(ReadAll(dir.dataHome("function.txt")), "Sq(x)=x^2\r\n");
    }
}

// Named on the command line, the working folder's files are the ones read and saved; the data folder's
// stay as they were.
TEST_F(ProgramProcess, NamedFilesAreTheOnesKept) {
    WriteAll("mem.txt", "k=3\r\n");
    Start({"--memory", "mem.txt", "--functions=f.txt"});
    WaitUntilItCatchesSignals();
    for (int i = 0; i < 400 && !LockHeld(); ++i) QTest::qWait(25);
    ASSERT_TRUE(LockHeld()) << "the program took the lock";
    Stop(SIGTERM);
    EXPECT_EQ(ReadAll("mem.txt"), "k=3\r\ndigit=10\r\n");
    EXPECT_EQ(Mem(), "a=5\r\ndigit=4.6\r\n") << "the data folder's file is not touched";
    EXPECT_FALSE(std::filesystem::exists("f.txt")) << "nothing changed, nothing written";
}

TEST_F(ProgramProcess, EndingTheGuardDialogStillSaves) {
    app::InstanceGuard other;
    ASSERT_TRUE(other.Acquire(app::InstanceLockPath()));
    WriteAll(dir.dataHome("mem.txt"), "q=1\r\n");
    Start();
    WaitUntilItCatchesSignals();
    QTest::qWait(300); // the warning is up and waits for an answer
    EXPECT_EQ(process.state(), QProcess::Running);
    Stop(SIGTERM);
    EXPECT_EQ(Mem(), "q=1\r\ndigit=10\r\n");
}

// The window's text without the version and licence lines it ends with; those are checked once.
QString GuideText(const ui::HelpWindow& box) {
    const QString text = box.helpText_->toPlainText();
    const QString about = QStringLiteral("\n\nDrovane ");
    EXPECT_TRUE(text.contains(about)) << text.toStdString();
    return text.left(text.lastIndexOf(about));
}

TEST_F(AppTest, HelpWindowEndsWithTheVersionAndTheLicence) {
    ui::HelpWindow box;
    for (bool loaded : {false, true}) {
        if (loaded) {
            ASSERT_TRUE(box.LoadHelp(DROVANE_DATA_DIR "/Help.rtf"));
        }
        const QString text = box.helpText_->toPlainText();
        const QString tail = text.mid(text.lastIndexOf(QStringLiteral("\n\nDrovane ")) + 2);
        EXPECT_TRUE(tail.startsWith(
            QStringLiteral("Drovane %1\nCopyright (C) 2026 ").arg(QString::fromUtf8(kVersion.data(), kVersion.size()))))
            << tail.toStdString();
        EXPECT_TRUE(tail.contains(QStringLiteral("GNU GPL phiên bản 3 hoặc mới hơn"))) << tail.toStdString();
    }
}

// A stored value the display cannot take, a line that is no record, and the history and settings files
// as FIFOs: the program starts, lists what it can, says once what it could not read, and saves.
TEST_F(AppTest, OddFilesNeitherAbortNorHangTheStart) {
    WriteAll(dir.dataHome("mem.txt"), "big=1e5000\r\nnot a record\r\nq=1\r\n");
    const std::filesystem::path state = dir.path() / "state";
    std::filesystem::create_directories(state / "drovane");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::mkfifo((state / "drovane" / "history").c_str(), 0600);
    ::mkfifo((state / "drovane" / "settings").c_str(), 0600);
    host.allowSecondCopy = true;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        ui::MainWindow* w = ui::MainWindow::First();
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < w->HistoryCount(); ++i) listed << w->HistoryLine(i);
        QTimer::singleShot(0, [w] { w->close(); }); // after the notes
    });
    app::RunProgram(*qApp);
    unsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(listed.join('\n').contains(QStringLiteral("big=1e5000  (không hiển thị được: ")))
        << listed.join('\n').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("q=1")));
    EXPECT_EQ(host.messages, std::vector<std::string>{"Không đọc được 1 dòng của tệp " + dir.dataHome("mem.txt") +
                                                      "; các dòng ấy được giữ nguyên trong tệp"});
    EXPECT_EQ(Mem(), "big=1e5000\r\nq=1\r\ndigit=10\r\nnot a record\r\n");
}

// The X server goes away under the program: Qt ends it through exit(), and what it held is saved first
// (the state outlives the handler that saves it).
TEST_F(ProgramProcess, LosingTheDisplaySavesFirst) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp"}); // the server picks a free display
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    QByteArray number;
    for (int i = 0; i < 400 && !number.contains('\n'); ++i) {
        xvfb.waitForReadyRead(25);
        number += xvfb.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb is up";
    const int display = number.trimmed().toInt();
    WriteAll(dir.dataHome("mem.txt"), "a=5\r\ndigit=4.6\r\n");
    StartProgram(process, dir.path(), {}, QStringLiteral("xcb"), QStringLiteral(":%1").arg(display));
    if (HasFatalFailure()) return;
    for (int i = 0; i < 400 && !LockHeld(); ++i) QTest::qWait(25);
    ASSERT_TRUE(LockHeld()) << "the program is up";
    QTest::qWait(300); // its window is mapped
    xvfb.kill();
    xvfb.waitForFinished(10000);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
        << "no abort: " << process.readAllStandardError().toStdString();
    EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\n");
}

TEST_F(AppTest, HelpWindowReadsTheFileAtEveryActivation) {
    ui::HelpWindow box;
    EXPECT_EQ(GuideText(box), QStringLiteral("Không Mở Tệp Hướng dẫn\n"));
    EXPECT_FALSE(box.LoadHelp()) << "no Help.rtf in the working folder";
    EXPECT_EQ(GuideText(box), QStringLiteral("Không Mở Tệp Hướng dẫn\n"));
    WriteAll("Help.rtf",
             R"({\rtf1\ansi{\colortbl ;\red255\green0\blue0;}{\b\fs32 Ti\u234?u \u273?\u7873?}\par{\cf1 do}\par})");
    ASSERT_TRUE(box.LoadHelp());
    EXPECT_EQ(GuideText(box), QStringLiteral("Tiêu đề\ndo"));
    QTextCursor c(box.helpText_->document());
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 16.0);
    box.helpText_->setPlainText("edited");
    box.LoadHelp();
    EXPECT_EQ(GuideText(box), QStringLiteral("Tiêu đề\ndo")) << "edits are lost on the next read";
}

TEST_F(AppTest, DeliveredHelpRendersInTheHelpWindow) {
    ui::HelpWindow box;
    ASSERT_TRUE(box.LoadHelp(DROVANE_DATA_DIR "/Help.rtf"));
    const QString text = box.helpText_->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Máy tính bỏ túi Drovane")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hàm tự định nghĩa")));
    EXPECT_GT(box.helpText_->document()->blockCount(), 50);
}

} // namespace
} // namespace drovane::test
