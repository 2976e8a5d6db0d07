// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "engine/core/number_text.h"

namespace drovane {

// A bound, point, step or size that a tool takes from a field or an option: any expression, stored
// variables read (a missing one asked for, or an error, as ToolScope has it). A text that is no number
// and no expression, or whose value is no finite number, is an EInOutError naming the field:
// "<field>: '<text>' không phải là số thực hợp lệ". Other errors of the evaluation name the field too.
Extended FieldValue(const std::string& text, std::string_view field);
// The same, rounded half to even and held to the int range: a count or a number of subdivisions.
int FieldInteger(const std::string& text, std::string_view field);

} // namespace drovane
