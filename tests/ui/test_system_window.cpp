// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "engine/session/engine_state.h"
#include "tests/ui/tool_test_support.h"
#include "ui/linear_system/linear_system_window.h"

namespace drovane::test {
namespace {

// Drives the linear system window through its own widgets and reads the answers back from them.
// The text page takes the whole system as bracketed rows and answers in a text pane, while the
// grid page takes one coefficient per cell and answers in a one-column table. Both solve
// synchronously on a button click, so a result can be read on the next line. Errors reach the
// scripted host, whose message list tells a quiet refusal from a reported one.
class SystemWindowTest : public ToolWindowTest {
protected:
    // The base SetUp creates the windows, so it has to run before the search. If the search fails,
    // the assertion leaves SetUp and Google Test skips the test body, so no test uses a null `w`.
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::LinearSystemWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::LinearSystem);
    }
    QString SolveText(const QString& text) {
        w->systemEdit_->setText(text);
        w->solveButton_->click();
        return w->solutionText_->toPlainText();
    }
    // A table row without an item gives an empty string, so the list keeps one entry per row and a
    // missing line shows up in the comparison.
    QStringList GridResult() const {
        QStringList lines;
        for (int i = 0; i < w->solutionGrid_->rowCount(); ++i)
            lines << (w->solutionGrid_->item(i, 0) ? w->solutionGrid_->item(i, 0)->text() : QString());
        return lines;
    }
    QStringList Headers(Qt::Orientation orientation) const {
        QStringList headers;
        const int n =
            orientation == Qt::Horizontal ? w->coefficientGrid_->columnCount() : w->coefficientGrid_->rowCount();
        for (int i = 0; i < n; ++i) headers << w->coefficientGrid_->model()->headerData(i, orientation).toString();
        return headers;
    }
    // Not owned: the base TearDown destroys the window, and the next test's SetUp finds a new one.
    ui::LinearSystemWindow* w = nullptr;
};

TEST_F(SystemWindowTest, StartsOnTheGridSizedForThreeVariablesAndTwoEquations) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Hệ tuyến tính"));
    EXPECT_EQ(w->tabs_->currentIndex(), 1);
    EXPECT_EQ(Headers(Qt::Horizontal), QStringList({"a1", "a2", "a3", "b"}));
    EXPECT_EQ(Headers(Qt::Vertical), QStringList({"PT 1", "PT 2"}));
    EXPECT_EQ(w->helpText_->toPlainText().split('\n').size(), 24);
    EXPECT_EQ(w->helpText_->toPlainText().split('\n')[2], "[1,2,3,4][3,2,1,4] ");
    EXPECT_EQ(w->samplesList_->count(), 7);
}

TEST_F(SystemWindowTest, TextPageSolutions) {
    Memory().Reset(); // pi is read from the memory
    // In the third system the short row still ends with its constant: [3,2,1] means 3x1+2x2=1 with
    // x3 absent. Taking it from x1+2x2+3x3=4 gives 2x1=3x3-3, hence x1=-1.5+1.5T1.
    struct Case {
        const char* system;
        const char* lines;
    } cases[] = {{"[1,2,3,4][3,2,1,4]", "x1=T1\nx2=2-2T1\nx3=T1"},
                 {"[1,1,1][1,1,2]", "Hệ vô nghiệm"},
                 {"[1,2,3,4][3,2,1]", "x1=-1.5+1.5T1\nx2=2.75-2.25T1\nx3=T1"},
                 {"[pi,1,1][1,1,2]", "x1=-0.4669422069\nx2=2.4669422069"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(SolveText(c.system), QString::fromUtf8(c.lines));
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SystemWindowTest, GridPageSolutions) {
    // The untouched grid counts as all zeros, so every unknown stays free.
    w->solveGridButton_->click();
    EXPECT_EQ(GridResult(), QStringList({"x1=T1", "x2=T2", "x3=T3"}));

    // Has to come before the cells are filled: with two unknowns, column 2 is the constant b, with
    // three it would be a3.
    w->unknownsEdit_->setText("2");
    w->coefficientGrid_->setItem(0, 0, new QTableWidgetItem("1"));
    w->coefficientGrid_->setItem(0, 1, new QTableWidgetItem("1"));
    w->coefficientGrid_->setItem(0, 2, new QTableWidgetItem("1"));
    w->coefficientGrid_->setItem(1, 0, new QTableWidgetItem("1"));
    w->coefficientGrid_->setItem(1, 1, new QTableWidgetItem("1"));
    w->coefficientGrid_->setItem(1, 2, new QTableWidgetItem("2"));
    w->solveGridButton_->click();
    EXPECT_EQ(GridResult(), QStringList({QString::fromUtf8("Hệ Vô Nghiệm")}));

    // A cell may hold an expression: x1+3x2=2 less x1+x2=1 leaves 2x2=1, so both unknowns are 0.5.
    w->coefficientGrid_->item(1, 1)->setText("2*1.5");
    w->solveGridButton_->click();
    EXPECT_EQ(GridResult(), QStringList({"x1=0.5", "x2=0.5"}));
}

TEST_F(SystemWindowTest, SizeFieldsSetUpTheGrid) {
    w->unknownsEdit_->setText("5");
    w->equationsEdit_->setText("4");
    EXPECT_EQ(Headers(Qt::Horizontal), QStringList({"a1", "a2", "a3", "a4", "a5", "b"}));
    EXPECT_EQ(Headers(Qt::Vertical), QStringList({"PT 1", "PT 2", "PT 3", "PT 4"}));
    w->equationsEdit_->setText("");
    EXPECT_TRUE(host.messages.empty()); // an emptied size waits for the next number; the grid keeps its size
    EXPECT_EQ(w->coefficientGrid_->rowCount(), 4);
}

TEST_F(SystemWindowTest, AnEmptiedSizeWaitsQuietlyForTheNewNumber) {
    for (QLineEdit* size : {w->unknownsEdit_, w->equationsEdit_}) {
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Backspace);
        EXPECT_TRUE(size->text().isEmpty());
        QTest::keyClicks(size, "4");
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(w->coefficientGrid_->columnCount(), 5);
    EXPECT_EQ(w->coefficientGrid_->rowCount(), 4);
}

TEST_F(SystemWindowTest, SampleGoesIntoTheEditUnsolved) {
    emit w->samplesList_->textActivated("[3,2]");
    EXPECT_EQ(w->systemEdit_->text(), "[3,2]");
    EXPECT_TRUE(w->solutionText_->toPlainText().isEmpty());
}

TEST_F(SystemWindowTest, AnEvaluationErrorLeavesTheResultPaneCleared) {
    // Fills the pane first, so that finding it empty afterwards proves the failed solve cleared
    // it.
    SolveText("[1,2,3,4][3,2,1,4]");
    EXPECT_TRUE(SolveText("[1,2/0,3]").isEmpty());
    EXPECT_EQ(host.messages.size(), 1u);
}

} // namespace
} // namespace drovane::test
