// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus, its tray icon and what their items do.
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

// Builds the window's menus and tray icon and carries out their commands. AddItem connects an item
// to a slot, returns the focus to the input afterwards and registers the action for FindAction;
// with a null slot the caller makes the connection itself. Most commands read the input line or
// ask through the current UI host, call the engine, and put the answer on top of the history pane,
// in the preview or in the message panel. Commands on variables and functions usually end by
// listing what is now stored. BuildSmallMenus must run before BuildTray, which uses its menu.
QAction* MainWindow::AddItem(QMenu* menu, const QString& caption, const QString& hint, void (MainWindow::*slot)()) {
    QAction* action = menu->addAction(caption);
    if (!hint.isEmpty()) action->setToolTip(hint);
    if (slot)
        connect(action, &QAction::triggered, this, [this, slot] {
            (this->*slot)();
            FocusInput();
        });
    actions_ << action;
    return action;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    // Without a parent the menu goes on the menu bar. Its own action is registered too, so
    // FindAction can also return a menu or submenu by its title.
    auto newMenu = [&](const QString& title, QMenu* parent = nullptr) {
        QMenu* m = parent ? parent->addMenu(title) : bar->addMenu(title);
        // Qt does not show the tooltips of menu items unless the menu is told to, and the hints
        // given to AddItem are tooltips.
        m->setToolTipsVisible(true);
        actions_ << m->menuAction();
        return m;
    };

    QMenu* file = newMenu(QStringLiteral("&Tệp"));
    QMenu* memory = newMenu(QStringLiteral("Về bộ nhớ"), file);
    AddItem(memory, QStringLiteral("Danh sách các biến"), QStringLiteral("Hiện danh sách các biến lưu trong bộ nhớ"),
            &MainWindow::ListVariables);
    AddItem(memory, QStringLiteral("Đặt lại bộ nhớ về mặc định"), {}, &MainWindow::ResetMemory);
    AddItem(memory, QStringLiteral("Lưu vào tệp"), {}, &MainWindow::SaveMemory);
    AddItem(memory, QStringLiteral("Tải từ tệp"), {}, &MainWindow::LoadMemory);
    AddItem(memory, QStringLiteral("Xóa một biến khỏi bộ nhớ"), {}, &MainWindow::DeleteVariable);
    file->addSeparator();
    AddItem(file, QStringLiteral("Thêm cửa sổ nữa"), QStringLiteral("Mở thêm cửa sổ giống hệt để thử đối chiếu"),
            &MainWindow::OpenAnotherWindow);
    // No slot is given, so AddItem's wrapper does not run and nothing touches the input's focus
    // once quitting has begun.
    QAction* quit =
        AddItem(file, QStringLiteral("Thoát khỏi chương trình"), QStringLiteral("Thoát ra khỏi chương trình"), nullptr);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    MarkClosesWindow(quit);
    connect(quit, &QAction::triggered, this, [] { QuitProgram(); });

    QMenu* edit = newMenu(QStringLiteral("&Sửa"));
    AddItem(edit, QStringLiteral("Xóa ô nhập"), {}, &MainWindow::ClearInput)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    AddItem(edit, QStringLiteral("Xóa ô kết quả"), QStringLiteral("Xóa ô kêt quả phía dưới"),
            &MainWindow::ClearHistory);

    QMenu* tools = newMenu(QStringLiteral("&Công cụ"));
    // Ctrl+1 to Ctrl+6 in the menu's order: letters with Ctrl are the formula fields' own editing keys.
    int toolKey = Qt::Key_1;
    // toolKey is captured by reference and moves on with each call, so the order of the calls
    // decides the keys: Equation gets Ctrl+1, Base Ctrl+5, Script Ctrl+6. A tool put in between
    // shifts those after it. The inner lambda copies only the window, as toolKey is gone once this
    // method returns.
    auto show = [this, &toolKey](QAction* action, ToolWindow window) {
        action->setShortcut(QKeySequence(Qt::CTRL | toolKey++));
        connect(action, &QAction::triggered, this, [window] { ShowToolWindow(window); });
    };
    show(AddItem(tools, QStringLiteral("Giải phương trình"), QStringLiteral("Giải phương trình bất kì"), nullptr),
         ToolWindow::Equation);
    show(AddItem(tools, QStringLiteral("Giải hệ Tuyến Tính"), QStringLiteral("Giải hệ tuyến tính bất kì"), nullptr),
         ToolWindow::LinearSystem);
    show(AddItem(tools, QStringLiteral("Đạo hàm / tích phân / giới hạn / cực trị"), QStringLiteral("Các công cụ khác"),
                 nullptr),
         ToolWindow::Tools);
    show(AddItem(tools, QStringLiteral("Vẽ đồ thị hàm số"), QStringLiteral("Vẽ độ thị của hàm số"), nullptr),
         ToolWindow::Graph);
    AddItem(tools, QStringLiteral("Tìm chính xác giai thừa ( n<5000)"), {}, &MainWindow::ExactFactorialCommand);
    AddItem(tools, QStringLiteral("Chuyển sang RPN"), {}, &MainWindow::ShowRpn);
    tools->addSeparator();
    QMenu* functions = newMenu(QStringLiteral("Hàm tự định nghĩa"), tools);
    AddItem(functions, QStringLiteral("Định nghĩa hàm mới"), {}, &MainWindow::DefineFunction);
    AddItem(functions, QStringLiteral("Danh sách các hàm tự định nghĩa"),
            QStringLiteral("Hiện danh sách các hàm tự định nghĩa"), &MainWindow::ListFunctions);
    AddItem(functions, QStringLiteral("Sửa một hàm đã tồn tại"), {}, &MainWindow::EditFunction);
    AddItem(functions, QStringLiteral("Xóa 1 hàm"), {}, &MainWindow::DeleteFunction);
    tools->addSeparator();
    show(AddItem(tools, QStringLiteral("Đổi hệ cơ số"), {}, nullptr), ToolWindow::Base);
    AddItem(tools, QStringLiteral("Chuyển về phân số"), {}, &MainWindow::ToFractionCommand);
    show(AddItem(tools, QStringLiteral("Soạn thảo kịch bản"), {}, nullptr), ToolWindow::Script);

    QMenu* options = newMenu(QStringLiteral("Tù&y chọn"));
    askAction_ = AddItem(options, QStringLiteral("Hỏi nếu biến chưa có trong bộ nhớ"), {}, &MainWindow::ToggleAsk);
    askAction_->setCheckable(true);
    // setChecked emits toggled, not triggered, so setting a starting tick here runs no slot.
    askAction_->setChecked(true);
    addResultsAction_ =
        AddItem(options, QStringLiteral("Thêm kết quả vào ô trạng thái"), {}, &MainWindow::ToggleAddResults);
    addResultsAction_->setCheckable(true);
    // Matches the initial value of addResults_; the two are tied together only when the user
    // toggles the item.
    addResultsAction_->setChecked(true);
    QMenu* angle = newMenu(QStringLiteral("Đơn vị đo lượng giác"), options);
    angle->menuAction()->setToolTip(QStringLiteral("Đổi đơn vị đo lượng giác trong tính toán"));
    // An action group is exclusive by default, so ticking one unit clears the other two.
    auto* angleGroup = new QActionGroup(this);
    const QString angleNames[] = {QStringLiteral("Rađian"), QStringLiteral("Độ"), QStringLiteral("Građian")};
    // The position in angleNames is the code handed to SetAngle: 0 for the first name, 2 for the
    // last. Reordering the names would change which unit each item sets.
    for (int code = 0; code < 3; ++code) {
        QAction* a =
            AddItem(angle, angleNames[code], QStringLiteral("Đổi đơn vị đo lượng giác trong tính toán"), nullptr);
        a->setCheckable(true);
        a->setChecked(code == 0);
        angleGroup->addAction(a);
        // SetAngle takes an argument and so does not fit AddItem's slot type; the lambda copies
        // the code and restores the focus itself.
        connect(a, &QAction::triggered, this, [this, code] {
            SetAngle(code);
            FocusInput();
        });
    }
    stayOnTopAction_ = AddItem(options, QStringLiteral("Luôn hiện trên cùng"), {}, &MainWindow::ToggleStayOnTop);
    stayOnTopAction_->setCheckable(true);
    primesAction_ = AddItem(options, QStringLiteral("Tải gói Số nguyên tố"), {}, &MainWindow::TogglePrimes);
    primesAction_->setCheckable(true);
    keepHistoryAction_ =
        AddItem(options, QStringLiteral("Ghi nhớ lịch sử khi thoát"), {}, &MainWindow::ToggleKeepHistory);
    keepHistoryAction_->setCheckable(true);
    keepHistoryAction_->setChecked(KeepHistory());
    // The option is the program's, so a tick set in another main window shows here too.
    connect(options, &QMenu::aboutToShow, this, [this] { keepHistoryAction_->setChecked(KeepHistory()); });

    QMenu* help = newMenu(QStringLiteral("&Hướng dẫn"));
    // The standard help key of the platform, F1 on Windows.
    AddItem(help, QStringLiteral("Hướng dẫn"), QStringLiteral("Giới thiệu và giúp đỡ"), &MainWindow::ShowHelp)
        ->setShortcut(QKeySequence::HelpContents);
}

