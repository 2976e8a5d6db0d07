// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace drovane {

// EvalToText's shortcut for the commonest lines: numbers, "+ - * / ^", brackets and built-in functions
// of one number, with nothing for the normaliser to rewrite and no implicit product. `text` is as
// StripComments leaves it. For such a line: true, the result text in `result`, the very steps, values
// and errors of the general path. For any other: false, having done nothing that shows.
bool EvalPlainArithmetic(const std::string& text, std::string& result);

} // namespace drovane
