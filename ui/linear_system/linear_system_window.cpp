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

// Solves systems of linear equations entered on either of two tabs: one line of bracketed rows, or
// a table whose size follows two number boxes. Each page hands its input to the engine as long
// work and shows the returned lines, in a text pane or a one-column table. The constructor builds
// both pages first, since the resizing, solving and key handling all use the widgets they create.
// The table and the boxes are read separately when solving, so the code there allows for their
// sizes to differ.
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

// The lines of the text page's side pane, built once and joined by line breaks. The second example
// tells the user that a short row's last number is its free term: [3,2,1] beside [1,2,3,4] stands
// for 3x1+2x2=1.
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

// The size boxes get their first texts before their signals are connected, so nothing has shaped
// the table by the time the pages are built. The two resize calls at the end do it, and must come
// after BuildGridPage.
LinearSystemWindow::LinearSystemWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Hệ tuyến tính"));
    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(true);
    tabs_->addTab(BuildTextPage(), QString::fromUtf8("Kiểu nhập mảng"));
    tabs_->addTab(BuildGridPage(), QString::fromUtf8("Kiểu nhập bằng StringGrids"));
    tabs_->setCurrentIndex(1);
    setCentralWidget(tabs_);
    statusBar()->setSizeGripEnabled(false);
    // The grid starts sized for 3 variables and 2 equations.
    ResizeUnknowns();
    ResizeEquations();
    resize(533, 341 + statusBar()->sizeHint().height());
}

// The widgets are made without a parent: the page's layout gives them one, and the tab widget
// takes over the page itself.
QWidget* LinearSystemWindow::BuildTextPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    systemEdit_ = new QLineEdit("[1,2,3,4][3,2,1,4]");
    grid->addWidget(systemEdit_, 0, 0, 1, 2);
    solutionText_ = new QPlainTextEdit;
    solutionText_->setReadOnly(true);
    solutionText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    solutionText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    solutionText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(solutionText_, 1, 0);
    helpText_ = new QPlainTextEdit;
    helpText_->setReadOnly(true);
    helpText_->setFixedWidth(208);
    helpText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    helpText_->setPlainText(HelpLines().join('\n'));
    grid->addWidget(helpText_, 0, 2, 3, 1);
    auto* buttons = new QHBoxLayout;
    samplesList_ = new QComboBox;
    samplesList_->setEditable(true);
    samplesList_->setInsertPolicy(QComboBox::NoInsert);
    samplesList_->addItems(Samples());
    // Adding items to an empty box selects the first one. Index -1 undoes that and also empties
    // the edit text, so the caption has to be set afterwards.
    samplesList_->setCurrentIndex(-1);
    samplesList_->setEditText(QString::fromUtf8("Mẩu hệ"));
    WidenListToItems(samplesList_);
    solveButton_ = new QPushButton(QString::fromUtf8("Giải"));
    solveButton_->setDefault(true);
    closeButton_ = new QPushButton(QString::fromUtf8("Đóng"));
    buttons->addWidget(samplesList_, 1);
    buttons->addWidget(solveButton_);
    buttons->addWidget(closeButton_);
    grid->addLayout(buttons, 2, 0);
    connect(solveButton_, &QPushButton::clicked, this, &LinearSystemWindow::SolveText);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Picking a sample only copies it into the input line; solving waits for the button or Enter.
    connect(samplesList_, &QComboBox::textActivated, systemEdit_, &QLineEdit::setText);
    return page;
}

QWidget* LinearSystemWindow::BuildGridPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* sizes = new QHBoxLayout;
    auto digits = [](const char* text) {
        auto* edit = new QLineEdit(text);
        // Digits alone can be typed, so no sign gets in, but the box may be empty while a number
        // is being replaced. The validator belongs to its edit and is deleted with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        edit->setMaximumWidth(60);
        return edit;
    };
    unknownsEdit_ = digits("3");
    equationsEdit_ = digits("2");
    sizes->addWidget(new QLabel("n="));
    sizes->addWidget(unknownsEdit_);
    sizes->addWidget(new QLabel("m="));
    sizes->addWidget(equationsEdit_);
    sizes->addStretch();
    solveGridButton_ = new QPushButton(QString::fromUtf8("Giải hệ"));
    sizes->addWidget(solveGridButton_);
    grid->addLayout(sizes, 0, 0, 1, 2);
    coefficientGrid_ = new QTableWidget;
    coefficientGrid_->horizontalHeader()->setDefaultSectionSize(50);
    coefficientGrid_->verticalHeader()->setDefaultSectionSize(20);
    coefficientGrid_->setTabKeyNavigation(true);
    grid->addWidget(coefficientGrid_, 1, 0);
    solutionGrid_ = new QTableWidget(0, 1);
    solutionGrid_->horizontalHeader()->hide();
    solutionGrid_->verticalHeader()->hide();
    solutionGrid_->setColumnWidth(0, 205);
    solutionGrid_->verticalHeader()->setDefaultSectionSize(20);
    solutionGrid_->setFixedWidth(210);
    grid->addWidget(solutionGrid_, 1, 1);
    connect(unknownsEdit_, &QLineEdit::textChanged, this, &LinearSystemWindow::ResizeUnknowns);
    connect(equationsEdit_, &QLineEdit::textChanged, this, &LinearSystemWindow::ResizeEquations);
    connect(solveGridButton_, &QPushButton::clicked, this, &LinearSystemWindow::SolveGrid);
    return page;
}

