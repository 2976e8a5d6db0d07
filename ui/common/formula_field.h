// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;
class QLineEdit;
class QWidget;

namespace drovane::ui {

// What every formula field has: typing "(" after a name gives the name an upper-case first letter ("sin("
// becomes "Sin("; only "(" does, so "5x1" and "ln2" stay as typed, and a key typed over a selection replaces
// it as in any field), and name completion (name_completer.h). The completer goes on last, so that its open
// list answers Up, Down, Tab and Enter before the field's other filters (the main input's recall, a window's
// default button). An editable combo box gets both for its line edit, whose keys may reach the box first.
void MakeFormulaField(QLineEdit* edit);
void MakeFormulaField(QComboBox* box);
// True for a field made with MakeFormulaField (the line edit, or the editable box it belongs to).
bool IsFormulaField(const QWidget* widget);

} // namespace drovane::ui
