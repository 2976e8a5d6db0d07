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

namespace drovane::ui {

const char* const ScriptWindow::kUntitled = "chưa đặt tên";

namespace {

const char* const kCaption = "Soạn thảo kịch bản";
const char* const kOpenedCaption = "Soạn kịch bản";
const char* const kAskSave = "Bạn chưa có lưu kịch bản, bạn muốn lưu nó không?";
const char* const kEditorFont = "Arial";
constexpr int kEditorHalfPoints = 20; // 13 pixels

// The output pane as the interpreter's output area.
class PaneOutput : public ScriptOutput {
public:
    explicit PaneOutput(QTextEdit* pane) : pane_(pane) {}
    void AddLine(const std::string& line) override {
        pane_->append(Q(line));
        pane_->verticalScrollBar()->setValue(pane_->verticalScrollBar()->maximum());
    }
    void Clear() override { pane_->clear(); }

private:
    QTextEdit* pane_;
};

QFont ItalicFont(const char* family, int pixels) {
    QFont font = DesignFont(family, pixels);
    font.setItalic(true);
    return font;
}

} // namespace

ScriptWindow::ScriptWindow(QWidget* parent) : QMainWindow(parent), fileName_(QString::fromUtf8(kUntitled)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(DesignFont("Tahoma", 13));

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    RichEdit1 = new QTextEdit;
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFont(ItalicFont(kEditorFont, 13));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(RichEdit1, 1);
    PanelOUTPUT = new QWidget;
    PanelOUTPUT->setFixedHeight(120);
    auto* panelLayout = new QHBoxLayout(PanelOUTPUT);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ReOUTPUT = new QTextEdit;
    ReOUTPUT->setReadOnly(true);
    ReOUTPUT->setFont(ItalicFont(kEditorFont, 11));
    ReOUTPUT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReOUTPUT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panelLayout->addWidget(ReOUTPUT);
    PanelOUTPUT->hide();
    column->addWidget(PanelOUTPUT);
    setCentralWidget(central);

    btStop = new QPushButton(QString::fromUtf8("Dừng"));
    btStop->hide();
    statusBar()->addPermanentWidget(btStop);
    AllowDuringLongWork(btStop);
    connect(btStop, &QPushButton::clicked, [] { RequestStop(); });

    QMenu* file = menuBar()->addMenu(QString::fromUtf8("Tệp"));
    actNew = file->addAction(QString::fromUtf8("Tạo kịch bản mới"), this, &ScriptWindow::NewScript);
    actOpen = file->addAction(QString::fromUtf8("Mở kịch bản"), this, &ScriptWindow::OpenScript);
    actOpen->setShortcut(QKeySequence("Ctrl+O"));
    actSave = file->addAction(QString::fromUtf8("Lưu kịch bản"), this, &ScriptWindow::SaveScript);
    actSave->setShortcut(QKeySequence("Ctrl+S"));
    actClose = file->addAction(QString::fromUtf8("Đóng lại"), this, &QWidget::close);
    actHalt = file->addAction(QString::fromUtf8("Dừng cả chương trình ngay"), this, &ScriptWindow::HaltProgram);
    actRun = menuBar()->addAction(QString::fromUtf8("Chạy"));
    actRun->setShortcut(QKeySequence("Ctrl+R"));
    addAction(actRun); // the shortcut works while the menu bar item is a plain action
    connect(actRun, &QAction::triggered, this, &ScriptWindow::RunScriptClick);

    connect(RichEdit1, &QTextEdit::textChanged, this, &ScriptWindow::ScriptTextChanged);
    SetScriptText(Q(ExampleScriptText()));
    resize(504, 337 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void ScriptWindow::SetScriptText(const QString& text) {
    replacing_ = true;
    RichEdit1->setPlainText(text);
    replacing_ = false;
}

void ScriptWindow::ScriptTextChanged() {
    PanelOUTPUT->hide();
    if (!replacing_) modified_ = true;
}

void ScriptWindow::NewScript() {
    modified_ = false;
    fileName_ = QString::fromUtf8(kUntitled);
    SetScriptText(QString());
}

void ScriptWindow::OpenScript() {
    const QString path = CurrentUiHost().OpenFileName(this, QString());
    if (path.isEmpty()) return;
    std::string text;
    if (!ReadScriptFile(S(path), text)) {
        TellHost(std::string(msg::FileNotOpened) + S(path));
        return;
    }
    SetScriptText(Q(text));
    fileName_ = path;
    setWindowTitle(fileName_ + " : " + QString::fromUtf8(kOpenedCaption));
}

bool ScriptWindow::WriteScript(const QString& path) {
    const std::string rtf = PlainTextToRtf(S(RichEdit1->toPlainText()), kEditorFont, kEditorHalfPoints, true);
    if (!WriteFileAtomic(S(path), rtf)) {
        TellHost(std::string(msg::FileNotWritten) + S(path));
        return false;
    }
    modified_ = false;
    return true;
}

void ScriptWindow::SaveScript() {
    if (fileName_ != QString::fromUtf8(kUntitled)) {
        WriteScript(fileName_);
        return;
    }
    int filter = -1;
    const QString path = CurrentUiHost().SaveFileName(this, QString(), QString::fromUtf8(kUntitled), {}, filter, true);
    if (!path.isEmpty()) WriteScript(path);
}

void ScriptWindow::HaltProgram() {
    halting_ = true;
    RequestStop();
    QuitProgram();
}

void ScriptWindow::RunScriptClick() {
    if (running_) return;
    PanelOUTPUT->show();
    PaneOutput output(ReOUTPUT);
    const std::string text = S(RichEdit1->toPlainText());
    running_ = true;
    btStop->show();
    RunCommand([&] { RunLongWork(statusBar(), [&] { RunScriptText(text, output); }); });
    btStop->hide();
    running_ = false;
}

void ScriptWindow::closeEvent(QCloseEvent* event) {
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
    default:
        event->ignore();
        break;
    }
}

} // namespace drovane::ui
