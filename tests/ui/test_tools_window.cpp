// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "engine/core/state.h"
#include "tests/ui/tool_test_support.h"
#include "ui/base/base_window.h"
#include "ui/equation/equation_window.h"
#include "ui/graph/graph_window.h"
#include "ui/linear_system/linear_system_window.h"
#include "ui/main/main_window.h"
#include "ui/script/script_window.h"
#include "ui/tools/tools_window.h"

namespace drovane::test {
namespace {

// Exercises the window for extrema, derivatives, limits and definite integrals, then the habits it
// shares with the other tool windows. A test sets a tab's fields, clicks that tab's button and
// reads the result widget, while errors are collected by the scripted host. Draw buttons are
// checked at the receiving end, in the graph window's formula field and picture. The later tests
// walk over all six tool windows to check keyboard handling, list widths and placement on the
// screen.
class ToolsWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::ToolsWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Tools);
    }
    // The target is clicked first because the side choices are enabled only for target 0, and
    // clicking a disabled button does nothing. For targets 1 and 2 the side therefore makes no
    // difference.
    void ChooseLimit(int target, int side) {
        w->limitTargetChoices_->button(target)->click();
        w->limitSideChoices_->button(side)->click();
    }
    ui::ToolsWindow* w = nullptr;
};

TEST_F(ToolsWindowTest, OpensOnTheDerivativeTabWithTheDefaults) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Các công cụ Toán học"));
    QStringList tabs;
    for (int i = 0; i < w->tabs_->count(); ++i) tabs << w->tabs_->tabText(i);
    // Joining the titles lets one comparison check their number, order and spelling.
    EXPECT_EQ(tabs.join("|"), QString::fromUtf8("Cực trị|Biểu thức Đạo hàm|Giới hạn|Tích phân xác định"));
    EXPECT_EQ(w->tabs_->currentIndex(), 1);
    EXPECT_EQ(w->extremumFormulaEdit_->text(), "x^3-3x+2");
    EXPECT_TRUE(w->minimumRadio_->isChecked());
    EXPECT_EQ(w->derivativeFormulaEdit_->text(), "Cos(x+Ln(x)*Sin(x))");
    EXPECT_EQ(w->limitFormulaEdit_->text(), "(x^2-4)/(x-2)+5x");
    EXPECT_EQ(w->limitTargetChoices_->checkedId(), 0);
    EXPECT_EQ(w->limitSideChoices_->checkedId(), 2);
    EXPECT_EQ(w->integralFormulaEdit_->text(), "x^2");
    EXPECT_EQ(w->integralDivisionsEdit_->text(), "10");
    EXPECT_EQ(w->derivativeSamplesList_->count(), 8);
}

