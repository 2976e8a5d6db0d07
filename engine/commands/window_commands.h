// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/commands/command_result.h"

// The calculator window's commands as text in, text out, so that the window and the terminal show the
// same lines and the window only moves texts between its fields.
namespace drovane {

// Every command below answers in the one shape of command_result.h.

// Live evaluation while typing: nothing is asked, missing variables stand for 0, and an assignment is made
// as it is typed ("a=5" stores 5 in a before "Tính"); `ans` and the history are left alone. Empty for an
// aggregate-form word, a function definition (only "Tính" defines it) or past the time limit (nothing to show);
// `display` is FormatListText of `result`.
using LiveResult = CommandResult;
// Typing never waits: an evaluation still running after this long gives up.
inline constexpr std::chrono::milliseconds kLiveEvaluationLimit{150};
LiveResult LiveEvaluate(const std::string& input);

// A press of "Tính" is Calculate of calculate.h.

// The listings, read downwards: dashes, a heading, one line each, dashes.
// At most kMemoryListingLimit variables, then a line with how many more there are: a store of a million
// names would keep the window from appearing for many seconds.
inline constexpr int kMemoryListingLimit = 10000;
std::vector<std::string> MemoryListing();
std::vector<std::string> FunctionListing();

// `display` "RPN stack: 1,2,3,*,+" for the unchanged input.
CommandResult RpnLine(const std::string& input);
// `display` ToFraction of the input's value, evaluated without substitution.
CommandResult FractionOf(const std::string& input);
// `display` the history line "n!=digits" for an answer that must be a whole decimal number.
CommandResult FactorialCommandLine(const std::string& answer);
// Loads "prime.txt" or unloads the table.
CommandResult SetPrimeTableLoaded(bool loaded);

} // namespace drovane
