// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/core/text_stack.h"

namespace drovane {

// Replaces variable tokens by their values, asking the host for missing ones.
void AskMissingVariables(TextStack& tokens, const std::string& excludedName);

} // namespace drovane
