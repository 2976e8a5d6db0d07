// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/commands/command_result.h"

#include "engine/core/messages.h"

namespace drovane {

// Puts a result's error into three owned strings, the report line last; status is not checked
// here.
std::vector<std::string> CommandResult::ErrorLines() const {
    return {std::string(msg::ErrorRule), std::string(msg::ErrorHeading), ErrorReport()};
}

} // namespace drovane
