// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tools/tools_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "engine/calculus/calculus_reports.h"
#include "engine/core/number_text.h"
#include "ui/common/long_work.h"
#include "ui/common/tool_support.h"
#include "ui/common/tool_windows.h"
#include "ui/common/window_look.h"
#include "ui/graph/graph_window.h"

namespace drovane::ui {

namespace {

// Offers four calculus tools, one to a tab: extrema, derivatives, limits and definite integrals. A
// compute button hands the text of its tab's fields to an engine report function, run through
// RunCommand and RunLongWork, and the returned text goes into that tab's result field. The plot
// buttons pass a formula to the graph window through Plot. The extremum search also keeps its
// points in abscissas_ and values_, from which PlotExtrema marks the curve. The tab builders
// create the widgets, so they must run before the constructor's shared setup touches them.
const char* const kDerivativeSamples[] = {
    "Sin(x)",         "Sin(x)+Cos(x)",      "Tan(x)",        "Ln(x+Tan(x))", "Cos(Sin(x)+Tan(Ln(x)*x))",
    "x+Tan(x)*Ln(x)", "2x+Tan(x)*x+Sin(x)", "Asin(x+2Ln(x))"};

// A labelled edit: the label above the edit.
QLineEdit* Labeled(QGridLayout* grid, const char* label, const char* text, int row, int column, int span = 1) {
    // A labelled field takes two grid rows, the label in row and the edit in row + 1, so callers
    // leave two rows for each: a field at row 0 lets the next begin at row 2.
    grid->addWidget(new QLabel(QString::fromUtf8(label)), row, column, 1, span);
    auto* edit = new QLineEdit(QString::fromUtf8(text));
    grid->addWidget(edit, row + 1, column, 1, span);
    return edit;
}

// Builds a framed column of radio buttons with ids 0, 1, 2 and so on in list order. The group
// comes back through the reference and is owned by the box. If chosen matches no id, nothing is
// checked and checkedId() gives -1.
QGroupBox* RadioGroup(const char* caption, std::initializer_list<const char*> items, int chosen, QButtonGroup*& group) {
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    group = new QButtonGroup(box);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(QString::fromUtf8(item));
        group->addButton(radio, id);
        layout->addWidget(radio);
        if (id == chosen) radio->setChecked(true);
        ++id;
    }
    return box;
}

} // namespace

// The order of the addTab calls fixes the tab indexes, and keyPressEvent picks its button by the
// same index, so a tab added or moved here needs the same change there.
ToolsWindow::ToolsWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Các công cụ Toán học"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget;
    tabs_->addTab(BuildExtremumTab(), QString::fromUtf8("Cực trị"));
    tabs_->addTab(BuildDerivativeTab(), QString::fromUtf8("Biểu thức Đạo hàm"));
    tabs_->addTab(BuildLimitTab(), QString::fromUtf8("Giới hạn"));
    tabs_->addTab(BuildIntegralTab(), QString::fromUtf8("Tích phân xác định"));
    // Index 1 is the derivative tab, which is the one shown at first.
    tabs_->setCurrentIndex(1);
    column->addWidget(tabs_, 1);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(6, 4, 6, 4);
    closeButton_ = new QPushButton(QString::fromUtf8("Đóng"));
    strip->addStretch();
    strip->addWidget(closeButton_);
    column->addLayout(strip);
    setCentralWidget(central);
    // The window has a fixed size, so a grip for resizing would have no use.
    statusBar()->setSizeGripEnabled(false);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    // These pointers are set only by the builders, so this loop has to follow the addTab calls.
    for (QLineEdit* edit : {extremumFormulaEdit_, derivativeFormulaEdit_, limitFormulaEdit_, integralFormulaEdit_})
        MakeFormulaField(edit);
    // The derivative's result is a QTextEdit and is made read-only in its own builder.
    for (QLineEdit* result : {extremumResultEdit_, limitResultEdit_, integralResultEdit_}) result->setReadOnly(true);
    // The design's size, or what a larger face needs.
    setFixedSize(QSize(557, 247 + statusBar()->sizeHint().height()).expandedTo(minimumSizeHint()));
}

