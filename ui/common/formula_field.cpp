// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/formula_field.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/common/name_completer.h"

namespace drovane::ui {
namespace {

// Where the name that "(" typed at the caret would follow starts: the run of ASCII letters just before the
// caret, when it begins with a lower-case letter; -1 when there is none to capitalise.
int NameToCapitalise(const QString& text, int caret) {
    auto isAsciiLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (caret < 0 || caret > text.size()) return -1;
    int start = caret;
    while (start > 0 && isAsciiLetter(text[start - 1])) --start;
    if (start == caret || text[start] < u'a' || text[start] > u'z') return -1;
    return start;
}

// Acts before the key reaches the edit, which then inserts the "(" as usual.
class Capitaliser : public QObject {
public:
    Capitaliser(QLineEdit* edit, QObject* parent) : QObject(parent), edit_(edit) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != QLatin1String("(") ||
            edit_->isReadOnly())
            return false;
        // The bracket replaces the selection: the name that counts is the one left before the caret.
        if (edit_->hasSelectedText()) edit_->del();
        const int caret = edit_->cursorPosition();
        const int start = NameToCapitalise(edit_->text(), caret);
        if (start < 0) return false;
        edit_->setSelection(start, 1);
        edit_->insert(edit_->selectedText().toUpper()); // an edit step of its own, so that undo keeps it
        edit_->setCursorPosition(caret);
        return false;
    }

private:
    QLineEdit* edit_;
};

void CapitaliseFunctionNames(QLineEdit* edit) {
    edit->installEventFilter(new Capitaliser(edit, edit));
}

void CapitaliseFunctionNames(QComboBox* box) {
    QLineEdit* edit = box->lineEdit();
    if (!edit) return;
    auto* capitaliser = new Capitaliser(edit, edit);
    edit->installEventFilter(capitaliser);
    box->installEventFilter(capitaliser);
}

} // namespace

constexpr const char* kFormulaField = "drovaneFormulaField";

void MakeFormulaField(QLineEdit* edit) {
    edit->setProperty(kFormulaField, true);
    CapitaliseFunctionNames(edit);
    AttachNameCompleter(edit);
}

void MakeFormulaField(QComboBox* box) {
    box->setProperty(kFormulaField, true);
    box->lineEdit()->setProperty(kFormulaField, true);
    CapitaliseFunctionNames(box);
    AttachNameCompleter(box->lineEdit(), box);
}

bool IsFormulaField(const QWidget* widget) {
    return widget && widget->property(kFormulaField).toBool();
}

} // namespace drovane::ui