void LinearSystemWindow::SolveText() {
    // Cleared before the work starts, so that an unfinished run doesn't leave the previous
    // solution beside the new input.
    solutionText_->clear();
    RunCommand([&] {
        std::vector<std::string> lines;
        RunLongWork(statusBar(), [&] { lines = SolveSystemText(S(systemEdit_->text())); });
        solutionText_->setPlainText(JoinLines(lines));
    });
}

void LinearSystemWindow::SolveGrid() {
    RunCommand([&] {
        // Only the low eight bits count, which keeps both sizes within 0 to 255: 300 becomes 44
        // and 256 becomes 0.
        const int n = FieldInteger(S(unknownsEdit_->text()), msg::FieldUnknowns) & 0xFF;
        const int m = FieldInteger(S(equationsEdit_->text()), msg::FieldEquations) & 0xFF;
        std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            // The bound is inclusive because a row holds n coefficients and then the free term:
            // for n = 3, columns 0 to 2 and column 3.
            for (int j = 0; j <= n; ++j) {
                // A cell that was never filled has no item, and a cell outside the table is
                // treated alike: both reach the engine as empty strings, so each row has exactly n
                // + 1 entries.
                const QTableWidgetItem* item = i < coefficientGrid_->rowCount() && j < coefficientGrid_->columnCount()
                                                   ? coefficientGrid_->item(i, j)
                                                   : nullptr;
                cells[static_cast<std::size_t>(i)].push_back(item ? S(item->text()) : std::string());
            }
        }
        std::vector<std::string> lines;
        RunLongWork(statusBar(), [&] { lines = SolveSystemGrid(cells, n, m); });
        // Reached only once the solving has returned, so until then the earlier solution stays on
        // show, unlike on the text page. The table owns its items and deletes the old ones here.
        solutionGrid_->clearContents();
        solutionGrid_->setRowCount(static_cast<int>(lines.size()));
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
            solutionGrid_->setItem(i, 0, new QTableWidgetItem(Q(lines[static_cast<std::size_t>(i)])));
    });
}

namespace {
// An empty or half-typed size waits quietly until it holds a number.
bool SizeTyped(const QLineEdit* edit, int& value) {
    // The conversion fails for empty text and for a number too large for an int; callers then
    // leave the table as it is.
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    return ok;
}
} // namespace

// Runs at each change of the text, so typing 12 passes through 1 and narrows the table to two
// columns on the way, dropping the cells beyond them. Remaining cells keep their position while
// the headings are renamed: going from 3 to 4 unknowns, the column that was b becomes a4.
void LinearSystemWindow::ResizeUnknowns() {
    int n = 0;
    if (!SizeTyped(unknownsEdit_, n)) return;
    RunCommand([&] {
        coefficientGrid_->setColumnCount(n + 1);
        QStringList headers;
        for (int j = 1; j <= n; ++j) headers << QString("a%1").arg(j);
        headers << "b";
        coefficientGrid_->setHorizontalHeaderLabels(headers);
    });
}

// One row for each equation, so 2 gives PT 1 and PT 2. Zero is accepted and leaves no rows; the
// columns are not touched.
void LinearSystemWindow::ResizeEquations() {
    int m = 0;
    if (!SizeTyped(equationsEdit_, m)) return;
    RunCommand([&] {
        coefficientGrid_->setRowCount(m);
        QStringList headers;
        for (int i = 1; i <= m; ++i) headers << QString("PT %1").arg(i);
        coefficientGrid_->setVerticalHeaderLabels(headers);
    });
}

void LinearSystemWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Going through the button keeps one path for closing, whichever tab is open.
        closeButton_->click();
        return;
    }
    // Enter solves on the text page only; on the grid page it falls through to the base class, and
    // solving there takes the page's own button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && tabs_->currentIndex() == 0) {
        solveButton_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace drovane::ui