// The formula and the result span all six columns. The two radio buttons share the page as parent,
// so Qt keeps them exclusive without a button group, and the search needs to ask only whether
// maximumRadio_ is checked.
QWidget* ToolsWindow::BuildExtremumTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    extremumFormulaEdit_ = new QLineEdit("x^3-3x+2");
    grid->addWidget(extremumFormulaEdit_, 0, 0, 1, 6);
    maximumRadio_ = new QRadioButton(QString::fromUtf8("Cực đại"));
    minimumRadio_ = new QRadioButton(QString::fromUtf8("Cực tiểu"));
    minimumRadio_->setChecked(true);
    grid->addWidget(maximumRadio_, 1, 0);
    grid->addWidget(minimumRadio_, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Tìm trong đoạn")), 2, 0);
    extremumFromEdit_ = new QLineEdit("-10");
    extremumToEdit_ = new QLineEdit("10");
    grid->addWidget(extremumFromEdit_, 2, 1);
    grid->addWidget(extremumToEdit_, 2, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Đoạn chia:")), 2, 3);
    extremumDivisionsEdit_ = new QLineEdit("100");
    grid->addWidget(extremumDivisionsEdit_, 2, 4);
    extremumResultEdit_ = new QLineEdit;
    grid->addWidget(extremumResultEdit_, 3, 0, 1, 6);
    findExtremaButton_ = new QPushButton(QString::fromUtf8("Tìm"));
    plotExtremaButton_ = new QPushButton(QString::fromUtf8("Vẽ"));
    grid->addWidget(findExtremaButton_, 4, 4);
    grid->addWidget(plotExtremaButton_, 4, 5);
    // The empty row 5 takes up spare height, which keeps the fields together at the top.
    grid->setRowStretch(5, 1);
    connect(findExtremaButton_, &QPushButton::clicked, this, &ToolsWindow::FindExtrema);
    connect(plotExtremaButton_, &QPushButton::clicked, this, &ToolsWindow::PlotExtrema);
    return page;
}

QWidget* ToolsWindow::BuildDerivativeTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    derivativeFormulaEdit_ = new QLineEdit("Cos(x+Ln(x)*Sin(x))");
    grid->addWidget(derivativeFormulaEdit_, 0, 0, 1, 4);
    derivativeText_ = new QTextEdit;
    derivativeText_->setAcceptRichText(false);
    derivativeText_->setReadOnly(true);
    derivativeText_->setFixedHeight(65);
    grid->addWidget(derivativeText_, 1, 0, 1, 4);
    derivativeSamplesList_ = new QComboBox;
    // An editable list can show a caption that is not one of its items; NoInsert keeps typed text
    // from being added to the samples.
    derivativeSamplesList_->setEditable(true);
    derivativeSamplesList_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* sample : kDerivativeSamples) derivativeSamplesList_->addItem(QString::fromUtf8(sample));
    // Clearing the selection also clears the edit text, so it must come before the caption is set.
    derivativeSamplesList_->setCurrentIndex(-1);
    derivativeSamplesList_->setEditText(QString::fromUtf8("Hàm mẩu"));
    WidenListToItems(derivativeSamplesList_);
    grid->addWidget(derivativeSamplesList_, 2, 0, 1, 2);
    derivativeButton_ = new QPushButton(QString::fromUtf8("Tính"));
    plotDerivativeButton_ = new QPushButton(QString::fromUtf8("Vẽ đồ thị"));
    grid->addWidget(derivativeButton_, 2, 2);
    grid->addWidget(plotDerivativeButton_, 2, 3);
    grid->setRowStretch(3, 1);
    connect(derivativeButton_, &QPushButton::clicked, this, &ToolsWindow::ComputeDerivative);
    connect(plotDerivativeButton_, &QPushButton::clicked, this, &ToolsWindow::PlotDerivative);
    // textActivated reports the user's choices, not changes made by code, so filling the list
    // above starts no computation.
    connect(derivativeSamplesList_, &QComboBox::textActivated, this, &ToolsWindow::TakeDerivativeSample);
    return page;
}

