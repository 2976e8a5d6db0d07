// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linear_system/linear_system_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/calculus/linear_system.h"
#include "engine/core/field_value.h"
#include "engine/core/messages.h"
#include "ui/common/long_work.h"
#include "ui/common/tool_support.h"
#include "ui/common/window_look.h"

namespace drovane::ui {

const QStringList& LinearSystemWindow::Samples() {
    static const QStringList samples = {"[1,2,3,4,5,6,7,8,9,10]",
                                        "[3,2]",
                                        "[1,2,3,4,5][0,0,1,2,3][0,0,0,1,2][0,0,0,0,1]",
                                        "[4,2,4,1+4][0,2^2,1,2,3][1,20,0,1,2][0,0,0,0,1]",
                                        "[1.1+2*3,4,2][2,1,4]",
                                        "[sin2+cos1,0,1][1,2,4+ln5]",
                                        "[1,2,3,4,5][1,0,0,0,2][1,0,2,0,3]"};
    return samples;
}

const QStringList& LinearSystemWindow::HelpLines() {
    static const QStringList lines = {QString::fromUtf8("Chú ý kiểu nhập, ví dụ nhập"),
                                      "",
                                      "[1,2,3,4][3,2,1,4] ",
                                      "",
                                      QString::fromUtf8("tương đương với hệ:"),
                                      "",
                                      "x1+2x2+3x3=4",
                                      "3x1+2x2+x3=4",
                                      "",
                                      QString::fromUtf8("Hệ không nhất thiết số "),
                                      QString::fromUtf8("nghiệm bằng số phương trình, "),
                                      QString::fromUtf8("đc tìm bằng phương pháp khử "),
                                      "Gauss",
                                      "",
                                      QString::fromUtf8("nếu phương trình nhập thiếu "),
                                      QString::fromUtf8("hệ số , chương trình xem số "),
                                      QString::fromUtf8("cuối là hệ số tự do, ví dụ"),
                                      "",
                                      "[1,2,3,4][3,2,1]",
                                      "",
                                      QString::fromUtf8("Tương đương hệ"),
                                      "",
                                      "x1+2x2+3x3=4",
                                      "3x1+2x2=1"};
    return lines;
}

LinearSystemWindow::LinearSystemWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Hệ tuyến tính"));
    setFont(DesignFont());
    PageControl1 = new QTabWidget;
    PageControl1->setDocumentMode(true);
    PageControl1->addTab(BuildTextPage(), QString::fromUtf8("Kiểu nhập mảng"));
    PageControl1->addTab(BuildGridPage(), QString::fromUtf8("Kiểu nhập bằng StringGrids"));
    PageControl1->setCurrentIndex(1);
    setCentralWidget(PageControl1);
    statusBar()->setSizeGripEnabled(false);
    // The grid starts sized for 3 variables and 2 equations.
    Edit1Change();
    Edit2Change();
    resize(533, 341 + statusBar()->sizeHint().height());
}

