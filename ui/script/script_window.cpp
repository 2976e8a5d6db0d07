// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/script/script_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/script/script.h"
#include "engine/script/script_file.h"
#include "engine/text/rtf_writer.h"
#include "engine/text/text_file.h"
#include "ui/common/long_work.h"
#include "ui/common/quit.h"
#include "ui/common/tool_support.h"
#include "ui/common/tool_windows.h"
#include "ui/common/ui_host.h"
#include "ui/common/window_look.h"

namespace drovane::ui {

// Lets the user edit a script as plain text, run it, and load or save it. Menu actions call the
// slots, and a run reads the editor's text and sends its lines through PaneOutput to the pane
// below. Four flags tie the methods together: modified_ drives the question on closing, replacing_
// marks text set by code, running_ bars a second run and halting_ silences the question. This
// string is both the name shown for an unsaved script and the mark by which SaveScript knows that
// no path exists yet.
const char* const ScriptWindow::kUntitled = "chưa đặt tên";

namespace {

const char* const kCaption = "Soạn thảo kịch bản";
const char* const kOpenedCaption = "Soạn kịch bản";
const char* const kAskSave = "Bạn chưa có lưu kịch bản, bạn muốn lưu nó không?";
const char* const kEditorFont = "Arial";
// RTF counts font sizes in half points: 20 is 10 points, about 13.3 pixels at 96 dots per inch.
constexpr int kEditorHalfPoints = 20; // 13 pixels

// The output pane as the interpreter's output area.
class PaneOutput : public ScriptOutput {
public:
    // The pane is borrowed, so it must outlive this object; RunScript builds one on its stack for
    // each run.
    explicit PaneOutput(QTextEdit* pane) : pane_(pane) {}
    void AddLine(const std::string& line) override {
        pane_->append(Q(line));
        // Appending need not move the view, so the bar is set to its new maximum, which keeps the
        // latest line in sight.
        pane_->verticalScrollBar()->setValue(pane_->verticalScrollBar()->maximum());
    }
    void Clear() override { pane_->clear(); }

private:
    QTextEdit* pane_;
};

// The script in the desktop's fixed-width face, italic as the saved document has it; the output a little smaller.
QFont ScriptFont(qreal scale) {
    QFont font = CodeFont(scale);
    font.setItalic(true);
    return font;
}

} // namespace

ScriptWindow::ScriptWindow(QWidget* parent) : QMainWindow(parent), fileName_(QString::fromUtf8(kUntitled)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scriptText_ = new QTextEdit;
    // Pasted formatting is dropped, because running and saving both read the text through
    // toPlainText.
    scriptText_->setAcceptRichText(false);
    scriptText_->setFont(ScriptFont(1.0));
    scriptText_->setLineWrapMode(QTextEdit::NoWrap);
    scriptText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scriptText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(scriptText_, 1);
    outputPanel_ = new QWidget;
    outputPanel_->setFixedHeight(120);
    auto* panelLayout = new QHBoxLayout(outputPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    outputText_ = new QTextEdit;
    outputText_->setReadOnly(true);
    // The scale sets the output at 11 to the script's 13, about 85 percent of its size.
    outputText_->setFont(ScriptFont(11.0 / 13.0));
    outputText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outputText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panelLayout->addWidget(outputText_);
    outputPanel_->hide();
    column->addWidget(outputPanel_);
    setCentralWidget(central);

    stopButton_ = new QPushButton(QString::fromUtf8("Dừng"));
    stopButton_->hide();
    statusBar()->addPermanentWidget(stopButton_);
    // This button has to answer while RunScript is still inside RunLongWork, so it is registered
    // with the long-work helper.
    AllowDuringLongWork(stopButton_);
    connect(stopButton_, &QPushButton::clicked, [] { RequestStop(); });

    QMenu* file = menuBar()->addMenu(QString::fromUtf8("Tệp"));
    newAction_ = file->addAction(QString::fromUtf8("Tạo kịch bản mới"), this, &ScriptWindow::NewScript);
    openAction_ = file->addAction(QString::fromUtf8("Mở kịch bản"), this, &ScriptWindow::OpenScript);
    openAction_->setShortcut(QKeySequence("Ctrl+O"));
    saveAction_ = file->addAction(QString::fromUtf8("Lưu kịch bản"), this, &ScriptWindow::SaveScript);
    saveAction_->setShortcut(QKeySequence("Ctrl+S"));
    closeAction_ = file->addAction(QString::fromUtf8("Đóng lại"), this, &QWidget::close);
    haltAction_ = file->addAction(QString::fromUtf8("Dừng cả chương trình ngay"), this, &ScriptWindow::HaltProgram);
    runAction_ = menuBar()->addAction(QString::fromUtf8("Chạy"));
    runAction_->setShortcut(QKeySequence("Ctrl+R"));
    addAction(runAction_); // the shortcut works while the menu bar item is a plain action
    connect(runAction_, &QAction::triggered, this, &ScriptWindow::RunScript);

    // The signal is connected after outputPanel_ exists, since the handler hides that panel. The
    // example text set next also passes through the handler, but under replacing_, so a fresh
    // window counts as unmodified.
    connect(scriptText_, &QTextEdit::textChanged, this, &ScriptWindow::ScriptTextChanged);
    SetScriptText(Q(ExampleScriptText()));
    resize(504, 337 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

// setPlainText emits textChanged before it returns, so the flag is up exactly while
// ScriptTextChanged runs and the replacement is not taken for the user's edit.
void ScriptWindow::SetScriptText(const QString& text) {
    replacing_ = true;
    scriptText_->setPlainText(text);
    replacing_ = false;
}

void ScriptWindow::ScriptTextChanged() {
    // Old output no longer belongs to the changed text, so the pane goes away on user edits and on
    // replacements alike.
    outputPanel_->hide();
    if (!replacing_) modified_ = true;
}

void ScriptWindow::NewScript() {
    modified_ = false;
    fileName_ = QString::fromUtf8(kUntitled);
    SetScriptText(QString());
}

void ScriptWindow::OpenScript() {
    const QString path = CurrentUiHost().OpenFileName(this, QString());
    // An empty path means that no file was chosen.
    if (path.isEmpty()) return;
    std::string text;
    // The file is read into a local string first, so a failed read leaves the editor and fileName_
    // as they were.
    if (!ReadScriptFile(S(path), text)) {
        TellHost(std::string(msg::FileNotOpened) + S(path));
        return;
    }
    SetScriptText(Q(text));
    fileName_ = path;
    setWindowTitle(fileName_ + " : " + QString::fromUtf8(kOpenedCaption));
}

// The editor holds plain text only, so the face and size are supplied here for the RTF document.
// Returns false after telling the user when the write fails; modified_ then keeps its value, so
// unsaved edits still count as unsaved.
bool ScriptWindow::WriteScript(const QString& path) {
    const std::string rtf = PlainTextToRtf(S(scriptText_->toPlainText()), kEditorFont, kEditorHalfPoints, true);
    if (!WriteFileAtomic(S(path), rtf)) {
        TellHost(std::string(msg::FileNotWritten) + S(path));
        return false;
    }
    modified_ = false;
    return true;
}

void ScriptWindow::SaveScript() {
    // Any name other than the untitled mark is a real path and is written without asking.
    if (fileName_ != QString::fromUtf8(kUntitled)) {
        WriteScript(fileName_);
        return;
    }
    int filter = -1;
    const QString path = CurrentUiHost().SaveFileName(this, QString(), QString::fromUtf8(kUntitled), {}, filter, true);
    if (!path.isEmpty()) WriteScript(path);
}

void ScriptWindow::HaltProgram() {
    // Set before quitting, so that a closeEvent reached on the way out accepts at once instead of
    // asking about unsaved edits.
    halting_ = true;
    RequestStop();
    QuitProgram();
}

void ScriptWindow::RunScript() {
    // Ctrl+R can arrive again while a run is in progress; the second request is ignored.
    if (running_) return;
    outputPanel_->show();
    PaneOutput output(outputText_);
    // The run works on this copy, so typing in the editor meanwhile does not alter the script
    // being run.
    const std::string text = S(scriptText_->toPlainText());
    running_ = true;
    stopButton_->show();
    RunCommand([&] { RunLongWork(statusBar(), [&] { RunScriptText(text, output); }); });
    stopButton_->hide();
    running_ = false;
}

void ScriptWindow::closeEvent(QCloseEvent* event) {
    // No question is asked when there is nothing to save or when HaltProgram is ending the
    // program.
    if (halting_ || !modified_) {
        event->accept();
        return;
    }
    switch (CurrentUiHost().AskYesNoCancel(this, QString::fromUtf8(kAskSave))) {
    case Answer::Yes:
        SaveScript();
        event->accept();
        break;
    case Answer::No:
        event->accept();
        break;
    // Any answer besides Yes and No, such as Cancel, keeps the window open with its text.
    default:
        event->ignore();
        break;
    }
}

} // namespace drovane::ui
