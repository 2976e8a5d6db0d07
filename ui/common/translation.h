// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace drovane::ui {

// The program's title, on its main window and on every box it opens.
QString ProgramTitle();

// Qt's own texts in the program (file choosers, standard buttons, edit menus) in Vietnamese, from
// ui/common/qt_vi.ts, which the build compiles into the program. Safe to call more than once.
void InstallQtTranslation();

} // namespace drovane::ui
