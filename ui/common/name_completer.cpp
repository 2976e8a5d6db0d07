// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/name_completer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>

#include "engine/commands/completion.h"
#include "ui/common/dialogs.h" // Q() and S()

namespace drovane::ui {
namespace {

// Offers completions for the name before the caret of a line edit in a popup list. The field's
// textEdited signal runs Update, which asks CompletionsAt for matches, keeps the span of the typed
// name in start_ and caret_, and fills and shows the list. While the list is open the event filter
// takes its keys, and Accept replaces the kept span with the chosen name. The span holds only as
// long as the caret stays at caret_, so a caret move without an edit hides the list.
constexpr int kNameRole = Qt::UserRole;
constexpr int kFunctionRole = Qt::UserRole + 1;
constexpr int kVisibleRows = 8;

// The list is a tool-tip window: it never takes the focus, so every key reaches the field first and the
// field's own filters (the capitalising of names, the main input's recall) keep working.
class NameCompleter : public QObject {
public:
    explicit NameCompleter(QLineEdit* edit) : QObject(edit), edit_(edit) {
        setObjectName(QStringLiteral("NameCompleter"));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &NameCompleter::Update);
        connect(edit, &QLineEdit::cursorPositionChanged, this, [this] {
            if (!accepting_ && list_ && list_->isVisible() && edit_->cursorPosition() != caret_) Hide();
        });
    }
    // MakeList creates the list without a parent, so it has to be deleted here; before the first
    // opening it is null, which delete ignores.
    ~NameCompleter() override { delete list_; }
    NameCompleter(const NameCompleter&) = delete;
    NameCompleter& operator=(const NameCompleter&) = delete;

    QListWidget* list() const { return list_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return OnKey(static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride: {
            // The open list's keys are its own, before the window's shortcuts (Esc closes the window).
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Accepting the override makes Qt send the key on as a KeyPress, which OnKey then
            // handles.
            if (Open() && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) event->accept();
            return false;
        }
        case QEvent::FocusOut:
        case QEvent::Hide:
            Hide();
            return false;
        default:
            return false;
        }
    }

private:
    bool Open() const { return list_ && list_->isVisible(); }

    bool OnKey(QKeyEvent* key) {
        if (!Open()) return false;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Returning true keeps the key from the field, so Return does not also emit
            // returnPressed and Tab does not move the focus.
            Accept(list_->currentItem());
            return true;
        case Qt::Key_Escape:
            Hide();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const int step = key->key() == Qt::Key_Up       ? -1
                             : key->key() == Qt::Key_Down   ? 1
                             : key->key() == Qt::Key_PageUp ? -kVisibleRows
                                                            : kVisibleRows;
            // The row stops at the ends instead of wrapping: Page Down from row 2 of 5 gives
            // clamp(10, 0, 4) = 4. The upper bound is at least 0 because Update hides the list
            // when there are no matches.
            const int row = std::clamp(list_->currentRow() + step, 0, list_->count() - 1);
            list_->setCurrentRow(row);
            return true;
        }
        default:
            return false; // typing goes on in the field; textEdited brings the list up to date
        }
    }

    void Update() {
        // The insertion made by Accept must not open the list again.
        if (accepting_) return;
        const QString text = edit_->text();
        const std::string before = S(text.left(edit_->cursorPosition()));
        std::size_t start = 0;
        // The engine counts bytes and the field counts characters, so the caret is passed as the
        // size of the converted text before it.
        const std::vector<Completion> items = CompletionsAt(S(text), before.size(), start);
        if (items.empty()) {
            Hide();
            return;
        }
        // Names are ASCII, so the start in bytes counts the characters of the name as well.
        start_ = edit_->cursorPosition() - static_cast<int>(before.size() - start);
        // With "é+sq", é taking two bytes, before has 5 bytes and the name starts at byte 3;
        // start_ is then 4 - (5 - 3) = 2, the right character position.
        caret_ = edit_->cursorPosition();
        MakeList();
        list_->clear();
        for (const Completion& c : items) {
            auto* item = new QListWidgetItem(Q(c.label), list_);
            // The label is what the user reads; Accept inserts the bare name kept here.
            item->setData(kNameRole, Q(c.name));
            item->setData(kFunctionRole, c.function());
        }
        list_->setCurrentRow(0);
        // Needs the filled list, since width and row height are measured from its items.
        Place();
        list_->show();
    }

    void MakeList() {
        if (list_) return;
        list_ = new QListWidget;
        list_->setObjectName(QStringLiteral("NameCompletionList"));
        list_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        // Activating the list would take the focus from the field, and its FocusOut would hide the
        // list at once.
        list_->setAttribute(Qt::WA_ShowWithoutActivating);
        list_->setFocusPolicy(Qt::NoFocus);
        list_->setFont(edit_->font());
        // Place relies on this when it multiplies the height of row 0 by the row count.
        list_->setUniformItemSizes(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(list_, &QListWidget::itemClicked, this, &NameCompleter::Accept);
    }

    void Place() {
        const int rows = std::min(list_->count(), kVisibleRows);
        const int rowHeight = list_->sizeHintForRow(0);
        int width = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 8;
        if (list_->count() > kVisibleRows) width += list_->verticalScrollBar()->sizeHint().width();
        const QRect caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QPoint at = edit_->mapToGlobal(QPoint(caret.left(), edit_->height()));
        if (const QScreen* screen = edit_->screen()) {
            const QRect area = screen->availableGeometry();
            width = std::min(width, area.width());
            // The inner max keeps the clamp range valid when the list is as wide as the screen:
            // for 0 to 1919 and width 1920 the upper bound would be -1.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width)));
        }
        list_->setGeometry(at.x(), at.y(), width, rows * rowHeight + 2 * list_->frameWidth());
    }

    void Accept(QListWidgetItem* item) {
        if (!item) return;
        QString name = item->data(kNameRole).toString();
        const QString text = edit_->text();
        // No second bracket is added when one already follows the caret; at the end of the text
        // mid gives an empty string, so a function gets its bracket.
        if (item->data(kFunctionRole).toBool() && text.mid(caret_, 1) != QLatin1String("(")) name += '(';
        Hide();
        // Selecting moves the caret and inserting edits the text; the flag keeps both signal
        // handlers still meanwhile.
        accepting_ = true;
        // Through the edit's own editing, so undo and the text signals see an ordinary change.
        edit_->setSelection(start_, caret_ - start_);
        edit_->insert(name);
        accepting_ = false;
    }

    void Hide() {
        if (list_) list_->hide();
    }

    QLineEdit* edit_;
    QListWidget* list_ = nullptr;
    int start_ = 0, caret_ = 0;
    bool accepting_ = false;
};

// The class has no Q_OBJECT macro, so the object name is what tells the completer from other
// children; it must match the constructor's.
NameCompleter* CompleterOf(QLineEdit* edit) {
    return edit->findChild<NameCompleter*>(QStringLiteral("NameCompleter"), Qt::FindDirectChildrenOnly);
}

} // namespace

void AttachNameCompleter(QLineEdit* edit, QWidget* keys) {
    NameCompleter* c = CompleterOf(edit);
    if (!c) c = new NameCompleter(edit);
    // The filter ignores which object sent the event, so this widget's FocusOut and Hide close the
    // list too.
    if (keys) keys->installEventFilter(c);
}

QListWidget* NameCompleterList(QLineEdit* edit) {
    NameCompleter* c = CompleterOf(edit);
    return c ? c->list() : nullptr;
}

} // namespace drovane::ui
