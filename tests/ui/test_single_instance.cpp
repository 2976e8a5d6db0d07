// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>

#include "app/lifecycle.h"
#include "app/single_instance.h"
#include "tests/ui/ui_test_support.h"
#include "ui/common/dialogs.h"
#include "ui/common/translation.h"
#include "ui/main/main_window.h"

namespace drovane::test {
namespace {

using namespace std::chrono_literals;

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket file as a copy that died leaves it (bound, closed, never unlinked), or one that listens and never
// answers, as a hung copy does.
class RawSocket {
public:
    RawSocket(const std::string& path, bool listening) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const sockaddr_un address = AddressOf(path);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 (!listening || ::listen(fd_, 4) == 0);
        if (!listening) Close();
    }
    ~RawSocket() { Close(); }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;
    bool bound() const { return bound_; }

private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
    bool bound_ = false;
};

// Runs `work` on another thread while this one serves the way the running copy's event loop does.
template <typename Work> auto WhileServing(Work work) {
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(0ms) != std::future_status::ready) QTest::qWait(5);
    return result.get();
}

// Sends `bytes`, says it has no more to say, and reads the answer until the other side closes.
std::string Exchange(const std::string& path, const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::shutdown(fd, SHUT_WR) == 0)
        for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 5000) == 1;) {
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            answer.append(buffer, static_cast<size_t>(n));
        }
    ::close(fd);
    return answer;
}

class InstanceDoorTest : public UiTest {
protected:
    std::string Door() const { return dir.file("door.socket"); }
};

// However the running window waits, a knock brings it back as it was and gives it the focus.
TEST_F(InstanceDoorTest, AKnockBringsTheWindowToTheFront) {
    struct Waiting {
        const char* name;
        std::function<void(QWidget& window, QWidget& other)> put;
        bool maximised;
    } cases[] = {
        {"minimised", [](QWidget& w, QWidget&) { w.showMinimized(); }, false},
        {"minimised from maximised",
         [](QWidget& w, QWidget&) {
             w.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
             w.show();
         },
         true},
        {"hidden to the tray", [](QWidget& w, QWidget&) { w.hide(); }, false},
        {"behind another window",
         [](QWidget&, QWidget& other) {
             other.show();
             other.activateWindow();
         },
         false},
    };
    for (const Waiting& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window, other;
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        c.put(window, other);
        if (other.isVisible()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }, 2000));
        }
        app::InstanceServer server;
        ASSERT_TRUE(server.Listen(Door()));
        QObject::connect(&server, &app::InstanceServer::showRequested, &window, [&] { app::BringToFront(&window); });
        QSignalSpy knocks(&server, &app::InstanceServer::showRequested);

        EXPECT_TRUE(WhileServing([path = Door()] { return app::AskRunningCopyToShow(path); }));
        EXPECT_EQ(knocks.count(), 1);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
        EXPECT_EQ(window.isMaximized(), c.maximised);
        // The platform's own answer: the offscreen one leaves a shown-again widget's activation unsaid.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 2000));
    }
}

// Only the fixed word is answered; anything else is dropped without a word and brings nothing forward.
TEST_F(InstanceDoorTest, OnlyTheKnockIsAnswered) {
    struct Knock {
        std::string sent;
        std::string answer;
        int shown;
    } cases[] = {
        {"drovane: show\n", "shown\n", 1},
        {"drovane: show", "", 0},
        {"drovane: quit\n", "", 0},
        {std::string(4096, 'x') + "\n", "", 0},
    };
    app::InstanceServer server;
    ASSERT_TRUE(server.Listen(Door()));
    QSignalSpy knocks(&server, &app::InstanceServer::showRequested);
    for (const Knock& c : cases) {
        SCOPED_TRACE(c.sent.substr(0, 20));
        knocks.clear();
        EXPECT_EQ(WhileServing([&] { return Exchange(Door(), c.sent); }), c.answer);
        QTest::qWait(10);
        EXPECT_EQ(knocks.count(), c.shown);
    }
}

// Where no copy answers, the knock says so within its time: the second start then warns.
TEST_F(InstanceDoorTest, AKnockThatNobodyAnswersFails) {
    struct Leftover {
        const char* name;
        std::function<std::unique_ptr<RawSocket>(const std::string& path)> make;
    } cases[] = {
        {"nothing there", [](const std::string&) { return nullptr; }},
        {"left by a copy that died", [](const std::string& p) { return std::make_unique<RawSocket>(p, false); }},
        {"a copy that hangs", [](const std::string& p) { return std::make_unique<RawSocket>(p, true); }},
        {"a plain file",
         [](const std::string& p) {
             WriteAll(p, "not a socket");
             return nullptr;
         }},
    };
    for (const Leftover& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Door());
        const auto socket = c.make(Door());
        if (socket) {
            ASSERT_TRUE(socket->bound());
        }
        EXPECT_FALSE(app::AskRunningCopyToShow(Door(), 200));
    }
}