TEST_F(ToolsWindowTest, EachTabComputesItsDefault) {
    Decimals() = 4;
    w->derivativeButton_->click();
    EXPECT_EQ(w->derivativeText_->toPlainText(), "-Sin(x+Ln(x)*Sin(x))*(1+Sin(x)/x+Cos(x)*Ln(x))");
    w->integralButton_->click();
    // 7/3 at the four decimals set above.
    EXPECT_EQ(w->integralResultEdit_->text(), "2.3333");
    w->limitButton_->click();
    EXPECT_EQ(w->limitResultEdit_->text(), "14"); // (x+2)+5x at 2
    w->extremumFormulaEdit_->setText("x^3-3*x+2");
    w->findExtremaButton_->click();
    // The derivative 3x^2-3 vanishes at -1 and 1, and only 1 is a minimum, the kind chosen by
    // default. Just the start of Y is compared, so the digits of the computed value do not matter.
    EXPECT_TRUE(w->extremumResultEdit_->text().startsWith("X=(1);Y=(")) << w->extremumResultEdit_->text().toStdString();
    EXPECT_EQ(w->abscissas().count(), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ToolsWindowTest, LimitKindsAndSides) {
    w->limitFormulaEdit_->setText("1/x");
    w->limitPointEdit_->setText("0");
    struct Case {
        // With target 0 the side decides: 1/x at 0 grows without bound from the right (side 1),
        // falls without bound from the left (side 0), and has no common limit from both (side 2).
        // Targets 1 and 2 ignore the point, and there 1/x tends to 0.
        int target, side;
        const char* shown;
    } cases[] = {{0, 1, "INF"}, {0, 0, "-INF"}, {0, 2, "không tồn tại giới hạn;"}, {2, 2, "0"}, {1, 2, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << "/" << c.side);
        ChooseLimit(c.target, c.side);
        w->limitButton_->click();
        EXPECT_EQ(w->limitResultEdit_->text(), QString::fromUtf8(c.shown));
    }
}

// Every bound, point and count is an expression with the stored variables; one that is none is named.
TEST_F(ToolsWindowTest, FieldsAreExpressions) {
    Memory().Reset();
    // The integral of 1 is the length of the interval, so bounds of -pi/2 and pi/2 must give pi
    // itself.
    w->integralFormulaEdit_->setText("1");
    w->integralFromEdit_->setText("-pi/2");
    w->integralToEdit_->setText("pi/2");
    w->integralDivisionsEdit_->setText("2*5");
    w->integralButton_->click();
    EXPECT_EQ(w->integralResultEdit_->text(), "3.1415926536"); // pi, mpmath
    w->limitFormulaEdit_->setText("x^2");
    w->limitPointEdit_->setText("Sqrt(2)");
    w->limitButton_->click();
    EXPECT_EQ(w->limitResultEdit_->text(), "2");
    w->extremumFormulaEdit_->setText("(x-e)^2");
    w->extremumFromEdit_->setText("0");
    // Here 2e is twice the constant e, not the start of a number with an exponent. The range 0 to
    // about 5.44 then has the minimum of (x-e)^2 at its middle, 2.718.
    w->extremumToEdit_->setText("2e");
    w->extremumDivisionsEdit_->setText("10^2");
    w->findExtremaButton_->click();
    EXPECT_TRUE(w->extremumResultEdit_->text().startsWith("X=(2.718")) << w->extremumResultEdit_->text().toStdString();
    EXPECT_TRUE(host.messages.empty());
    // The unfinished expression must be reported with the field's label and the text as typed. No
    // message had come before it, so the whole list can be compared.
    w->integralToEdit_->setText("pi/");
    w->integralButton_->click();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Cận trên b: 'pi/' không phải là số thực hợp lệ"});
}

TEST_F(ToolsWindowTest, OnlyALimitAtAPointHasASideAndAPoint) {
    // Target 0 comes last so that the loop also sees the side and the point enabled again after
    // they were disabled.
    for (int target : {1, 2, 0}) {
        w->limitTargetChoices_->button(target)->click();
        EXPECT_EQ(w->limitSideGroup_->isEnabled(), target == 0);
        EXPECT_EQ(w->limitPointEdit_->isEnabled(), target == 0);
    }
}

TEST_F(ToolsWindowTest, EnterComputesOnTheTabInView) {
    w->tabs_->setCurrentIndex(3);
    // Return is sent to the formula field, not to a button. The derivative pane has to stay empty,
    // which shows that only the visible tab computed.
    QTest::keyClick(w->integralFormulaEdit_, Qt::Key_Return);
    EXPECT_FALSE(w->integralResultEdit_->text().isEmpty());
    EXPECT_TRUE(w->derivativeText_->toPlainText().isEmpty());
}

TEST_F(ToolsWindowTest, ChoosingASampleDifferentiatesIt) {
    // Emitting the signal stands for picking an item without opening the list. Unlike a sample of
    // the linear system window, this one is computed at once.
    emit w->derivativeSamplesList_->textActivated("Sin(x)");
    EXPECT_EQ(w->derivativeFormulaEdit_->text(), "Sin(x)");
    EXPECT_EQ(w->derivativeText_->toPlainText(), "Cos(x)");
}

TEST_F(ToolsWindowTest, AFunctionWithoutADerivativeIsSaidSo) {
    w->derivativeFormulaEdit_->setText("Max(x,2)");
    w->derivativeButton_->click();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Không tính được đạo hàm của hàm Max"});
}

TEST_F(ToolsWindowTest, AnErrorKeepsTheResultField) {
    // A marker no computation could produce: if it is still there, the failed integral did not
    // touch the field.
    w->integralResultEdit_->setText("kept");
    w->integralFormulaEdit_->setText("1/(x-1.5)");
    w->integralButton_->click();
    EXPECT_EQ(w->integralResultEdit_->text(), "kept");
    ASSERT_EQ(host.messages.size(), 1u);
    // Compares only the beginning of the message; rfind with position 0 can match nowhere but at
    // the start.
    EXPECT_EQ(host.messages[0].rfind("hàm tính tích phân bị nghi ngờ không liên tục", 0), 0u) << host.messages[0];
}

TEST_F(ToolsWindowTest, FormulaFieldsOfEveryToolWindowTypeOverASelection) {
    auto* equation = FindWindow<ui::EquationWindow>();
    auto* graph = FindWindow<ui::GraphWindow>();
    ASSERT_NE(equation, nullptr);
    ASSERT_NE(graph, nullptr);
    for (QLineEdit* edit :
         {w->extremumFormulaEdit_, w->derivativeFormulaEdit_, w->limitFormulaEdit_, w->integralFormulaEdit_,
          equation->formulaEdit_, graph->formulaEdit_, graph->parametricFormulaEdit_}) {
        SCOPED_TRACE(edit->parentWidget()->window()->windowTitle().toStdString());
        ExpectFormulaFieldTyping(edit, edit);
    }
}

TEST_F(ToolsWindowTest, DrawButtonsHandTheirTextToTheGraphWindow) {
    auto* graph = FindWindow<ui::GraphWindow>();
    ASSERT_NE(graph, nullptr);
    // Computed first so that there is a derivative to hand over; two empty texts would compare
    // equal and prove nothing.
    w->derivativeButton_->click();
    w->plotDerivativeButton_->click();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->formulaEdit_->text(), w->derivativeText_->toPlainText());
    w->plotLimitButton_->click();
    EXPECT_EQ(graph->formulaEdit_->text(), w->limitFormulaEdit_->text());
    w->plotIntegralButton_->click();
    EXPECT_EQ(graph->formulaEdit_->text(), "x^2");
}