void MainWindow::BuildSmallMenus() {
    // One menu serves both the compute button's arrow and the tray icon. Its items bypass AddItem,
    // so FindAction does not find them.
    smallMenu_ = new QMenu(this);
    smallMenu_->addAction(QStringLiteral("Hướng dẫn"), this, &MainWindow::ShowHelp);
    smallMenu_->addAction(QStringLiteral("Hiện ẩn cửa sổ"), this, &MainWindow::ToggleFirstWindow);
    smallMenu_->addSeparator();
    smallMenu_->addAction(QStringLiteral("Thoát khỏi chương trình"), this, [] { QuitProgram(); });
    computeButton_->setMenu(smallMenu_);

    // Also built without AddItem; the handler that opens this menu in BuildWidgets returns the
    // focus to the input after it closes.
    historyMenu_ = new QMenu(this);
    historyMenu_->addAction(QStringLiteral("Danh sách các biến"), this, &MainWindow::ListVariables);
    historyMenu_->addAction(QStringLiteral("Danh sách các hàm tự định nghĩa"), this, &MainWindow::ListFunctions);
    historyMenu_->addAction(QStringLiteral("Xóa ô kết quả"), this, &MainWindow::ClearHistory);
    historyMenu_->addAction(QStringLiteral("Xóa biến ans ( biến kết quả )"), this, &MainWindow::DeleteAns);
    historyMenu_->addAction(QStringLiteral("Xóa lịch sử"), this, &MainWindow::ForgetHistory);
    historyMenu_->addSeparator();
    QAction* copy = historyMenu_->addAction(QStringLiteral("Sao chép"), this, [this] {
        QTextCursor c = history_->textCursor();
        if (!c.hasSelection()) {
            // With nothing selected, the line under the right click is copied. The position was
            // stored just before the menu opened. Only the local cursor moves, so the view shows
            // no new selection.
            c = history_->cursorForPosition(viewerMenuPos_);
            c.select(QTextCursor::BlockUnderCursor);
        }
        // Qt separates lines in selected text with U+2029, which other programs may not show as a
        // line break. Selecting a block can also take in the separator before it, and trimming
        // removes the break that this would leave in front.
        QApplication::clipboard()->setText(
            c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).trimmed());
    });
    copy->setShortcut(QKeySequence::Copy);
    historyMenu_->addAction(QStringLiteral("Chọn tất cả"), history_, &QTextEdit::selectAll);
}

