// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace drovane::ui {

// The program's icon, for its windows and the tray.
QIcon ProgramIcon();

} // namespace drovane::ui
