// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "ui/common/dialogs.h"       // Q() and S()
#include "ui/common/formula_field.h" // every tool window has formula fields

class QLineEdit;
class QWidget;

namespace drovane::ui {

// Whole and decimal numbers read strictly; a text that is not one raises EInOutError.
int StrictInt(const QString& text);
double StrictFloat(const QString& text);

// Lines of an engine report as the text of a multi-line field.
QString JoinLines(const std::vector<std::string>& lines);

// Runs one command; an engine or conversion error ends it and is shown in a message box.
void RunCommand(const std::function<void()>& command);

} // namespace drovane::ui
