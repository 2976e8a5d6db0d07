// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace drovane {

// The examples of the main window's input list, in the order it shows them.
extern const char* const kMainExamples[46];

} // namespace drovane
