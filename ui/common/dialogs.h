// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QButtonGroup;
class QDialogButtonBox;

namespace drovane::ui {

QString Q(const std::string& text);
std::string S(const QString& text);

// A modal input box: OK gives the edited text, Cancel the default text.
class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    InputBoxDialog(const QString& caption, const QString& prompt, const QString& defaultText,
                   QWidget* parent = nullptr);
    QString answer() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
    QString defaultText_;
};

// A modal box with a title line, a text and mutually exclusive choices, the first pre-selected.
class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Buttons { Okie, OkCancel };
    ChoiceDialog(const QString& caption, const QString& title, const QString& text, const QStringList& choices,
                 Buttons buttons, bool footer, QWidget* parent = nullptr);
    // The choice selected now, whatever closes the dialog.
    int selected() const;
    void select(int index);

private:
    QButtonGroup* group_;
};

// The active window, for parenting dialogs; nullptr when none.
QWidget* DialogParent();

} // namespace drovane::ui
