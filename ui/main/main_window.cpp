// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <limits>

#include "engine/commands/calculate.h"
#include "engine/commands/examples.h"
#include "engine/commands/window_commands.h"
#include "engine/core/functions.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "ui/common/dialogs.h"
#include "ui/common/formula_field.h"
#include "ui/common/long_work.h"
#include "ui/common/program_icon.h"
#include "ui/common/quit.h"
#include "ui/common/tool_windows.h"
#include "ui/common/translation.h"
#include "ui/common/ui_host.h"
#include "ui/common/window_look.h"
#include "ui/help/help_window.h"
#include "ui/main/history_view.h"

namespace drovane::ui {

namespace {
constexpr int kInputLimit = 5000;
// About what the preview lays out within the live evaluation's budget; the result line is always whole.
constexpr std::size_t kLivePreviewChars = 250000;

MainWindow* g_first = nullptr;
QList<MainWindow*> g_others;
} // namespace

const QStringList& MainWindow::Examples() {
    static const QStringList examples = [] {
        QStringList list;
        for (const char* example : kMainExamples) list << QString::fromUtf8(example);
        return list;
    }();
    return examples;
}

MainWindow* MainWindow::CreateFirst() {
    if (!g_first) g_first = new MainWindow(true);
    return g_first;
}

MainWindow* MainWindow::First() {
    return g_first;
}

void MainWindow::DestroyAll() {
    qDeleteAll(QList<MainWindow*>(g_others));
    delete g_first;
}

MainWindow::MainWindow(bool first, QWidget* parent) : QMainWindow(parent), first_(first) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(ProgramTitle());
    setWindowIcon(ProgramIcon());
    // 16 pixels at the desktop's standard 96 DPI; a point size follows the desktop's DPI.
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(12);
    setFont(font);

    BuildWidgets();
    BuildMenus();
    BuildSmallMenus();
    BuildTray();
    TabMovesFocus(this);

    resize(Px(450), Px(348) + menuBar()->sizeHint().height());
    SyncDecimals();
    if (first_) RestoreHistory();
    ListVariables();
    // Lines inserted above the view's own cursor push it to the end; the newest lines are at the top.
    Viewer->moveCursor(QTextCursor::Start);
    FocusInput();
}

MainWindow::~MainWindow() {
    if (g_first == this) g_first = nullptr;
    g_others.removeAll(this);
}

int MainWindow::Px(int designPixels) const {
    const qreal scale = std::max<qreal>(1.0, logicalDpiY() / 96.0);
    return qRound(designPixels * scale);
}

