// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "engine/core/errors.h"
#include "engine/core/stop.h"
#include "tests/ui/tool_test_support.h"
#include "ui/common/long_work.h"
#include "ui/equation/equation_window.h"

namespace drovane::test {
namespace {

// Checks that long work can be stopped by key or by closing the window, and that the window is
// usable again afterwards. The call that starts the work does not return until the work ends, so
// each test arms a single-shot timer first. The timer fires while the work is still running,
// stores what it sees in local variables or sends the stopping key, and the checks follow once the
// call has returned.
class LongWorkTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::EquationWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Equation);
    }
    ui::EquationWindow* w = nullptr;
};

TEST_F(LongWorkTest, EscStopsARootSearchAndLosesNothing) {
    w->formulaEdit_->setText("x-Loop(1,[100000000])"); // a hundred million repetitions: minutes of work
    w->rootsText_->setPlainText("earlier result");
    QString busy;
    bool held = true;
    QTimer::singleShot(100, w, [&] {
        busy = w->statusBar()->currentMessage();
        QTest::mouseClick(w->closeButton_, Qt::LeftButton); // "Đóng" does not act meanwhile
        held = w->isVisible();
        QTest::keyClick(w->formulaEdit_, Qt::Key_Escape);
    });
    w->findRootsButton_->click();
    EXPECT_EQ(busy, QString::fromUtf8(ui::kBusyText));
    EXPECT_TRUE(held);
    EXPECT_TRUE(w->isVisible());
    // Exactly one message, although the close button was also clicked during the work.
    EXPECT_EQ(host.messages, std::vector<std::string>{"Đã dừng tính toán"});
    EXPECT_EQ(w->rootsText_->toPlainText(), "earlier result");
    EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(ui::LongWorkRunning());
    // The request has to be cleared here, before the second search is started.
    EXPECT_FALSE(StopRequested());

    // The next search runs normally.
    w->formulaEdit_->setText("x-1");
    w->findRootsButton_->click();
    EXPECT_EQ(w->rootsText_->toPlainText(), QString::fromUtf8("Tổng cộng có: 1 Nghiệm, đó là :\n1"));
}

TEST_F(LongWorkTest, AClosedWindowStopsTheWorkAndThenCloses) {
    w->formulaEdit_->setText("x-Loop(1,[100000000])");
    bool openDuringWork = false;
    QTimer::singleShot(100, w, [&] {
        w->close(); // the close box, Alt+F4 or "Đóng lại"
        openDuringWork = w->isVisible();
    });
    w->findRootsButton_->click();
    EXPECT_TRUE(openDuringWork);
    EXPECT_TRUE(host.messages.empty()) << "the stop the close asked for needs no word";
    // The close asked for during the work is put off, so the event loop gets a turn before the
    // window is checked.
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(StopRequested());
}

TEST_F(LongWorkTest, StopRaisesTheEnginesAbortAndRestoresTheCallback) {
    QTimer::singleShot(50, w, [&] { QTest::keyClick(w, Qt::Key_Escape); });
    try {
        // The loop has no exit of its own, so only the exception raised by CheckStop can end it.
        ui::RunLongWork(w->statusBar(), [] {
            for (;;) CheckStop();
        });
        ADD_FAILURE() << "not stopped";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), kind::Abort);
        EXPECT_EQ(e.message(), "Đã dừng tính toán");
    }
    // The callback set for the run must be gone even though the work ended by an exception.
    EXPECT_FALSE(ProgressCallback());
    // Without long work Esc is the window's own key again: "Đóng".
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace drovane::test