void MainWindow::BuildTray() {
    // May be called repeatedly: it does nothing when the icon exists or the desktop has no tray.
    // ToggleFirstWindow calls it again in case a tray has appeared since the window was built.
    if (trayIcon_ || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    trayIcon_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayIcon_->setToolTip(QStringLiteral("Quorbel - Tevanin"));
    trayIcon_->setContextMenu(smallMenu_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click toggles the window. Other activations, such as the one that opens the
        // context menu, are ignored.
        if (reason != QSystemTrayIcon::Trigger) return;
        // Toggles the window that owns this icon, whereas the menu's show and hide item acts on
        // the first window. The test below then sees the new state, so raising happens only after
        // showing.
        setVisible(!isVisible());
        if (isVisible()) {
            raise();
            activateWindow();
        }
    });
    trayIcon_->show();
}

// ---- listings and memory ----

void MainWindow::ListVariables() {
    // Adds a fresh listing on top; earlier listings stay below it, as a record of the memory
    // before a change.
    InsertListing(MemoryListing());
}
void MainWindow::ListFunctions() {
    InsertListing(FunctionListing());
}

void MainWindow::ResetMemory() {
    Memory().Reset();
    ListVariables();
}

void MainWindow::SaveMemory() {
    int filter = -1;
    const QString name = CurrentUiHost().SaveFileName(this, QStringLiteral("Chọn nơi lưu tệp"), {}, {}, filter, true);
    // An empty name means no file was chosen, and nothing is written.
    if (name.isEmpty()) return;
    if (const SaveResult saved = Memory().SaveToFile(S(name)); !saved.ok())
        CurrentUiHost().ShowMessage(saved.failure()->Message());
}