void MainWindow::BuildWidgets() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The top strip places its controls like the design; resizeEvent stretches them.
    top_ = new QWidget(central);
    top_->setFixedHeight(Px(97));
    labelInput_ = new QLabel(QStringLiteral("Biểu thức :"), top_);
    labelInput_->move(Px(8), Px(8));
    CbInput = new QComboBox(top_);
    CbInput->setObjectName(QStringLiteral("CbInput"));
    CbInput->setEditable(true);
    CbInput->setInsertPolicy(QComboBox::NoInsert);
    CbInput->setCompleter(nullptr);
    CbInput->setMaxVisibleItems(16);
    CbInput->lineEdit()->setMaxLength(kInputLimit);
    CbInput->addItems(Examples());
    WidenListToItems(CbInput);
    CbInput->setCurrentIndex(-1);
    CbInput->setEditText(QString());
    CbInput->setToolTip(QStringLiteral("Nhập biểu thức , chương trình sẽ tự động tính ngay, và trả về kết quả nếu "
                                       "ko tìm thấy lỗi, click vào mũi tên để xem các mẩu"));
    CbInput->setGeometry(Px(8), Px(31), Px(313), CbInput->sizeHint().height());
    CbInput->installEventFilter(this);
    CbInput->lineEdit()->installEventFilter(this);
    MakeFormulaField(CbInput); // after the recall filter, so that an open list takes Up and Down first

    EdPreview = new QLineEdit(top_);
    EdPreview->setObjectName(QStringLiteral("EdPreview"));
    EdPreview->setMaxLength(std::numeric_limits<int>::max()); // a result is shown and copied whole
    EdPreview->setReadOnly(true);
    EdPreview->setGeometry(Px(8), Px(64), Px(201), EdPreview->sizeHint().height());
    labelDecimal_ = new QLabel(QStringLiteral("Decimal"), top_);
    labelDecimal_->move(Px(225), Px(64) + (EdPreview->sizeHint().height() - labelDecimal_->sizeHint().height()) / 2);
    ComboBoxDecimal = new QComboBox(top_);
    ComboBoxDecimal->setObjectName(QStringLiteral("ComboBoxDecimal"));
    for (int i = 0; i <= 15; ++i) ComboBoxDecimal->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    ComboBoxDecimal->setMaxVisibleItems(16);
    const int decimalWidth = std::max(Px(41), ComboBoxDecimal->sizeHint().width());
    ComboBoxDecimal->setGeometry(Px(280), Px(64), decimalWidth, EdPreview->sizeHint().height());
    layout->addWidget(top_);

    Viewer = new HistoryView(central);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    Viewer->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Viewer, 1);

    auto* bottom = new QWidget(central);
    bottom->setFixedHeight(Px(40));
    btOK = new QToolButton(bottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setText(QStringLiteral("Tính"));
    btOK->setToolTip(QStringLiteral("Tính giá trị biểu thức"));
    btOK->setPopupMode(QToolButton::MenuButtonPopup);
    btOK->setGeometry(Px(8), Px(6), Px(81), Px(28));
    layout->addWidget(bottom);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    for (QLabel* panel : {StatusPanel0, StatusPanel1}) {
        MakeStatusPanel(panel, Px(150));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
    }
    setStatusBar(StatusBar1);

    connect(CbInput, &QComboBox::editTextChanged, this, &MainWindow::CbInputChange);
    connect(CbInput->lineEdit(), &QLineEdit::returnPressed, this, &MainWindow::btOKClick);
    connect(btOK, &QToolButton::clicked, this, &MainWindow::btOKClick);
    connect(ComboBoxDecimal, &QComboBox::currentIndexChanged, this, &MainWindow::ComboBoxDecimalChange);
    connect(Viewer, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        viewerMenuPos_ = pos;
        PopupMenuViewer->exec(Viewer->viewport()->mapToGlobal(pos));
        FocusInput();
    });
}

// ---- history ----

int MainWindow::HistoryCount() const {
    return Viewer->count();
}
QString MainWindow::HistoryLine(int index) const {
    return Viewer->line(index);
}
QColor MainWindow::HistoryColour(int index) const {
    return Viewer->colour(index);
}
Qt::Alignment MainWindow::HistoryAlignment(int index) const {
    return Viewer->alignment(index);
}

void MainWindow::InsertTop(const QString& text, const QColor& colour, Qt::Alignment alignment) {
    Viewer->insertTop(text, colour, alignment);
}

void MainWindow::InsertListing(const std::vector<std::string>& lines) {
    Viewer->insertListing(lines, kResultColour);
}

void MainWindow::ClearHistory() {
    Viewer->clearLines();
}

void MainWindow::InsertCalculation(const HistoryEntry& entry) {
    if (entry.failed)
        InsertTop(Q(entry.outcome), kErrorColour);
    else
        InsertTop(Q("=" + entry.outcome), kResultColour, Qt::AlignRight);
    InsertTop(Q(entry.input), kInputColour, Qt::AlignLeft);
}

void MainWindow::RestoreHistory() {
    const std::vector<HistoryEntry>& kept = State().history.entries();
    if (kept.empty()) return;
    for (const HistoryEntry& e : kept) {
        InsertCalculation(e);
        recall_ << Q(e.input);
        if (!e.failed) CbInput->addItem(Q(e.input));
    }
    Viewer->insertSeparator();
}

void MainWindow::ForgetHistory() {
    drovane::ForgetHistory();
    ClearHistory();
    recall_.clear();
    recallIndex_ = -1;
    while (CbInput->count() > static_cast<int>(Examples().size())) CbInput->removeItem(CbInput->count() - 1);
}

void MainWindow::ToggleKeepHistory() {
    SetKeepHistory(actKeepHistory_->isChecked());
}

