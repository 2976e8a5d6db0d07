// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QMessageBox>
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

// The title the window manager shows for the window: its own, then the program's name, as Qt puts them together.
QString ShownTitle(const QWidget* window);
// The width a window needs for its whole shown title in the title bar beside the frame's buttons, at most the
// width of its screen's available area.
int TitleWidth(const QWidget* window);

// A message box at least as wide as its title needs.
class MessageBox : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
};

// The active window, for parenting dialogs; nullptr when none.
QWidget* DialogParent();

} // namespace drovane::ui
