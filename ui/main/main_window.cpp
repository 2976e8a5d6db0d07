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
#include "engine/session/engine_state.h"
#include "engine/session/kept_history.h"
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
// Runs the calculator window around its input line. An edit is evaluated live into the preview and
// status panels; Enter or the compute button calculates in full and feeds the history pane, the
// recall list, the drop-down and the kept history. The engine's state is shared between windows,
// so a window re-reads the decimals after a calculation and on becoming active. The first window
// alone restores the kept history and ends the program when closed; the others stay listed until
// DestroyAll.
constexpr int kInputLimit = 5000;
constexpr qreal kInputScale = 1.2;
// About what the preview lays out within the live evaluation's budget; the result line is always whole.
constexpr std::size_t kLivePreviewChars = 250000;

// Set by CreateFirst once the constructor has returned, so First() is still null while the first
// window is being built.
MainWindow* g_first = nullptr;
QList<MainWindow*> g_others;
} // namespace

// Built once, on first use. ForgetHistory takes the size of this list as the boundary in the
// drop-down between examples and added inputs.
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
    // Works on a copy, because each destructor removes its window from g_others during the loop.
    qDeleteAll(QList<MainWindow*>(g_others));
    delete g_first;
}

MainWindow::MainWindow(bool first, QWidget* parent) : QMainWindow(parent), first_(first) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(ProgramTitle());
    setWindowIcon(ProgramIcon());
    // The order matters: BuildSmallMenus attaches its menu to the compute button made here, and
    // BuildTray hands that same menu to the tray icon.
    BuildWidgets();
    BuildMenus();
    BuildSmallMenus();
    BuildTray();
    TabMovesFocus(this);

    resize(Px(450), Px(348) + menuBar()->sizeHint().height());
    SyncDecimals();
    // Before ListVariables, so that the variables listed at startup land above the rule that
    // closes the restored history.
    if (first_) RestoreHistory();
    ListVariables();
    // Lines inserted above the view's own cursor push it to the end; the newest lines are at the top.
    history_->moveCursor(QTextCursor::Start);
    FocusInput();
}

MainWindow::~MainWindow() {
    if (g_first == this) g_first = nullptr;
    g_others.removeAll(this);
}

// Design pixels are for 96 dpi. At 144 dpi the scale is 1.5, so Px(8) is 12 and Px(31), 46.5,
// rounds to 47; below 96 dpi the scale stays 1.
int MainWindow::Px(int designPixels) const {
    const qreal scale = std::max<qreal>(1.0, logicalDpiY() / 96.0);
    return qRound(designPixels * scale);
}

