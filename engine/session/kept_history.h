// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/store/file_report.h"

namespace drovane {

// The desktop program's start and end: the option into KeepHistory() and, when it is on, the kept
// history into History(); at the end the history is saved, or with the option off a kept file is
// emptied, so that nothing of this run or an earlier one comes back.
void LoadKeptHistory();
SaveResult SaveKeptHistory();
// "Xóa lịch sử": the history of this run and the kept file are emptied at once.
SaveResult ForgetHistory();
// "Ghi nhớ lịch sử khi thoát" ticked or not: kept in the settings file at once.
SaveResult SetKeepHistory(bool keep);

} // namespace drovane
