// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QListWidget;
class QWidget;

namespace drovane::ui {

// Name completion for a formula field: after two letters of a name a small list under the caret offers the
// matching built-ins, user functions and variables with their forms and descriptions (the engine's
// CompletionsAt). Typing goes on into the field and the list follows it; Tab or Enter takes the highlighted
// name ("(" added after a function), Up and Down move in the list, Esc closes it. With no list open every
// key does what it did before. The list belongs to the field and goes with it.
// `keys`: a widget whose key events reach the edit only through it, as an editable combo box is for its
// line edit (it has the focus and takes Tab for itself); the list answers its keys as well.
void AttachNameCompleter(QLineEdit* edit, QWidget* keys = nullptr);

// The list of a field, for tests: nullptr before the first one opened.
QListWidget* NameCompleterList(QLineEdit* edit);

} // namespace drovane::ui
