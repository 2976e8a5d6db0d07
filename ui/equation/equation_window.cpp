// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/equation/equation_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "engine/calculus/calculus_reports.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "ui/common/long_work.h"
#include "ui/common/quit.h"
#include "ui/common/tool_support.h"
#include "ui/common/tool_windows.h"
#include "ui/common/window_look.h"
#include "ui/graph/graph_window.h"

namespace drovane::ui {

const QStringList& EquationWindow::Examples() {
    static const QStringList examples = {
        QString::fromUtf8("x^2-3*x+2"),
        QString::fromUtf8("Sin(x)-1/2"),
        QString::fromUtf8("Cos(x)-x"),
        QString::fromUtf8("Min(x,x^2,2.3)-0.5 // hàm đặc biệt"),
        QString::fromUtf8("1/x-x^2-2"),
        QString::fromUtf8("Sqrt(x+1) // hàm ko liên tục, nghiệm tại điểm gián đoạn"),
        QString::fromUtf8("x*(x-0.5)*Cos(x)"),
        QString::fromUtf8("If(x>0,x^2-3*x+2,x+2) //hàm định nghĩa bằng điều kiện"),
        QString::fromUtf8("Tan(x)-2"),
        QString::fromUtf8("x-Round(x)-0.2"),
    };
    return examples;
}

EquationWindow::EquationWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Giải phương trình"));
    setFont(DesignFont());

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(6, 6, 6, 6);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QString::fromUtf8("Tìm nghiệm của phương trình:")), 0, 0, 1, 4);
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(Examples());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString::fromUtf8("Ví dụ"));
    WidenListToItems(ComboBox1);
    ComboBox1->setMinimumWidth(180);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(ComboBox1, 0, 4, 1, 2);
    txtEQN = new QLineEdit(QString::fromUtf8("(x-1)*Sin(x)"));
    MakeFormulaField(txtEQN);
    top->addWidget(txtEQN, 1, 0, 1, 6);
    top->addWidget(new QLabel(QString::fromUtf8("Tìm trong đoạn")), 2, 0);
    txtA = new QLineEdit("-10");
    txtB = new QLineEdit("10");
    NumberBox(txtA, 9);
    NumberBox(txtB, 9);
    top->addWidget(txtA, 2, 1);
    top->addWidget(txtB, 2, 2);
    top->addWidget(new QLabel(QString::fromUtf8("Số đoạn chia ra")), 2, 3);
    txtN = new QLineEdit("100");
    top->addWidget(txtN, 2, 4);
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(QString::fromUtf8("Độ chính xác")));
    ComboBoxDecimal = new QComboBox;
    for (int i = 0; i <= 15; ++i) ComboBoxDecimal->addItem(QString("%1").arg(i, 2, 10, QChar('0')));
    decimals->addWidget(ComboBoxDecimal);
    top->addLayout(decimals, 2, 5);
    column->addLayout(top);

    auto* middle = new QHBoxLayout;
    RichEdit1 = new QTextEdit;
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    middle->addWidget(RichEdit1, 1);
    auto* ticks = new QVBoxLayout;
    CheckBox1 = new QCheckBox(QString::fromUtf8("Tìm nghiệm đổi dấu"));
    CheckBox2 = new QCheckBox(QString::fromUtf8("Nghiệm tại điểm gián đoạn"));
    CheckBox3 = new QCheckBox(QString::fromUtf8("Đạo hàm triệt tiêu"));
    CheckBox4 = new QCheckBox(QString::fromUtf8("Cực trị là nghiệm"));
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    CheckBox4->setChecked(true);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) ticks->addWidget(box);
    ticks->addStretch();
    middle->addLayout(ticks);
    column->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    Button1 = new QPushButton(QString::fromUtf8("Tìm nghiệm"));
    Button1->setDefault(true);
    Button3 = new QPushButton(QString::fromUtf8("Vẽ"));
    Button2 = new QPushButton(QString::fromUtf8("Đóng"));
    bottom->addWidget(Button1);
    bottom->addWidget(Button3);
    bottom->addStretch();
    bottom->addWidget(Button2);
    column->addLayout(bottom);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(false);

    QMenu* menu = menuBar()->addMenu(QString::fromUtf8("Thực đơn"));
    menu->addAction(QString::fromUtf8("Vẽ đồ thị trực quan"), this, &EquationWindow::Button3Click);
    menu->addAction(QString::fromUtf8("Đóng lại"), this, &QWidget::close);
    menu->addAction(QString::fromUtf8("Thoát chương trình"), [] { QuitProgram(); });

    connect(Button1, &QPushButton::clicked, this, &EquationWindow::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &EquationWindow::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(ComboBox1, &QComboBox::textActivated, txtEQN, &QLineEdit::setText);
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, txtEQN, &QLineEdit::setText);
    connect(ComboBoxDecimal, &QComboBox::activated, this, &EquationWindow::ComboBoxDecimalChange);
    SyncDecimals();
    resize(536, 300);
}

void EquationWindow::Button1Click() {
    RunCommand([&] {
        RootSearchOptions options;
        options.signChange = CheckBox1->isChecked();
        options.domainEdge = CheckBox2->isChecked();
        options.stationary = CheckBox3->isChecked();
        options.extremum = CheckBox4->isChecked();
        std::vector<std::string> lines;
        RunLongWork(statusBar(), [&] {
            lines = SolveEquationReport(S(txtEQN->text()), S(txtA->text()), S(txtB->text()), S(txtN->text()), options);
        });
        RichEdit1->setPlainText(JoinLines(lines));
    });
}

void EquationWindow::Button3Click() {
    ShowToolWindow(ToolWindow::Graph);
    if (GraphWindow* graph = TheGraphWindow()) graph->PlotFromText(txtEQN->text());
}

void EquationWindow::ComboBoxDecimalChange(int index) {
    SetDecimals(index);
}

void EquationWindow::SyncDecimals() {
    const int decimals = Decimals();
    ComboBoxDecimal->setCurrentIndex(decimals <= 15 ? decimals : -1);
}

void EquationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Button2->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void EquationWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) SyncDecimals();
    QMainWindow::changeEvent(event);
}

void EquationWindow::showEvent(QShowEvent* event) {
    SyncDecimals();
    QMainWindow::showEvent(event);
}

} // namespace drovane::ui