TEST_F(ToolsWindowTest, ExtremumDrawMarksThePointsFound) {
    auto* graph = FindWindow<ui::GraphWindow>();
    w->extremumFormulaEdit_->setText("x^2-4");
    // The search button is not clicked: drawing has to find the extremum itself and fill in the
    // result field as well.
    w->plotExtremaButton_->click();
    EXPECT_EQ(w->extremumResultEdit_->text().left(5), "X=(0)");
    EXPECT_EQ(graph->formulaEdit_->text(), "x^2-4");
    // The minimum (0, -4) is circled: white inside, on the drawing's centre line.
    const QImage& picture = graph->picture();
    // Repeats the range the graph is expected to draw, -10 to 10 both ways. The point (0, -4) then
    // lies in the middle across and about 70 percent of the way down, since (10+4)/20 is 0.7.
    // Another default range in the graph window would move the marker away from the pixels tested
    // below.
    const PlotView view{-10, 10, -10, 10, picture.width(), picture.height()};
    const QPoint centre(static_cast<int>(PixelXf(view, 0) + 0.5L), static_cast<int>(PixelYf(view, -4) + 0.5L));
    EXPECT_TRUE(SameColour(picture.pixel(centre + QPoint(2, 0)), 255, 255, 255));
    EXPECT_FALSE(SameColour(picture.pixel(centre + QPoint(5, 0)), 255, 255, 255));
}

} // namespace
} // namespace drovane::test

namespace drovane::test {
namespace {

// Picks the windows by type because Qt's list of top-level widgets can also hold others, such as
// the popups of combo boxes. The order is not fixed, so callers must not rely on it.
QList<QWidget*> AllToolWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::ToolsWindow*>(w) || qobject_cast<ui::GraphWindow*>(w) ||
            qobject_cast<ui::EquationWindow*>(w) || qobject_cast<ui::LinearSystemWindow*>(w) ||
            qobject_cast<ui::ScriptWindow*>(w) || qobject_cast<ui::BaseWindow*>(w))
            windows << w;
    return windows;
}

