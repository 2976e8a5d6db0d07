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
#include "engine/session/engine_state.h"
#include "ui/common/long_work.h"
#include "ui/common/quit.h"
#include "ui/common/tool_support.h"
#include "ui/common/tool_windows.h"
#include "ui/common/window_look.h"
#include "ui/graph/graph_window.h"

namespace drovane::ui {

// Asks for a formula, an interval, a division count and the kinds of root wanted, and lists what
// SolveEquationReport finds. The formula field is the meeting point: the examples list copies into
// it, FindRoots and Plot read from it, and a change to it or to the range fields clears the listed
// roots. The number of decimals lives in the engine, not here; ChooseDecimals writes it and
// SyncDecimals reads it back when the window is built, shown or activated. The constructor must
// create the widgets before it connects them.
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

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(6, 6, 6, 6);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QString::fromUtf8("Tìm nghiệm của phương trình:")), 0, 0, 1, 4);
    examplesList_ = new QComboBox;
    examplesList_->setEditable(true);
    examplesList_->setInsertPolicy(QComboBox::NoInsert);
    examplesList_->addItems(Examples());
    // Adding items to an empty list selects the first one. Dropping the selection also empties the
    // edit text, so the caption has to be written after this call.
    examplesList_->setCurrentIndex(-1);
    examplesList_->setEditText(QString::fromUtf8("Ví dụ"));
    WidenListToItems(examplesList_);
    examplesList_->setMinimumWidth(180);
    // The size hint no longer follows the longest example, which would widen the whole grid; the
    // open list is widened separately.
    examplesList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(examplesList_, 0, 4, 1, 2);
    formulaEdit_ = new QLineEdit(QString::fromUtf8("(x-1)*Sin(x)"));
    MakeFormulaField(formulaEdit_);
    top->addWidget(formulaEdit_, 1, 0, 1, 6);
    top->addWidget(new QLabel(QString::fromUtf8("Tìm trong đoạn")), 2, 0);
    fromEdit_ = new QLineEdit("-10");
    toEdit_ = new QLineEdit("10");
    NumberBox(fromEdit_, 9);
    NumberBox(toEdit_, 9);
    top->addWidget(fromEdit_, 2, 1);
    top->addWidget(toEdit_, 2, 2);
    top->addWidget(new QLabel(QString::fromUtf8("Số đoạn chia ra")), 2, 3);
    divisionsEdit_ = new QLineEdit("100");
    top->addWidget(divisionsEdit_, 2, 4);
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(QString::fromUtf8("Độ chính xác")));
    decimalsList_ = new QComboBox;
    // Items run from "00" to "15" in order, so an item's index is the number of decimals it stands
    // for. ChooseDecimals and SyncDecimals both rely on this.
    for (int i = 0; i <= 15; ++i) decimalsList_->addItem(QString("%1").arg(i, 2, 10, QChar('0')));
    decimals->addWidget(decimalsList_);
    top->addLayout(decimals, 2, 5);
    // The widgets in the grid have no parent until this call ties the grid to the central widget,
    // which then owns them.
    column->addLayout(top);

    auto* middle = new QHBoxLayout;
    rootsText_ = new QTextEdit;
    rootsText_->setAcceptRichText(false);
    rootsText_->setReadOnly(true);
    rootsText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    middle->addWidget(rootsText_, 1);
    auto* ticks = new QVBoxLayout;
    signChangeRootsBox_ = new QCheckBox(QString::fromUtf8("Tìm nghiệm đổi dấu"));
    discontinuityRootsBox_ = new QCheckBox(QString::fromUtf8("Nghiệm tại điểm gián đoạn"));
    stationaryRootsBox_ = new QCheckBox(QString::fromUtf8("Đạo hàm triệt tiêu"));
    extremumRootsBox_ = new QCheckBox(QString::fromUtf8("Cực trị là nghiệm"));
    signChangeRootsBox_->setChecked(true);
    discontinuityRootsBox_->setChecked(true);
    extremumRootsBox_->setChecked(true);
    for (QCheckBox* box : {signChangeRootsBox_, discontinuityRootsBox_, stationaryRootsBox_, extremumRootsBox_})
        ticks->addWidget(box);
    ticks->addStretch();
    middle->addLayout(ticks);
    column->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    findRootsButton_ = new QPushButton(QString::fromUtf8("Tìm nghiệm"));
    // In Qt the default button answers Enter by itself only in dialogs; in this main window
    // keyPressEvent does that work.
    findRootsButton_->setDefault(true);
    plotButton_ = new QPushButton(QString::fromUtf8("Vẽ"));
    closeButton_ = new QPushButton(QString::fromUtf8("Đóng"));
    bottom->addWidget(findRootsButton_);
    bottom->addWidget(plotButton_);
    bottom->addStretch();
    bottom->addWidget(closeButton_);
    column->addLayout(bottom);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(false);

    QMenu* menu = menuBar()->addMenu(QString::fromUtf8("Thực đơn"));
    menu->addAction(QString::fromUtf8("Vẽ đồ thị trực quan"), this, &EquationWindow::Plot);
    menu->addAction(QString::fromUtf8("Đóng lại"), this, &QWidget::close);
    menu->addAction(QString::fromUtf8("Thoát chương trình"), [] { QuitProgram(); });

    connect(findRootsButton_, &QPushButton::clicked, this, &EquationWindow::FindRoots);
    connect(plotButton_, &QPushButton::clicked, this, &EquationWindow::Plot);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(examplesList_, &QComboBox::textActivated, formulaEdit_, &QLineEdit::setText);
    // textEdited reports typing only, so the caption set by setEditText above does not end up in
    // the formula field.
    connect(examplesList_->lineEdit(), &QLineEdit::textEdited, formulaEdit_, &QLineEdit::setText);
    // activated comes from the user's choice alone. The setCurrentIndex in SyncDecimals does not
    // raise it, so reading the setting does not write it back.
    connect(decimalsList_, &QComboBox::activated, this, &EquationWindow::ChooseDecimals);
    // Roots shown under an edited equation would read as its roots.
    for (QLineEdit* edit : {formulaEdit_, fromEdit_, toEdit_, divisionsEdit_})
        connect(edit, &QLineEdit::textChanged, rootsText_, &QTextEdit::clear);
    SyncDecimals();
    resize(536, 300);
}

