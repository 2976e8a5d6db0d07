// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace drovane::app {

// "--help" and "--version" (the manual page is made from them) answer on `out` before any window or
// display is needed; true when one of them was given and the program should end. Every other argument
// is the toolkit's, and without arguments the program starts as always.
bool AnswerInfoOption(int argc, char** argv, std::ostream& out);

} // namespace drovane::app