// The lock's holder takes over a socket that a dead copy left, and listens for its user alone; a file that is
// no socket of ours is left as it is.
TEST_F(InstanceDoorTest, TheLockHolderTakesOverOnlyAStaleSocketOfItsOwn) {
    {
        RawSocket dead(Door(), false);
        ASSERT_TRUE(dead.bound());
    }
    app::InstanceServer server;
    ASSERT_TRUE(server.Listen(Door()));
    struct stat st = {};
    ASSERT_EQ(::stat(Door().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "others can neither knock nor look";
    EXPECT_TRUE(WhileServing([path = Door()] { return app::AskRunningCopyToShow(path); }));

    const std::string planted = dir.file("planted.socket");
    WriteAll(planted, "someone's file");
    app::InstanceServer other;
    EXPECT_FALSE(other.Listen(planted));
    EXPECT_EQ(ReadAll(planted), "someone's file");
}

TEST_F(InstanceDoorTest, TheWarningHasAPlainTitleAndItsTwoChoices) {
    QString title;
    QStringList choices;
    QTimer::singleShot(0, [&] {
        static_cast<void>(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<ui::ChoiceDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no choice dialog";
            if (modal) modal->close();
            return;
        }
        title = dialog->windowTitle();
        for (QRadioButton* b : dialog->findChildren<QRadioButton*>()) choices << b->text();
        dialog->select(1);
        dialog->reject(); // the choice counts however the box closes
    });
    EXPECT_TRUE(ui::QtHost().AllowSecondCopy());
    EXPECT_EQ(title, ui::ProgramTitle());
    EXPECT_EQ(choices, (QStringList{QStringLiteral("Thoát khỏi chương trình"), QStringLiteral("Mở thêm nữa!")}));
}

// The whole start, in-process, with the session's files in the test's folder.
class SecondStart : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        std::filesystem::create_directories(dir.dataHome());
        WriteAll(dir.dataHome("mem.txt"), kMem);
    }
    std::string Mem() const { return ReadAll(dir.dataHome("mem.txt")); }
    static std::string Door() { return app::InstanceSocketPath(app::InstanceLockPath()); }
    static constexpr const char* kMem = "a=5\r\ndigit=4.6\r\n";
};

TEST_F(SecondStart, BringsTheRunningWindowForward) {
    bool answered = false, restored = false;
    QTimer::singleShot(0, [&] {
        ui::MainWindow* w = ui::MainWindow::First();
        ASSERT_NE(w, nullptr);
        w->showMinimized();
        answered = WhileServing([] { return app::AskRunningCopyToShow(Door()); });
        restored = w->isVisible() && !w->isMinimized();
        w->close();
    });
    EXPECT_EQ(app::RunProgram(*qApp), 0);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(restored);
    EXPECT_EQ(host.guardQuestions, 0);
    EXPECT_FALSE(std::filesystem::exists(Door())) << "the door goes with its copy";
}

// Answered by the running copy, the second start opens no window, asks nothing and leaves the files to it.
TEST_F(SecondStart, ThatIsAnsweredOpensNothingAndKeepsTheFiles) {
    app::InstanceGuard running;
    ASSERT_TRUE(running.Acquire(app::InstanceLockPath()));
    QThread thread;
    auto* door = new app::InstanceServer;
    door->moveToThread(&thread);
    std::atomic<int> knocks = 0;
    QObject::connect(
        door, &app::InstanceServer::showRequested, door, [&] { ++knocks; }, Qt::DirectConnection);
    QObject::connect(&thread, &QThread::finished, door, &QObject::deleteLater);
    thread.start();
    bool listening = false;
    QMetaObject::invokeMethod(
        door, [&] { listening = door->Listen(Door()); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(listening);

    EXPECT_EQ(app::RunProgram(*qApp), 0);
    thread.quit();
    thread.wait();
    EXPECT_EQ(knocks, 1);
    EXPECT_EQ(host.guardQuestions, 0);
    EXPECT_EQ(ui::MainWindow::First(), nullptr);
    EXPECT_EQ(Mem(), kMem) << "not rewritten";
}

// The lock is held but its holder does not answer: the warning, and the refusal's save, as before.
TEST_F(SecondStart, ThatIsNotAnsweredWarns) {
    for (bool hung : {false, true}) {
        SCOPED_TRACE(hung ? "a hung copy" : "a socket its copy left");
        WriteAll(dir.dataHome("mem.txt"), kMem);
        host.guardQuestions = 0;
        app::InstanceGuard running;
        ASSERT_TRUE(running.Acquire(app::InstanceLockPath()));
        std::filesystem::remove(Door());
        RawSocket door(Door(), hung);
        ASSERT_TRUE(door.bound());
        EXPECT_EQ(app::RunProgram(*qApp), 0);
        EXPECT_EQ(host.guardQuestions, 1);
        EXPECT_EQ(ui::MainWindow::First(), nullptr);
        EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\n");
    }
}

// The real program twice, offscreen: the second ends at once with 0 and the first goes on with its files.
TEST_F(SecondStart, OfTheRealProgramEndsAtOnce) {
    const auto start = [&](QProcess& process) { StartProgram(process, dir.path()); };
    QProcess first, second;
    start(first);
    for (int i = 0; i < 400 && !std::filesystem::is_socket(Door()); ++i) QTest::qWait(25);
    ASSERT_TRUE(std::filesystem::is_socket(Door())) << "the first copy listens";
    start(second);
    ASSERT_TRUE(second.waitForFinished(10000)) << "a second start that is answered does not wait for the user";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Mem(), kMem);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(Mem(), "a=5\r\ndigit=5\r\n") << "the first copy saves at its end";
    EXPECT_FALSE(std::filesystem::exists(Door())) << "the door goes with its copy, also when a signal ends it";
}

} // namespace
} // namespace drovane::test
