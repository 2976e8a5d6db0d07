// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "engine/core/state.h"
#include "tests/ui/tool_test_support.h"
#include "ui/linear_system/linear_system_window.h"

namespace drovane::test {
namespace {

class SystemWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::LinearSystemWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::SystemEquation);
    }
    QString SolveText(const QString& text) {
        w->edSEQUA->setText(text);
        w->Button1->click();
        return w->mmResult->toPlainText();
    }
    QStringList GridResult() const {
        QStringList lines;
        for (int i = 0; i < w->StringGrid1->rowCount(); ++i)
            lines << (w->StringGrid1->item(i, 0) ? w->StringGrid1->item(i, 0)->text() : QString());
        return lines;
    }
    QStringList Headers(Qt::Orientation orientation) const {
        QStringList headers;
        const int n = orientation == Qt::Horizontal ? w->StringGrid2->columnCount() : w->StringGrid2->rowCount();
        for (int i = 0; i < n; ++i) headers << w->StringGrid2->model()->headerData(i, orientation).toString();
        return headers;
    }
    ui::LinearSystemWindow* w = nullptr;
};

TEST_F(SystemWindowTest, StartsOnTheGridSizedForThreeVariablesAndTwoEquations) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Hệ tuyến tính"));
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    EXPECT_EQ(Headers(Qt::Horizontal), QStringList({"a1", "a2", "a3", "b"}));
    EXPECT_EQ(Headers(Qt::Vertical), QStringList({"PT 1", "PT 2"}));
    EXPECT_EQ(w->Memo1->toPlainText().split('\n').size(), 24);
    EXPECT_EQ(w->Memo1->toPlainText().split('\n')[2], "[1,2,3,4][3,2,1,4] ");
    EXPECT_EQ(w->ComboBox1->count(), 7);
}

TEST_F(SystemWindowTest, TextPageSolutions) {
    Memory().Reset(); // pi is read from the memory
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
    w->BitBtn1->click();
    EXPECT_EQ(GridResult(), QStringList({"x1=T1", "x2=T2", "x3=T3"}));

    w->Edit1->setText("2");
    w->StringGrid2->setItem(0, 0, new QTableWidgetItem("1"));
    w->StringGrid2->setItem(0, 1, new QTableWidgetItem("1"));
    w->StringGrid2->setItem(0, 2, new QTableWidgetItem("1"));
    w->StringGrid2->setItem(1, 0, new QTableWidgetItem("1"));
    w->StringGrid2->setItem(1, 1, new QTableWidgetItem("1"));
    w->StringGrid2->setItem(1, 2, new QTableWidgetItem("2"));
    w->BitBtn1->click();
    EXPECT_EQ(GridResult(), QStringList({QString::fromUtf8("Hệ Vô Nghiệm")}));

    w->StringGrid2->item(1, 1)->setText("2*1.5");
    w->BitBtn1->click();
    EXPECT_EQ(GridResult(), QStringList({"x1=0.5", "x2=0.5"}));
}

TEST_F(SystemWindowTest, SizeFieldsSetUpTheGrid) {
    w->Edit1->setText("5");
    w->Edit2->setText("4");
    EXPECT_EQ(Headers(Qt::Horizontal), QStringList({"a1", "a2", "a3", "a4", "a5", "b"}));
    EXPECT_EQ(Headers(Qt::Vertical), QStringList({"PT 1", "PT 2", "PT 3", "PT 4"}));
    w->Edit2->setText("");
    EXPECT_TRUE(host.messages.empty()); // an emptied size waits for the next number; the grid keeps its size
    EXPECT_EQ(w->StringGrid2->rowCount(), 4);
}

TEST_F(SystemWindowTest, AnEmptiedSizeWaitsQuietlyForTheNewNumber) {
    for (QLineEdit* size : {w->Edit1, w->Edit2}) {
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Backspace);
        EXPECT_TRUE(size->text().isEmpty());
        QTest::keyClicks(size, "4");
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(w->StringGrid2->columnCount(), 5);
    EXPECT_EQ(w->StringGrid2->rowCount(), 4);
}

TEST_F(SystemWindowTest, SampleGoesIntoTheEditUnsolved) {
    emit w->ComboBox1->textActivated("[3,2]");
    EXPECT_EQ(w->edSEQUA->text(), "[3,2]");
    EXPECT_TRUE(w->mmResult->toPlainText().isEmpty());
}

TEST_F(SystemWindowTest, AnEvaluationErrorLeavesTheResultPaneCleared) {
    SolveText("[1,2,3,4][3,2,1,4]");
    EXPECT_TRUE(SolveText("[1,2/0,3]").isEmpty());
    EXPECT_EQ(host.messages.size(), 1u);
}

} // namespace
} // namespace drovane::test
