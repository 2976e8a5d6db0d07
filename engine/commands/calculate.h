// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/commands/command_result.h"

namespace drovane {

// One press of the main window's "Tính" (Enter), shared by the window and the terminal: evaluates with
// substitution and asking switched on, then keeps the result in `ans`. `result` is the text EvalToText
// returned, `display` FormatListText of it.
using Calculation = CommandResult;

// Empty input: nothing happens (Status::Empty). On success `ans` becomes result (the full values, not the
// rounded display) + "," + its old value (cut at an element's end near 500 characters when longer than
// 1000), or result alone when `ans` was absent or empty; on failure
// nothing but the assignments made before the error changes. AskForMissingVariables is restored in
// both cases. A stop request made before the call is forgotten. `ask` false (the terminal's --no-ask)
// lets missing variables stand for 0 instead of asking. A user-function definition ("F(x)=x^2+1", a name
// that is no built-in) defines the function instead: `display` is the definition, ans is left alone.
// Display::Written leaves `display` empty where it would be FormatListText(result), for a caller that
// writes the shown form itself through WriteListText, and ans to KeepAnswer, called once the result is
// written: a long list is then held once.
enum class Display { Made, Written };
Calculation Calculate(std::string input, bool ask = true, Display display = Display::Made);
// After Calculate(…, Display::Written): ans as Calculate(…, Display::Made) leaves it, the result taken
// into it (c.result is left empty).
void KeepAnswer(Calculation& c);

// "F(x)=x^2+1" or "Area(r)=pi*r^2" as a student types it: a name that is no built-in, its parameters, "="
// and a body. `definition` is the line as stored: comments and outer blanks cut, the name's first letter
// capital, as a call finds it.
bool TypedDefinition(const std::string& input, std::string& definition);

} // namespace drovane