void MainWindow::BuildWidgets() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The top strip places its controls like the design, lower where the desktop's face is larger;
    // resizeEvent stretches them.
    top_ = new QWidget(central);
    inputLabel_ = new QLabel(QStringLiteral("Biểu thức :"), top_);
    inputLabel_->move(Px(8), Px(8));
    inputList_ = new QComboBox(top_);
    inputList_->setObjectName(QStringLiteral("inputList"));
    // What is typed and its result stand out a little from the rest of the window.
    inputList_->setFont(DesktopFont(kInputScale));
    inputList_->setEditable(true);
    // Enter must not add the text to the list by itself: Compute adds it, and only after a
    // successful calculation.
    inputList_->setInsertPolicy(QComboBox::NoInsert);
    // Qt's default completer would finish a half-typed expression from the list's entries.
    inputList_->setCompleter(nullptr);
    inputList_->setMaxVisibleItems(16);
    inputList_->lineEdit()->setMaxLength(kInputLimit);
    inputList_->addItems(Examples());
    WidenListToItems(inputList_);
    // Adding items to an empty combo box selects the first one, which would start the window with
    // an example in the field.
    inputList_->setCurrentIndex(-1);
    inputList_->setEditText(QString());
    inputList_->setToolTip(QStringLiteral("Nhập biểu thức , chương trình sẽ tự động tính ngay, và trả về kết quả nếu "
                                          "ko tìm thấy lỗi, click vào mũi tên để xem các mẩu"));
    // The design's position, unless the label reaches lower. At 96 dpi a label 16 high gives
    // 8+16+4 = 28, so 31 stands; one 30 high gives 42.
    const int inputTop = std::max(Px(31), inputLabel_->y() + inputLabel_->sizeHint().height() + Px(4));
    inputList_->setGeometry(Px(8), inputTop, Px(313), inputList_->sizeHint().height());
    inputList_->installEventFilter(this);
    inputList_->lineEdit()->installEventFilter(this);
    MakeFormulaField(inputList_); // after the recall filter, so that an open list takes Up and Down first

    previewEdit_ = new QLineEdit(top_);
    previewEdit_->setObjectName(QStringLiteral("previewEdit"));
    previewEdit_->setMaxLength(std::numeric_limits<int>::max()); // a result is shown and copied whole
    previewEdit_->setReadOnly(true);
    previewEdit_->setFont(DesktopFont(kInputScale));
    const int previewTop = std::max(Px(64), inputList_->geometry().bottom() + 1 + Px(7));
    previewEdit_->setGeometry(Px(8), previewTop, Px(201), previewEdit_->sizeHint().height());
    decimalsLabel_ = new QLabel(QStringLiteral("Decimal"), top_);
    decimalsLabel_->move(Px(225),
                         previewTop + (previewEdit_->sizeHint().height() - decimalsLabel_->sizeHint().height()) / 2);
    decimalsList_ = new QComboBox(top_);
    decimalsList_->setObjectName(QStringLiteral("decimalsList"));
    // An entry's index is its number of decimals, which ChooseDecimals and SyncDecimals rely on;
    // the text is padded to two digits, as in "07".
    for (int i = 0; i <= 15; ++i) decimalsList_->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    decimalsList_->setMaxVisibleItems(16);
    const int decimalWidth = std::max(Px(41), decimalsList_->sizeHint().width());
    decimalsList_->setGeometry(Px(280), previewTop, decimalWidth, previewEdit_->sizeHint().height());
    top_->setFixedHeight(std::max(Px(97), previewEdit_->geometry().bottom() + 1 + Px(8)));
    layout->addWidget(top_);

    history_ = new HistoryView(central);
    history_->setObjectName(QStringLiteral("history"));
    history_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(history_, 1);

    auto* bottom = new QWidget(central);
    computeButton_ = new QToolButton(bottom);
    computeButton_->setObjectName(QStringLiteral("computeButton"));
    computeButton_->setText(QStringLiteral("Tính"));
    computeButton_->setToolTip(QStringLiteral("Tính giá trị biểu thức"));
    computeButton_->setPopupMode(QToolButton::MenuButtonPopup);
    const int buttonHeight = std::max(Px(28), computeButton_->sizeHint().height());
    computeButton_->setGeometry(Px(8), Px(6), std::max(Px(81), computeButton_->sizeHint().width()), buttonHeight);
    bottom->setFixedHeight(buttonHeight + Px(12));
    layout->addWidget(bottom);
    setCentralWidget(central);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(true);
    resultPanel_ = new QLabel(statusBar_);
    messagePanel_ = new QLabel(statusBar_);
    for (QLabel* panel : {resultPanel_, messagePanel_}) {
        MakeStatusPanel(panel, Px(150));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusBar_->addWidget(panel);
    }
    setStatusBar(statusBar_);

    // Connected after the fields are filled, so building the window triggers no evaluation.
    connect(inputList_, &QComboBox::editTextChanged, this, &MainWindow::PreviewInput);
    connect(inputList_->lineEdit(), &QLineEdit::returnPressed, this, &MainWindow::Compute);
    connect(computeButton_, &QToolButton::clicked, this, &MainWindow::Compute);
    connect(decimalsList_, &QComboBox::currentIndexChanged, this, &MainWindow::ChooseDecimals);
    connect(history_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Kept for the menu's copy item, which takes the line under this point when nothing is
        // selected. exec returns after the menu closes, so the focus goes back last.
        viewerMenuPos_ = pos;
        historyMenu_->exec(history_->viewport()->mapToGlobal(pos));
        FocusInput();
    });
}

MainWork MainWindow::WorkArea() const {
    const auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // The first rectangle is the bounding box of input and preview together, including the gap
    // between them.
    return {global(inputList_) | global(previewEdit_), global(history_)};
}

// ---- history ----