QWidget* LinearSystemWindow::BuildTextPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    edSEQUA = new QLineEdit("[1,2,3,4][3,2,1,4]");
    grid->addWidget(edSEQUA, 0, 0, 1, 2);
    mmResult = new QPlainTextEdit;
    mmResult->setReadOnly(true);
    mmResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(mmResult, 1, 0);
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Memo1->setFixedWidth(208);
    Memo1->setFont(DesignFont("Times New Roman", 15));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(HelpLines().join('\n'));
    grid->addWidget(Memo1, 0, 2, 3, 1);
    auto* buttons = new QHBoxLayout;
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(Samples());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString::fromUtf8("Mẩu hệ"));
    WidenListToItems(ComboBox1);
    Button1 = new QPushButton(QString::fromUtf8("Giải"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QString::fromUtf8("Đóng"));
    buttons->addWidget(ComboBox1, 1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 2, 0);
    connect(Button1, &QPushButton::clicked, this, &LinearSystemWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(ComboBox1, &QComboBox::textActivated, edSEQUA, &QLineEdit::setText);
    return page;
}

QWidget* LinearSystemWindow::BuildGridPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* sizes = new QHBoxLayout;
    auto digits = [](const char* text) {
        auto* edit = new QLineEdit(text);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        edit->setMaximumWidth(60);
        return edit;
    };
    Edit1 = digits("3");
    Edit2 = digits("2");
    sizes->addWidget(new QLabel("n="));
    sizes->addWidget(Edit1);
    sizes->addWidget(new QLabel("m="));
    sizes->addWidget(Edit2);
    sizes->addStretch();
    BitBtn1 = new QPushButton(QString::fromUtf8("Giải hệ"));
    sizes->addWidget(BitBtn1);
    grid->addLayout(sizes, 0, 0, 1, 2);
    StringGrid2 = new QTableWidget;
    StringGrid2->horizontalHeader()->setDefaultSectionSize(50);
    StringGrid2->verticalHeader()->setDefaultSectionSize(20);
    StringGrid2->setTabKeyNavigation(true);
    grid->addWidget(StringGrid2, 1, 0);
    StringGrid1 = new QTableWidget(0, 1);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 205);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setFixedWidth(210);
    grid->addWidget(StringGrid1, 1, 1);
    connect(Edit1, &QLineEdit::textChanged, this, &LinearSystemWindow::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &LinearSystemWindow::Edit2Change);
    connect(BitBtn1, &QPushButton::clicked, this, &LinearSystemWindow::BitBtn1Click);
    return page;
}

void LinearSystemWindow::Button1Click() {
    mmResult->clear();
    RunCommand([&] {
        std::vector<std::string> lines;
        RunLongWork(statusBar(), [&] { lines = SolveSystemText(S(edSEQUA->text())); });
        mmResult->setPlainText(JoinLines(lines));
    });
}

void LinearSystemWindow::BitBtn1Click() {
    RunCommand([&] {
        const int n = FieldInteger(S(Edit1->text()), msg::FieldUnknowns) & 0xFF;
        const int m = FieldInteger(S(Edit2->text()), msg::FieldEquations) & 0xFF;
        std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j <= n; ++j) {
                const QTableWidgetItem* item =
                    i < StringGrid2->rowCount() && j < StringGrid2->columnCount() ? StringGrid2->item(i, j) : nullptr;
                cells[static_cast<std::size_t>(i)].push_back(item ? S(item->text()) : std::string());
            }
        }
        std::vector<std::string> lines;
        RunLongWork(statusBar(), [&] { lines = SolveSystemGrid(cells, n, m); });
        StringGrid1->clearContents();
        StringGrid1->setRowCount(static_cast<int>(lines.size()));
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
            StringGrid1->setItem(i, 0, new QTableWidgetItem(Q(lines[static_cast<std::size_t>(i)])));
    });
}

namespace {
// An empty or half-typed size waits quietly until it holds a number.
bool SizeTyped(const QLineEdit* edit, int& value) {
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    return ok;
}
} // namespace

void LinearSystemWindow::Edit1Change() {
    int n = 0;
    if (!SizeTyped(Edit1, n)) return;
    RunCommand([&] {
        StringGrid2->setColumnCount(n + 1);
        QStringList headers;
        for (int j = 1; j <= n; ++j) headers << QString("a%1").arg(j);
        headers << "b";
        StringGrid2->setHorizontalHeaderLabels(headers);
    });
}

void LinearSystemWindow::Edit2Change() {
    int m = 0;
    if (!SizeTyped(Edit2, m)) return;
    RunCommand([&] {
        StringGrid2->setRowCount(m);
        QStringList headers;
        for (int i = 1; i <= m; ++i) headers << QString("PT %1").arg(i);
        StringGrid2->setVerticalHeaderLabels(headers);
    });
}

void LinearSystemWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Button2->click();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PageControl1->currentIndex() == 0) {
        Button1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace drovane::ui
