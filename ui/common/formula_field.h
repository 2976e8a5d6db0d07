#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

namespace drovane::ui {

// Where the name that "(" typed at the caret would follow starts: the run of ASCII letters just before the
// caret, when it begins with a lower-case letter; -1 when there is none to capitalise.
int NameToCapitalise(const QString& text, int caret);

// A formula field of any window: typing "(" after a name gives the name an upper-case first letter
// ("sin(" becomes "Sin("). Only "(" does, so "5x1" and "ln2" stay as typed, and a key typed over a
// selection replaces it as in any field.
void CapitaliseFunctionNames(QLineEdit* edit);
// The same for an editable combo box, whose keys may reach the box before its line edit.
void CapitaliseFunctionNames(QComboBox* box);

// What every formula field has: the capitalising above and name completion (name_completer.h). The
// completer goes on last, so that its open list answers Up, Down, Tab and Enter before the field's other
// filters (the main input's recall, a window's default button).
void MakeFormulaField(QLineEdit* edit);
void MakeFormulaField(QComboBox* box);

} // namespace drovane::ui
