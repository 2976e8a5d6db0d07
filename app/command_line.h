// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "engine/session/session.h"

namespace drovane::app {

// "--help" and "--version" (the manual page is made from them) answer on `out` before any window or
// display is needed; true when one of them was given and the program should end. Every other argument
// is the toolkit's, and without arguments the program starts as always.
bool AnswerInfoOption(int argc, char** argv, std::ostream& out);

// "--memory FILE" and "--functions FILE" (also "--memory=FILE"): the session's files, in place of those in
// the user's data folder. They are taken out of argv, the rest left to the toolkit. False, with a message
// on `err`, when a value is missing.
bool TakeFileOptions(int& argc, char** argv, SessionFiles& files, std::ostream& err);

} // namespace drovane::app