int MainWindow::HistoryCount() const {
    return history_->count();
}
QString MainWindow::HistoryLine(int index) const {
    return history_->line(index);
}
QColor MainWindow::HistoryColour(int index) const {
    return history_->colour(index);
}
Qt::Alignment MainWindow::HistoryAlignment(int index) const {
    return history_->alignment(index);
}

void MainWindow::InsertTop(const QString& text, const QColor& colour, Qt::Alignment alignment) {
    history_->insertTop(text, colour, alignment);
}

void MainWindow::InsertListing(const std::vector<std::string>& lines) {
    history_->insertListing(lines, kResultColour);
}

void MainWindow::ClearHistory() {
    history_->clearLines();
}

// The outcome goes in first, so the input inserted after it ends up above: for 2+3 the pane shows
// "2+3" over "=5".
void MainWindow::InsertCalculation(const HistoryEntry& entry) {
    if (entry.failed)
        InsertTop(Q(entry.outcome), kErrorColour);
    else
        InsertTop(Q("=" + entry.outcome), kResultColour, Qt::AlignRight);
    InsertTop(Q(entry.input), kInputColour, Qt::AlignLeft);
}

void MainWindow::RestoreHistory() {
    const std::vector<HistoryEntry>& kept = History().entries();
    if (kept.empty()) return;
    // Inserting in stored order leaves the last entry on top and last in recall_, where Up finds
    // it first. Failed inputs can be recalled too, but are not offered in the drop-down.
    for (const HistoryEntry& e : kept) {
        InsertCalculation(e);
        recall_ << Q(e.input);
        if (!e.failed) inputList_->addItem(Q(e.input));
    }
    history_->insertSeparator();
}

void MainWindow::ForgetHistory() {
    // Qualified, because the plain name would find this member instead of the engine's function. A
    // failed save is reported and the window is still cleared.
    if (const SaveResult saved = drovane::ForgetHistory(); !saved.ok())
        CurrentUiHost().ShowMessage(saved.failure()->Message());
    ClearHistory();
    recall_.clear();
    recallIndex_ = -1;
    while (inputList_->count() > static_cast<int>(Examples().size())) inputList_->removeItem(inputList_->count() - 1);
}

void MainWindow::ToggleKeepHistory() {
    if (const SaveResult saved = SetKeepHistory(keepHistoryAction_->isChecked()); !saved.ok())
        CurrentUiHost().ShowMessage(saved.failure()->Message());
}

// ---- evaluation ----

void MainWindow::PreviewInput() {
    // When the result is neither ok nor failed, the preview and both panels keep what they show.
    const LiveResult r = LiveEvaluate(S(inputList_->currentText()));
    if (r.ok() && r.display.size() > kLivePreviewChars) return; // would not show in time: dropped quietly
    if (r.ok()) {
        previewEdit_->setText(Q(r.display));
        SetPanelText(resultPanel_, Q(r.result));
        messagePanel_->setText(Q(std::string(msg::StatusFinished)));
    } else if (r.failed()) {
        // An earlier value left in place would read as this line's result.
        previewEdit_->clear();
        resultPanel_->clear();
        messagePanel_->setText(Q(std::string(msg::StatusErrorPrefix) + r.errorMessage));
    }
}

void MainWindow::Compute() {
    messagePanel_->clear();
    const QString input = inputList_->currentText();
    if (input.isEmpty()) return;
    // Only a repeat of the last input is left out: entering a, a, b, a stores a, b, a. Resetting
    // the index makes the next Up start again from the newest.
    if (recall_.isEmpty() || recall_.last() != input) recall_ << input;
    recallIndex_ = -1;

    Calculation r;
    // The work fills r through the reference, and r is read right after, so the call has to finish
    // the calculation before it returns.
    RunLongWork(statusBar_, [&] { r = Calculate(S(input)); });
    if (!r.ok()) {
        // What the preview showed while typing (a missing name read as 0) is no result of this line.
        previewEdit_->clear();
        resultPanel_->clear();
        messagePanel_->setText(Q(r.errorMessage));
        History().Add({S(input), r.ErrorReport(), true});
        const std::vector<std::string> report = r.ErrorLines();
        // Each insertion goes on top, so the report is walked backwards to read downwards. Errors
        // are added even when addResults_ is off.
        for (auto it = report.rbegin(); it != report.rend(); ++it) InsertTop(Q(*it), kErrorColour);
        FocusInput();
        return;
    }
    previewEdit_->setText(Q(r.display));
    const QString resultLine = Q(r.ResultLine());
    const bool alreadyOnTop = HistoryCount() >= 2 && HistoryLine(1) == resultLine && HistoryLine(0) == input;
    if (addResults_ && !alreadyOnTop) {
        InsertTop(resultLine, kResultColour, Qt::AlignRight);
        InsertTop(input, kInputColour, Qt::AlignLeft);
        inputList_->addItem(input);
        History().Add({S(input), r.display, false});
    }
    SetPanelText(resultPanel_, Q(r.result));
    SyncDecimals();
    // Has to come before selectAll, since FocusInput drops the selection.
    FocusInput();
    inputList_->lineEdit()->selectAll(); // the next expression typed replaces this one; an arrow key keeps it
}