TEST_F(ToolsWindowTest, TabLeavesEveryTextAreaAndResultAreasTakeNoTyping) {
    const QList<QWidget*> windows = AllToolWindows();
    ASSERT_EQ(windows.size(), 6);
    for (QWidget* window : windows) {
        window->show(); // a shown window has somewhere for the focus to go
        QList<QAbstractScrollArea*> areas;
        for (QTextEdit* a : window->findChildren<QTextEdit*>()) areas << a;
        for (QPlainTextEdit* a : window->findChildren<QPlainTextEdit*>()) areas << a;
        for (QAbstractScrollArea* area : areas) {
            SCOPED_TRACE(window->windowTitle().toStdString());
            // The two editor classes share only a scroll area as base, which has no text of its
            // own, so the text is read through the actual type.
            auto text = [area] {
                if (auto* t = qobject_cast<QTextEdit*>(area)) return t->toPlainText();
                return static_cast<QPlainTextEdit*>(area)->toPlainText();
            };
            const QString before = text();
            // An editor that took Tab as input would insert a character here, and the comparison
            // below would fail.
            QTest::keyClick(area, Qt::Key_Tab);
            QTest::keyClick(area, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(text(), before);
        }
    }
    auto* equation = FindWindow<ui::EquationWindow>();
    auto* system = FindWindow<ui::LinearSystemWindow>();
    for (QWidget* result :
         std::initializer_list<QWidget*>{equation->rootsText_, w->derivativeText_, w->extremumResultEdit_,
                                         w->limitResultEdit_, w->integralResultEdit_, system->solutionText_}) {
        // Text areas have a `plainText` property and line edits a `text` one. Asking which is
        // valid lets one loop serve both kinds.
        const QString before = result->property("plainText").isValid() ? result->property("plainText").toString()
                                                                       : result->property("text").toString();
        QTest::keyClicks(result, "12");
        const QString after = result->property("plainText").isValid() ? result->property("plainText").toString()
                                                                      : result->property("text").toString();
        EXPECT_EQ(after, before) << result->metaObject()->className();
    }
}

TEST_F(ToolsWindowTest, SampleListsAreAsWideAsTheirLongestItem) {
    for (QWidget* window : AllToolWindows()) {
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            // The sample lists are the editable combo boxes; the others are not held to this
            // width.
            if (!box->isEditable()) continue;
            int widest = 0;
            for (int i = 0; i < box->count(); ++i)
                widest = std::max(widest, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
            EXPECT_GE(box->view()->minimumWidth(), widest) << window->windowTitle().toStdString();
        }
    }
}

TEST_F(ToolsWindowTest, ToolWindowsOpenBesideTheWindowTheyAreOpenedFromOnTheScreen) {
    QWidget from; // the test screen is small: a narrow window stands for the main window
    from.setGeometry(0, 40, 120, 200);
    from.show();
    from.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&from));
    const QRect avail = from.screen()->availableGeometry();
    const std::pair<ui::ToolWindow, QWidget*> cases[] = {
        {ui::ToolWindow::Equation, FindWindow<ui::EquationWindow>()},
        {ui::ToolWindow::Script, FindWindow<ui::ScriptWindow>()},
        {ui::ToolWindow::LinearSystem, FindWindow<ui::LinearSystemWindow>()}};
    for (const auto& [which, tool] : cases) {
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->windowTitle().toStdString());
        // Showing a tool may move the activation to it, so the opening window is made active again
        // for each case.
        QApplication::setActiveWindow(&from);
        ui::ShowToolWindow(which);
        EXPECT_TRUE(avail.contains(QRect(tool->pos(), tool->size())))
            << tool->x() << "," << tool->y() << " " << tool->width() << "x" << tool->height();
        // Being beside is demanded only where there is room. Without a frame the narrow window
        // ends at x=119, so a tool 600 wide needs 119+600+8=727 to be less than the right edge of
        // the screen. Where it does not fit, it only has to lie wholly on the screen.
        if (from.frameGeometry().right() + tool->width() + 8 < avail.right()) {
            EXPECT_GT(tool->x(), from.frameGeometry().right()) << "beside, not over its menu bar";
        }
        tool->hide();
    }
}

} // namespace
} // namespace drovane::test