void MainWindow::LoadMemory() {
    const QString name = CurrentUiHost().OpenFileName(this, QStringLiteral("Chọn file để mở"));
    // Skipped for an empty name, but the variables are listed either way.
    if (!name.isEmpty()) Memory().LoadFromFile(S(name));
    ListVariables();
}

void MainWindow::DeleteVariable() {
    ChoiceRequest request{"Xóa biến", "Xóa 1 biến khỏi bộ nhớ", "Chọn biến cần xóa rồi nhấn Ôkiê", {"không xóa nữa"}};
    // Entry 0 is the refusal, so variables start at 1. With a and b stored, choosing 2 deletes b,
    // and 0 or a negative answer deletes nothing. Deleting by name avoids converting this shifted
    // index back into a memory position.
    for (int i = 0; i < Memory().count(); ++i) request.choices.push_back(Memory()[i].name);
    const int chosen = CurrentUiHost().Choose(request);
    if (chosen > 0 && chosen < static_cast<int>(request.choices.size()))
        Memory().Delete(request.choices[static_cast<std::size_t>(chosen)]);
    ListVariables();
}

void MainWindow::DeleteAns() {
    // Unlike DeleteVariable, this prints no listing.
    Memory().Delete("ans");
}

// ---- user functions ----

void MainWindow::DefineFunction() {
    const std::string text = AskHost("Nhập 1 định nghĩa hàm mới", "Nhập dạng Hamso(a,b)=a*b", "Tenham(a,b)=a^2+b^2");
    // An empty answer leaves the functions as they are and prints no listing.
    if (text.empty()) return;
    UserFunctions().Define(text);
    ListFunctions();
}

void MainWindow::EditFunction() {
    // A standard exception from anywhere in the block, the dialogs included, ends in a message
    // instead of leaving the slot, and the listing below still follows.
    try {
        ChoiceRequest request{"Sửa một hàm bộ nhớ hàm",
                              "Bạn chọn hàm số để sửa nào!",
                              "Tích vào hàm muốn sửa rồi chọn OK, nếu hủy thì bọn bỏ qua",
                              {"Bỏ qua không sửa nữa"}};
        // As in DeleteVariable, entry 0 declines. The others are whole definitions, not just
        // names, and the chosen text is what identifies the function to the store.
        for (const std::string& d : UserFunctions().definitions()) request.choices.push_back(d);
        const int chosen = CurrentUiHost().Choose(request);
        if (chosen > 0 && chosen < static_cast<int>(request.choices.size())) {
            const std::string old = request.choices[static_cast<std::size_t>(chosen)];
            UserFunctions().DeleteDefinition(old);
            UserFunctions().Define(AskHost("Mời you sửa hàm", "Gỏ lại định nghĩa cho hàm đi bạn", old));
        }
    } catch (const std::exception&) {
        CurrentUiHost().ShowMessage("Chỉ cho làm ở Vista thôi, hehe, chịu khó vào sửa trong file function.txt vậy nhé");
    }
    ListFunctions();
}

void MainWindow::DeleteFunction() {
    ChoiceRequest request{"Xóa hàm khỏi bộ nhớ hàm",
                          "Bạn chọn hàm số để xóa nào!",
                          "Tích vào hàm muốn xóa rồi chọn OK, nếu hủy thì bọn bỏ qua",
                          {"Bỏ qua không xóa"}};
    // The definitions follow the declining entry, so the first one is choice 1; 0, a negative
    // number or one past the end deletes nothing.
    for (const std::string& d : UserFunctions().definitions()) request.choices.push_back(d);
    const int chosen = CurrentUiHost().Choose(request);
    if (chosen > 0 && chosen < static_cast<int>(request.choices.size()))
        UserFunctions().DeleteDefinition(request.choices[static_cast<std::size_t>(chosen)]);
    ListFunctions();
}

// ---- number tools ----