// ---- evaluation ----

void MainWindow::CbInputChange() {
    const LiveResult r = LiveEvaluate(S(CbInput->currentText()));
    if (r.ok() && r.display.size() > kLivePreviewChars) return; // would not show in time: dropped quietly
    if (r.ok()) {
        EdPreview->setText(Q(r.display));
        SetPanelText(StatusPanel0, Q(r.result));
        StatusPanel1->setText(Q(std::string(msg::StatusFinished)));
    } else if (r.failed()) {
        StatusPanel1->setText(Q(std::string(msg::StatusErrorPrefix) + r.errorMessage));
    }
}

void MainWindow::btOKClick() {
    StatusPanel1->clear();
    const QString input = CbInput->currentText();
    if (input.isEmpty()) return;
    if (recall_.isEmpty() || recall_.last() != input) recall_ << input;
    recallIndex_ = -1;

    Calculation r;
    RunLongWork(StatusBar1, [&] { r = Calculate(S(input)); });
    if (!r.ok()) {
        StatusPanel1->setText(Q(r.errorMessage));
        State().history.Add({S(input), r.ErrorReport(), true});
        const std::vector<std::string> report = r.ErrorLines();
        for (auto it = report.rbegin(); it != report.rend(); ++it) InsertTop(Q(*it), kErrorColour);
        FocusInput();
        return;
    }
    EdPreview->setText(Q(r.display));
    const QString resultLine = Q(r.ResultLine());
    const bool alreadyOnTop = HistoryCount() >= 2 && HistoryLine(1) == resultLine && HistoryLine(0) == input;
    if (addResults_ && !alreadyOnTop) {
        InsertTop(resultLine, kResultColour, Qt::AlignRight);
        InsertTop(input, kInputColour, Qt::AlignLeft);
        CbInput->addItem(input);
        State().history.Add({S(input), r.display, false});
    }
    SetPanelText(StatusPanel0, Q(r.result));
    SyncDecimals();
    FocusInput();
    CbInput->lineEdit()->selectAll(); // the next expression typed replaces this one; an arrow key keeps it
}

void MainWindow::ComboBoxDecimalChange(int index) {
    if (index < 0) return;
    SetDecimals(index);
    CbInputChange();
}

void MainWindow::SyncDecimals() {
    const QSignalBlocker block(ComboBoxDecimal);
    const int d = Decimals();
    ComboBoxDecimal->setCurrentIndex(d <= 15 ? d : -1);
}

void MainWindow::OpenAnotherWindow() {
    auto* other = new MainWindow(false);
    g_others << other;
    other->show();
}

// ---- events ----

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int w = width();
    CbInput->resize(std::max(Px(60), w - Px(20)), CbInput->height());
    EdPreview->resize(std::max(Px(40), w - Px(150)), EdPreview->height());
    ComboBoxDecimal->move(w - Px(60), ComboBoxDecimal->y());
    // A face wider than the design's must not run the label under the selector.
    labelDecimal_->adjustSize();
    labelDecimal_->move(std::min(w - Px(120), ComboBoxDecimal->x() - labelDecimal_->width() - Px(4)),
                        labelDecimal_->y());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Only the first window ends the program; the others are hidden and kept.
    if (first_ && event->isAccepted()) QCoreApplication::quit();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) SyncDecimals();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == CbInput || watched == CbInput->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) && !CbInput->lineEdit()->hasSelectedText()) {
            CopyPreview();
            return true;
        } else if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                   (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            RecallHistory(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::RecallHistory(int step) {
    if (recall_.isEmpty()) return false;
    if (recallIndex_ < 0) {
        if (step > 0) return false;
        recallDraft_ = CbInput->currentText();
        recallIndex_ = static_cast<int>(recall_.size());
    }
    recallIndex_ = std::clamp(recallIndex_ + step, 0, static_cast<int>(recall_.size()));
    if (recallIndex_ == recall_.size()) {
        CbInput->setEditText(recallDraft_);
        recallIndex_ = -1;
    } else {
        CbInput->setEditText(recall_[recallIndex_]);
    }
    CbInput->lineEdit()->end(false);
    return true;
}

} // namespace drovane::ui