// The formula and point fill rows 0 and 1. Below them both radio boxes span rows 2 to 4, beside
// the result's label, its edit and the button row.
QWidget* ToolsWindow::BuildLimitTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    limitFormulaEdit_ = Labeled(grid, "Hàm số:", "(x^2-4)/(x-2)+5x", 0, 0, 2);
    limitPointEdit_ = Labeled(grid, "Xo=", "2", 0, 2);
    // The ids are 0 for a point, 1 for minus infinity and 2 for plus infinity. ComputeLimit casts
    // them straight to LimitTarget, so the order here must agree with that enum; the side group
    // below depends on LimitSide in the same way.
    limitTargetGroup_ = RadioGroup("Kiểu giới hạn", {"Tới 1 điểm", "- Vô cùng", "+ Vô cùng"}, 0, limitTargetChoices_);
    limitSideGroup_ = RadioGroup("Kiểu cận", {"Bên trái", "Bên Phải", "2 Phía"}, 2, limitSideChoices_);
    grid->addWidget(limitTargetGroup_, 2, 0, 3, 1);
    grid->addWidget(limitSideGroup_, 2, 1, 3, 1);
    limitResultEdit_ = Labeled(grid, "Kết quả", "", 2, 2);
    limitButton_ = new QPushButton(QString::fromUtf8("Tính"));
    plotLimitButton_ = new QPushButton(QString::fromUtf8("Vẽ"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(limitButton_);
    buttons->addWidget(plotLimitButton_);
    grid->addLayout(buttons, 4, 2);
    connect(limitButton_, &QPushButton::clicked, this, &ToolsWindow::ComputeLimit);
    connect(plotLimitButton_, &QPushButton::clicked, this, &ToolsWindow::PlotLimit);
    // idClicked comes only from user clicks. The initial choice is the point, for which the side
    // box and point field are already enabled, so no first call is needed.
    connect(limitTargetChoices_, &QButtonGroup::idClicked, this, &ToolsWindow::ChooseLimitTarget);
    return page;
}

QWidget* ToolsWindow::BuildIntegralTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    integralFormulaEdit_ = Labeled(grid, "Hàm số:", "x^2", 0, 0, 4);
    integralFromEdit_ = Labeled(grid, "a=", "1", 2, 0);
    integralToEdit_ = Labeled(grid, "b=", "2", 2, 1);
    integralDivisionsEdit_ = Labeled(grid, "n=", "10", 2, 2);
    // The label sits in row 4 and the edit in row 5, which puts the result level with the two
    // buttons.
    integralResultEdit_ = Labeled(grid, "Kết quả tính", "", 4, 0, 2);
    integralButton_ = new QPushButton(QString::fromUtf8("Tính"));
    plotIntegralButton_ = new QPushButton(QString::fromUtf8("Vẽ"));
    grid->addWidget(integralButton_, 5, 2);
    grid->addWidget(plotIntegralButton_, 5, 3);
    connect(integralButton_, &QPushButton::clicked, this, &ToolsWindow::ComputeIntegral);
    connect(plotIntegralButton_, &QPushButton::clicked, this, &ToolsWindow::PlotIntegral);
    return page;
}

// Shared by FindExtrema and PlotExtrema, which both call it inside RunCommand. The report is
// filled within the long work, and the members and the result field are updated only after that
// work returns, so text and stored points come from the same search.
void ToolsWindow::RunExtremumSearch() {
    ExtremaReport report;
    RunLongWork(statusBar(), [&] {
        report = ExtremumSearchReport(S(extremumFormulaEdit_->text()), maximumRadio_->isChecked(),
                                      S(extremumFromEdit_->text()), S(extremumToEdit_->text()),
                                      S(extremumDivisionsEdit_->text()));
    });
    abscissas_ = report.abscissas;
    values_ = report.values;
    extremumResultEdit_->setText(Q(report.text));
}

void ToolsWindow::FindExtrema() {
    RunCommand([&] { RunExtremumSearch(); });
}

