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

const char* const kDerivativeSamples[] = {
    "Sin(x)",         "Sin(x)+Cos(x)",      "Tan(x)",        "Ln(x+Tan(x))", "Cos(Sin(x)+Tan(Ln(x)*x))",
    "x+Tan(x)*Ln(x)", "2x+Tan(x)*x+Sin(x)", "Asin(x+2Ln(x))"};

// A labelled edit: the label above the edit.
QLineEdit* Labeled(QGridLayout* grid, const char* label, const char* text, int row, int column, int span = 1) {
    grid->addWidget(new QLabel(QString::fromUtf8(label)), row, column, 1, span);
    auto* edit = new QLineEdit(QString::fromUtf8(text));
    grid->addWidget(edit, row + 1, column, 1, span);
    return edit;
}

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

ToolsWindow::ToolsWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Các công cụ Toán học"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(DesignFont());

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget;
    PageControl1->addTab(BuildExtremumTab(), QString::fromUtf8("Cực trị"));
    PageControl1->addTab(BuildDerivativeTab(), QString::fromUtf8("Biểu thức Đạo hàm"));
    PageControl1->addTab(BuildLimitTab(), QString::fromUtf8("Giới hạn"));
    PageControl1->addTab(BuildIntegralTab(), QString::fromUtf8("Tích phân xác định"));
    PageControl1->setCurrentIndex(1);
    column->addWidget(PageControl1, 1);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(6, 4, 6, 4);
    Button5 = new QPushButton(QString::fromUtf8("Đóng"));
    strip->addStretch();
    strip->addWidget(Button5);
    column->addLayout(strip);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(false);
    connect(Button5, &QPushButton::clicked, this, &QWidget::close);

    for (QLineEdit* edit : {edFUNCTION, edFUN, LEdFX, leFX}) MakeFormulaField(edit);
    for (QLineEdit* result : {EdANSWER, LabeledEditResult, leRESULT}) result->setReadOnly(true);
    setFixedSize(557, 247 + statusBar()->sizeHint().height());
}

QWidget* ToolsWindow::BuildExtremumTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    edFUNCTION = new QLineEdit("x^3-3x+2");
    grid->addWidget(edFUNCTION, 0, 0, 1, 6);
    RadioMAX = new QRadioButton(QString::fromUtf8("Cực đại"));
    RadioMIN = new QRadioButton(QString::fromUtf8("Cực tiểu"));
    RadioMIN->setChecked(true);
    grid->addWidget(RadioMAX, 1, 0);
    grid->addWidget(RadioMIN, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Tìm trong đoạn")), 2, 0);
    EdA = new QLineEdit("-10");
    EdB = new QLineEdit("10");
    grid->addWidget(EdA, 2, 1);
    grid->addWidget(EdB, 2, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Đoạn chia:")), 2, 3);
    EdN = new QLineEdit("100");
    grid->addWidget(EdN, 2, 4);
    EdANSWER = new QLineEdit;
    grid->addWidget(EdANSWER, 3, 0, 1, 6);
    BtSearch = new QPushButton(QString::fromUtf8("Tìm"));
    Button2 = new QPushButton(QString::fromUtf8("Vẽ"));
    grid->addWidget(BtSearch, 4, 4);
    grid->addWidget(Button2, 4, 5);
    grid->setRowStretch(5, 1);
    connect(BtSearch, &QPushButton::clicked, this, &ToolsWindow::BtSearchClick);
    connect(Button2, &QPushButton::clicked, this, &ToolsWindow::Button2Click);
    return page;
}

QWidget* ToolsWindow::BuildDerivativeTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    edFUN = new QLineEdit("Cos(x+Ln(x)*Sin(x))");
    grid->addWidget(edFUN, 0, 0, 1, 4);
    RichEditDaoHam = new QTextEdit;
    RichEditDaoHam->setAcceptRichText(false);
    RichEditDaoHam->setReadOnly(true);
    RichEditDaoHam->setFixedHeight(65);
    grid->addWidget(RichEditDaoHam, 1, 0, 1, 4);
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    for (const char* sample : kDerivativeSamples) ComboBox1->addItem(QString::fromUtf8(sample));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString::fromUtf8("Hàm mẩu"));
    WidenListToItems(ComboBox1);
    grid->addWidget(ComboBox1, 2, 0, 1, 2);
    btOK = new QPushButton(QString::fromUtf8("Tính"));
    Button1 = new QPushButton(QString::fromUtf8("Vẽ đồ thị"));
    grid->addWidget(btOK, 2, 2);
    grid->addWidget(Button1, 2, 3);
    grid->setRowStretch(3, 1);
    connect(btOK, &QPushButton::clicked, this, &ToolsWindow::btOKClick);
    connect(Button1, &QPushButton::clicked, this, &ToolsWindow::Button1Click);
    connect(ComboBox1, &QComboBox::textActivated, this, &ToolsWindow::ComboBox1Change);
    return page;
}

