#pragma once

#include <string>

#include "engine/core/stack.h"

namespace drovane {

// Replaces variable tokens by their values, asking the host for missing ones.
void AskMissingVariables(stack& tokens, const std::string& excludedName);

} // namespace drovane