void ToolsWindow::PlotExtrema() {
    RunCommand([&] {
        // The search is repeated so that the marks fit the fields as they are now, even if they
        // were edited since the last search.
        RunExtremumSearch();
        // The curve is drawn before the points are marked on it.
        Plot(extremumFormulaEdit_->text());
        GraphWindow* graph = TheGraphWindow();
        // Without a graph window there is nothing to mark, but the search results remain in the
        // tab.
        if (!graph) return;
        // The stacks are indexed from 1, and checking both counts ensures that each abscissa has
        // its value. For x^3-3x+2 the minimum is at x=1 with value 0, so the texts "1" and "0"
        // would become the point (1, 0).
        for (int i = 1; i <= abscissas_.count() && i <= values_.count(); ++i)
            graph->MarkPoint(ParseNumber(abscissas_[i]), ParseNumber(values_[i]));
    });
}

void ToolsWindow::ComputeDerivative() {
    RunCommand([&] {
        std::string derivative;
        RunLongWork(statusBar(), [&] { derivative = DerivativeReport(S(derivativeFormulaEdit_->text())); });
        derivativeText_->setPlainText(Q(derivative));
    });
}

// Plots the derivative text on display without computing it again, so ComputeDerivative has to run
// first; before that the text is empty.
void ToolsWindow::PlotDerivative() {
    Plot(derivativeText_->toPlainText());
}

void ToolsWindow::TakeDerivativeSample(const QString& text) {
    // The field is filled first because ComputeDerivative reads its formula from there.
    derivativeFormulaEdit_->setText(text);
    ComputeDerivative();
}

void ToolsWindow::ComputeLimit() {
    RunCommand([&] {
        std::string result;
        // The checked ids become enum values by position, as laid down in BuildLimitTab. Both are
        // read before the long work starts.
        const auto target = static_cast<LimitTarget>(limitTargetChoices_->checkedId());
        const auto side = static_cast<LimitSide>(limitSideChoices_->checkedId());
        RunLongWork(statusBar(), [&] {
            // The point's text is passed for every target, even when its field is disabled. With
            // the starting values, (x^2-4)/(x-2)+5x approaches (x+2)+5x at x=2, so the limit is
            // 4+10=14, although the formula itself divides by zero there.
            result = LimitReport(S(limitFormulaEdit_->text()), target, side, S(limitPointEdit_->text()));
        });
        limitResultEdit_->setText(Q(result));
    });
}

void ToolsWindow::PlotLimit() {
    Plot(limitFormulaEdit_->text());
}

void ToolsWindow::ComputeIntegral() {
    RunCommand([&] {
        std::string result;
        RunLongWork(statusBar(), [&] {
            // Bounds and division count go over as raw text, leaving their parsing to the report.
            // For the starting x^2 from 1 to 2 the exact integral is 7/3, about 2.333.
            result = IntegralReport(S(integralFormulaEdit_->text()), S(integralFromEdit_->text()),
                                    S(integralToEdit_->text()), S(integralDivisionsEdit_->text()));
        });
        integralResultEdit_->setText(Q(result));
    });
}

// Only the formula is plotted; the bounds a and b are not passed on.
void ToolsWindow::PlotIntegral() {
    Plot(integralFormulaEdit_->text());
}

// A side and a point have meaning only for a limit at a point, id 0. For either infinity both
// inputs are disabled but keep their contents, so switching back restores the earlier choice.
void ToolsWindow::ChooseLimitTarget() {
    const bool atPoint = limitTargetChoices_->checkedId() == 0;
    limitSideGroup_->setEnabled(atPoint);
    limitPointEdit_->setEnabled(atPoint);
}

// Showing comes before the lookup, so that a window made by that call would be found. When
// TheGraphWindow gives null, the text is not plotted.
void ToolsWindow::Plot(const QString& text) {
    ShowToolWindow(ToolWindow::Graph);
    if (GraphWindow* graph = TheGraphWindow()) graph->PlotFromText(text);
}

// Return and the keypad's Enter press the compute button of the current tab when the focused
// widget has left the key unhandled. The array follows the tab order: on index 2, the limit tab,
// limitButton_ is clicked. Other keys go on to the base class.
void ToolsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton* compute[] = {findExtremaButton_, derivativeButton_, limitButton_, integralButton_};
        compute[tabs_->currentIndex()]->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace drovane::ui
