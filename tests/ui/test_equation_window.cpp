// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "engine/session/engine_state.h"
#include "tests/ui/tool_test_support.h"
#include "ui/equation/equation_window.h"
#include "ui/graph/graph_window.h"

namespace drovane::test {
namespace {

// Tests the equation window from its fields to its list of roots: a helper types an equation,
// clicks the search button and returns the text of the roots box. The interval, the number of
// divisions and the decimals stay in the window between calls, so a test that changes them affects
// its own later solves. Errors are read from the host's messages, and drawing is followed into the
// graph window.
class EquationWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::EquationWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Equation);
    }
    // An equation that cannot be solved gives an empty text here and its reason in host.messages.
    // The equation and its roots stay in the window afterwards, which the closing test relies on.
    QString Solve(const QString& equation) {
        w->formulaEdit_->setText(equation);
        w->findRootsButton_->click();
        return w->rootsText_->toPlainText();
    }
    ui::EquationWindow* w = nullptr;
};

TEST_F(EquationWindowTest, StartsWithTheDesignDefaults) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Giải phương trình"));
    EXPECT_EQ(w->formulaEdit_->text(), "(x-1)*Sin(x)");
    EXPECT_EQ(w->fromEdit_->text(), "-10");
    EXPECT_EQ(w->toEdit_->text(), "10");
    EXPECT_EQ(w->divisionsEdit_->text(), "100");
    EXPECT_EQ(w->examplesList_->currentText(), QString::fromUtf8("Ví dụ"));
    EXPECT_EQ(w->examplesList_->count(), 10);
    EXPECT_EQ(w->decimalsList_->count(), 16);
    EXPECT_EQ(w->decimalsList_->itemText(15), "15");
    EXPECT_TRUE(w->signChangeRootsBox_->isChecked());
    EXPECT_TRUE(w->discontinuityRootsBox_->isChecked());
    EXPECT_FALSE(w->stationaryRootsBox_->isChecked());
    EXPECT_TRUE(w->extremumRootsBox_->isChecked());
}

TEST_F(EquationWindowTest, DefaultsListTheRootsUnderTheCountLine) {
    w->findRootsButton_->click();
    // Sin(x) is zero at the multiples of pi, and -3 pi to 3 pi (9.42) lie within -10..10, which
    // makes seven; the factor x-1 adds the root 1, so eight in rising order.
    EXPECT_EQ(w->rootsText_->toPlainText(), QString::fromUtf8("Tổng cộng có: 8 Nghiệm, đó là :\n"
                                                              "-9.4247779608\n-6.2831853072\n-3.1415926536\n0\n1\n"
                                                              "3.1415926536\n6.2831853072\n9.4247779608"));
}

TEST_F(EquationWindowTest, ReadsTheIntervalAsExpressions) {
    EXPECT_EQ(Solve("x^2-3*x+2"), QString::fromUtf8("Tổng cộng có: 2 Nghiệm, đó là :\n1\n2"));
    Memory().Reset();
    w->fromEdit_->setText("-pi");
    w->toEdit_->setText("pi/2+0.5");
    w->divisionsEdit_->setText("10*10");
    // The interval runs from -pi to about 2.07, so pi itself is outside, while the root exactly on
    // the lower end counts.
    EXPECT_EQ(Solve("Sin(x)"), QString::fromUtf8("Tổng cộng có: 2 Nghiệm, đó là :\n-3.1415926536\n0"));
    EXPECT_TRUE(host.messages.empty());
    // A field that is no expression is named, and no earlier roots stand under the edited fields.
    w->toEdit_->setText("2+");
    EXPECT_EQ(Solve("x-2"), "");
    EXPECT_EQ(host.messages, std::vector<std::string>{"Cuối đoạn tìm: '2+' không phải là số thực hợp lệ"});
}