void MainWindow::ChooseDecimals(int index) {
    // -1 means that no entry is selected; it is not a number of decimals.
    if (index < 0) return;
    SetDecimals(index);
    PreviewInput();
}

void MainWindow::SyncDecimals() {
    // Without the block, moving the selector would call ChooseDecimals, which sets the decimals
    // again and runs the preview over the result just computed.
    const QSignalBlocker block(decimalsList_);
    const int d = Decimals();
    // Past the list's 15 nothing is selected: 16 gives -1.
    decimalsList_->setCurrentIndex(d <= 15 ? d : -1);
}

void MainWindow::OpenAnotherWindow() {
    // Has no parent, so it is a window of its own and g_others is what DestroyAll finds it by.
    auto* other = new MainWindow(false);
    g_others << other;
    other->show();
}

// ---- events ----

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int w = width();
    // At 96 dpi and a width of 450, the input becomes 430 wide, the preview 300, and the selector
    // moves to x = 390. The lower limits keep both fields usable in a narrow window.
    inputList_->resize(std::max(Px(60), w - Px(20)), inputList_->height());
    previewEdit_->resize(std::max(Px(40), w - Px(150)), previewEdit_->height());
    decimalsList_->move(w - Px(60), decimalsList_->y());
    // A face wider than the design's must not run the label under the selector.
    decimalsLabel_->adjustSize();
    // With the selector at 390, a label 50 wide stays at 330, while one 70 wide moves left to 316
    // to keep its gap of 4.
    decimalsLabel_->move(std::min(w - Px(120), decimalsList_->x() - decimalsLabel_->width() - Px(4)),
                         decimalsLabel_->y());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Only the first window ends the program; the others are hidden and kept.
    if (first_ && event->isAccepted()) QCoreApplication::quit();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes on losing activation as well, hence the second test. Another window may have
    // changed the shared decimals in the meantime.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) SyncDecimals();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == inputList_ || watched == inputList_->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With text selected in the input, Ctrl+C is left to the field's own copying.
        if (key->matches(QKeySequence::Copy) && !inputList_->lineEdit()->hasSelectedText()) {
            CopyPreview();
            return true;
        } else if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                   (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            RecallHistory(key->key() == Qt::Key_Up ? -1 : 1);
            // Consumed even when there was nothing to recall; otherwise the combo box would step
            // through its own entries.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Walks recall_ like a shell history. With a and b stored and c typed, Up shows b, then a, and
// stays there; Down shows b, then the draft c, and ends the walk. Between calls the index is -1 or
// a valid position.
bool MainWindow::RecallHistory(int step) {
    if (recall_.isEmpty()) return false;
    if (recallIndex_ < 0) {
        if (step > 0) return false;
        recallDraft_ = inputList_->currentText();
        // One past the newest entry stands for the draft, so the first step up lands on the
        // newest.
        recallIndex_ = static_cast<int>(recall_.size());
    }
    recallIndex_ = std::clamp(recallIndex_ + step, 0, static_cast<int>(recall_.size()));
    if (recallIndex_ == recall_.size()) {
        inputList_->setEditText(recallDraft_);
        recallIndex_ = -1;
    } else {
        inputList_->setEditText(recall_[recallIndex_]);
    }
    inputList_->lineEdit()->end(false);
    return true;
}

} // namespace drovane::ui