// Copies the ticks into the search options, runs the report as long work with the status bar, then
// replaces the shown text. The text is set after RunLongWork returns because the work fills the
// local lines by reference.
void EquationWindow::FindRoots() {
    RunCommand([&] {
        RootSearchOptions options;
        options.signChange = signChangeRootsBox_->isChecked();
        options.domainEdge = discontinuityRootsBox_->isChecked();
        options.stationary = stationaryRootsBox_->isChecked();
        options.extremum = extremumRootsBox_->isChecked();
        std::vector<std::string> lines;
        RunLongWork(statusBar(), [&] {
            lines = SolveEquationReport(S(formulaEdit_->text()), S(fromEdit_->text()), S(toEdit_->text()),
                                        S(divisionsEdit_->text()), options);
        });
        rootsText_->setPlainText(JoinLines(lines));
    });
}

// The graph window is shown before it is asked for, and the pointer is checked because there may
// be none. PlotFromText gets the formula as typed; the interval fields are not passed on.
void EquationWindow::Plot() {
    ShowToolWindow(ToolWindow::Graph);
    if (GraphWindow* graph = TheGraphWindow()) graph->PlotFromText(formulaEdit_->text());
}

void EquationWindow::ChooseDecimals(int index) {
    SetDecimals(index);
}

// A setting above 15 has no item, so the list shows no selection: 4 selects "04", 18 gives index
// -1.
void EquationWindow::SyncDecimals() {
    const int decimals = Decimals();
    decimalsList_->setCurrentIndex(decimals <= 15 ? decimals : -1);
}

// Gets the keys that the focused widget leaves unhandled. Enter and Escape go through the buttons'
// click(), so they follow the same connections as the mouse.
void EquationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        findRootsButton_->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        closeButton_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void EquationWindow::changeEvent(QEvent* event) {
    // The setting may have changed while another window was active, so it is read again on
    // activation, but not when the window loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) SyncDecimals();
    QMainWindow::changeEvent(event);
}

void EquationWindow::showEvent(QShowEvent* event) {
    SyncDecimals();
    QMainWindow::showEvent(event);
}

} // namespace drovane::ui