QWidget* ToolsWindow::BuildLimitTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    LEdFX = Labeled(grid, "Hàm số:", "(x^2-4)/(x-2)+5x", 0, 0, 2);
    LabeledEditX0 = Labeled(grid, "Xo=", "2", 0, 2);
    RadioGroup1 = RadioGroup("Kiểu giới hạn", {"Tới 1 điểm", "- Vô cùng", "+ Vô cùng"}, 0, RadioGroup1Items);
    RadioGroupXo = RadioGroup("Kiểu cận", {"Bên trái", "Bên Phải", "2 Phía"}, 2, RadioGroupXoItems);
    grid->addWidget(RadioGroup1, 2, 0, 3, 1);
    grid->addWidget(RadioGroupXo, 2, 1, 3, 1);
    LabeledEditResult = Labeled(grid, "Kết quả", "", 2, 2);
    Button7 = new QPushButton(QString::fromUtf8("Tính"));
    Button4 = new QPushButton(QString::fromUtf8("Vẽ"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button7);
    buttons->addWidget(Button4);
    grid->addLayout(buttons, 4, 2);
    connect(Button7, &QPushButton::clicked, this, &ToolsWindow::Button7Click);
    connect(Button4, &QPushButton::clicked, this, &ToolsWindow::Button4Click);
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, &ToolsWindow::RadioGroup1Click);
    return page;
}

QWidget* ToolsWindow::BuildIntegralTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    leFX = Labeled(grid, "Hàm số:", "x^2", 0, 0, 4);
    leA = Labeled(grid, "a=", "1", 2, 0);
    leB = Labeled(grid, "b=", "2", 2, 1);
    leN = Labeled(grid, "n=", "10", 2, 2);
    leRESULT = Labeled(grid, "Kết quả tính", "", 4, 0, 2);
    Button3 = new QPushButton(QString::fromUtf8("Tính"));
    Button6 = new QPushButton(QString::fromUtf8("Vẽ"));
    grid->addWidget(Button3, 5, 2);
    grid->addWidget(Button6, 5, 3);
    connect(Button3, &QPushButton::clicked, this, &ToolsWindow::Button3Click);
    connect(Button6, &QPushButton::clicked, this, &ToolsWindow::Button6Click);
    return page;
}

void ToolsWindow::SearchExtrema() {
    ExtremaReport report;
    RunLongWork(statusBar(), [&] {
        report = ExtremumSearchReport(S(edFUNCTION->text()), RadioMAX->isChecked(), S(EdA->text()), S(EdB->text()),
                                      S(EdN->text()));
    });
    abscissas_ = report.abscissas;
    values_ = report.values;
    EdANSWER->setText(Q(report.text));
}

void ToolsWindow::BtSearchClick() {
    RunCommand([&] { SearchExtrema(); });
}

void ToolsWindow::Button2Click() {
    RunCommand([&] {
        SearchExtrema();
        Plot(edFUNCTION->text());
        GraphWindow* graph = TheGraphWindow();
        if (!graph) return;
        for (int i = 1; i <= abscissas_.count() && i <= values_.count(); ++i)
            graph->MarkPoint(ParseNumber(abscissas_[i]), ParseNumber(values_[i]));
    });
}

void ToolsWindow::btOKClick() {
    RunCommand([&] {
        std::string derivative;
        RunLongWork(statusBar(), [&] { derivative = DerivativeReport(S(edFUN->text())); });
        RichEditDaoHam->setPlainText(Q(derivative));
    });
}

void ToolsWindow::Button1Click() {
    Plot(RichEditDaoHam->toPlainText());
}

void ToolsWindow::ComboBox1Change(const QString& text) {
    edFUN->setText(text);
    btOKClick();
}

void ToolsWindow::Button7Click() {
    RunCommand([&] {
        std::string result;
        const auto target = static_cast<LimitTarget>(RadioGroup1Items->checkedId());
        const auto side = static_cast<LimitSide>(RadioGroupXoItems->checkedId());
        RunLongWork(statusBar(),
                    [&] { result = LimitReport(S(LEdFX->text()), target, side, S(LabeledEditX0->text())); });
        LabeledEditResult->setText(Q(result));
    });
}

void ToolsWindow::Button4Click() {
    Plot(LEdFX->text());
}

void ToolsWindow::Button3Click() {
    RunCommand([&] {
        std::string result;
        RunLongWork(statusBar(),
                    [&] { result = IntegralReport(S(leFX->text()), S(leA->text()), S(leB->text()), S(leN->text())); });
        leRESULT->setText(Q(result));
    });
}

void ToolsWindow::Button6Click() {
    Plot(leFX->text());
}

void ToolsWindow::RadioGroup1Click() {
    const bool atPoint = RadioGroup1Items->checkedId() == 0;
    RadioGroupXo->setEnabled(atPoint);
    LabeledEditX0->setEnabled(atPoint);
}

void ToolsWindow::Plot(const QString& text) {
    ShowToolWindow(ToolWindow::Graph);
    if (GraphWindow* graph = TheGraphWindow()) graph->PlotFromText(text);
}

void ToolsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton* compute[] = {BtSearch, btOK, Button7, Button3};
        compute[PageControl1->currentIndex()]->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace drovane::ui