TEST_F(EquationWindowTest, EditingClearsTheRootsAndAnErrorShowsNoOldOnes) {
    for (QLineEdit* edit : {w->formulaEdit_, w->fromEdit_, w->toEdit_, w->divisionsEdit_}) {
        Solve("x^2-3*x+2");
        ASSERT_FALSE(w->rootsText_->toPlainText().isEmpty());
        // A real key press is sent because setText does not send Qt's textEdited signal.
        QTest::keyClick(edit, Qt::Key_0);
        EXPECT_TRUE(w->rootsText_->toPlainText().isEmpty()) << edit->text().toStdString();
        // Takes back the typed 0, so that the next pass solves over the same interval again.
        edit->undo();
    }
    w->fromEdit_->setText("-10");
    w->toEdit_->setText("10");
    w->divisionsEdit_->setText("100");
    // Roots are on show before the solve that fails, so an empty box afterwards means that they
    // were removed.
    Solve("x^2-3*x+2");
    Solve("x-Eqn(x+Eqn(x^2+1))"); // the inner equation has no root
    EXPECT_EQ(w->rootsText_->toPlainText(), "");
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Phương trình con vô nghiệm, ko giải pt ngoài đc, chương trình dừng"});
}

TEST_F(EquationWindowTest, ChoosingAnExampleCopiesItWithItsComment) {
    const QString example = QString::fromUtf8("Sqrt(x+1) // hàm ko liên tục, nghiệm tại điểm gián đoạn");
    const int index = w->examplesList_->findText(example);
    // findText gives -1 for a missing text; the check stops the test before such an index is used.
    ASSERT_EQ(index, 5);
    w->examplesList_->setCurrentIndex(index);
    // Selecting by index in code does not send textActivated, so the user's choice is imitated by
    // hand.
    emit w->examplesList_->textActivated(example);
    EXPECT_EQ(w->formulaEdit_->text(), example);
    EXPECT_TRUE(w->rootsText_->toPlainText().isEmpty()); // nothing is solved
}

TEST_F(EquationWindowTest, DecimalsSelectorSetsAndFollowsTheSetting) {
    w->decimalsList_->setCurrentIndex(4);
    emit w->decimalsList_->activated(4);
    EXPECT_EQ(Decimals(), 4);
    std::string digit;
    // The choice is also kept as text in the memory under "digit", besides the number that
    // Decimals() returns.
    ASSERT_TRUE(Memory().Get("digit", digit));
    EXPECT_EQ(digit, "4");
    EXPECT_EQ(Solve("x^2-2"), QString::fromUtf8("Tổng cộng có: 2 Nghiệm, đó là :\n-1.4142\n1.4142"));

    Decimals() = 7; // changed in the main window meanwhile
    // The list takes up the new setting when the window is shown again, hence the hide and show.
    // Its entries have two digits, so 7 reads "07".
    w->hide();
    ui::ShowToolWindow(ui::ToolWindow::Equation);
    EXPECT_EQ(w->decimalsList_->currentText(), "07");
}

TEST_F(EquationWindowTest, CapitalisesAFunctionNameWhenItsBracketIsTyped) {
    w->formulaEdit_->clear();
    // The keys go in one by one, since the change happens as a bracket is typed. "cos2" has no
    // bracket and stays as it is, and so does "log10" although it has one.
    QTest::keyClicks(w->formulaEdit_, "x*sin(x)+log10(x)+cos2");
    EXPECT_EQ(w->formulaEdit_->text(), "x*Sin(x)+log10(x)+cos2");
}

TEST_F(EquationWindowTest, DrawShowsTheEquationInTheGraphWindow) {
    auto* graph = FindWindow<ui::GraphWindow>();
    ASSERT_NE(graph, nullptr);
    w->formulaEdit_->setText("x^2-4");
    w->plotButton_->click();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->formulaEdit_->text(), "x^2-4");
    EXPECT_TRUE(graph->hasDrawn());

    // With the parametric tab active the equation becomes the parametric text.
    graph->tabs_->setCurrentIndex(1);
    w->plotButton_->click();
    EXPECT_EQ(graph->parametricFormulaEdit_->text(), "x^2-4");
    EXPECT_EQ(graph->formulaEdit_->text(), "x^2-4");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EquationWindowTest, CloseHidesAndKeepsTheTexts) {
    Solve("x^2-3*x+2");
    w->closeButton_->click();
    EXPECT_FALSE(w->isVisible());
    // Closing only hides the window, so w still points to it and the texts can be read again.
    ui::ShowToolWindow(ui::ToolWindow::Equation);
    EXPECT_EQ(w->formulaEdit_->text(), "x^2-3*x+2");
    EXPECT_FALSE(w->rootsText_->toPlainText().isEmpty());
}

} // namespace
} // namespace drovane::test