void MainWindow::ExactFactorialCommand() {
    const std::optional<std::string> answer = CurrentUiHost().InputBox(
        std::string(msg::FactorialCaption), std::string(msg::FactorialPrompt), std::string(msg::FactorialDefault));
    // Only a missing answer counts as cancelled. An empty string is still an answer and goes on to
    // the command, which decides whether it is valid.
    if (!answer) {
        messagePanel_->setText(Q(std::string(msg::Cancelled)));
        return;
    }
    CommandResult r;
    // The lambda refers to local variables, and r is checked on the next line, so the work has to
    // be over when this call returns.
    RunLongWork(statusBar_, [&] { r = FactorialCommandLine(*answer); });
    if (!r.ok()) {
        // When ClosingAfterLongWork() holds, the failure is dropped, so that no message box
        // appears during closing.
        if (!ClosingAfterLongWork()) CurrentUiHost().ShowMessage(r.errorMessage);
        return;
    }
    // Only the result is inserted, left-aligned, without the input line above it that Compute
    // adds.
    InsertTop(Q(r.display), kResultColour);
}

void MainWindow::ShowRpn() {
    // Works on the text as it stands in the field, whether or not it has been computed. A failure
    // goes to the message panel and leaves the history pane unchanged.
    const CommandResult r = RpnLine(S(inputList_->currentText()));
    if (r.ok())
        InsertTop(Q(r.display), kResultColour);
    else
        messagePanel_->setText(Q(r.ErrorReport()));
}

void MainWindow::ToFractionCommand() {
    const std::string input = S(inputList_->currentText());
    if (input.empty()) return;
    const CommandResult r = FractionOf(input);
    if (r.ok())
        previewEdit_->setText(Q(r.display));
    else
        messagePanel_->setText(Q(std::string(msg::StatusErrorPrefix) + r.errorMessage));
}

// ---- options ----

void MainWindow::ToggleAsk() {
    // AskForMissingVariables returns a reference, so this assigns the engine's setting itself. The
    // action has already flipped its tick when the slot runs.
    AskForMissingVariables() = askAction_->isChecked();
}
void MainWindow::ToggleAddResults() {
    addResults_ = addResultsAction_->isChecked();
}

void MainWindow::ToggleStayOnTop() {
    // Read before the flag changes, because Qt hides a window when its flags are set. Without
    // showing it again, a visible window would vanish; a hidden one stays hidden.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTopAction_->isChecked());
    if (wasVisible) show();
}

void MainWindow::TogglePrimes() {
    const CommandResult r = SetPrimeTableLoaded(primesAction_->isChecked());
    if (!r.ok()) CurrentUiHost().ShowMessage(r.errorMessage);
}

void MainWindow::SetAngle(int code) {
    SetAngleUnit(code);
}

// ---- windows ----

void MainWindow::ShowHelp() {
    // The window has to exist before it can be placed, and is placed before it is shown so that it
    // does not jump on screen.
    CreateHelpWindow();
    PlaceAtFirstShowing(TheHelpWindow());
    ShowHelpWindow();
}

void MainWindow::ToggleFirstWindow() {
    // Acts on the first window even when chosen from another one. A minimised window counts as not
    // shown, so it is restored instead of hidden.
    MainWindow* first = First();
    if (!first) return;
    if (first->isVisible() && !first->isMinimized()) {
        // Hidden only where a tray icon brings it back (the tray may come or go while the program runs);
        // elsewhere it goes to the task bar.
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            // Makes sure there is an icon to bring the window back before it disappears.
            first->BuildTray();
            first->hide();
        } else {
            first->showMinimized();
        }
        return;
    }
    // Undoes hiding as well as minimising; raising and activating then put the window in front
    // with the keyboard.
    first->showNormal();
    first->raise();
    first->activateWindow();
}

void MainWindow::ClearInput() {
    inputList_->setEditText(QString());
    // Comes last, because changing the input text first runs PreviewInput, which may write to the
    // preview.
    previewEdit_->clear();
}

void MainWindow::CopyPreview() {
    QApplication::clipboard()->setText(previewEdit_->text());
}

void MainWindow::FocusInput() {
    inputList_->setFocus(Qt::OtherFocusReason);
    // Leaves the text unselected, so that typing adds to the expression. Compute selects it all
    // afterwards when the next input should replace it.
    inputList_->lineEdit()->deselect();
}

// The caption must match exactly, including the mnemonic's ampersand: "&Hướng dẫn" is the menu and
// "Hướng dẫn" the item inside it. The first match in order of creation wins, and an unknown
// caption gives null.
QAction* MainWindow::FindAction(const QString& caption) const {
    for (QAction* a : actions_)
        if (a->text() == caption) return a;
    return nullptr;
}

} // namespace drovane::ui
