// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

#include <editline/readline.h>

namespace drovane::cli {

// The prompt's line editor (libedit), opened when a prompt starts: a run on arguments or on piped input
// never loads it, nor the terminal libraries it brings along. Its functions and variables as the
// library has them.
struct LineEditor {
    decltype(&::readline) readline{};
    decltype(&::add_history) addHistory{};
    decltype(&::stifle_history) stifleHistory{};
    decltype(&::rl_completion_matches) completionMatches{};
    decltype(&::rl_line_buffer) lineBuffer{};
    decltype(&::rl_basic_word_break_characters) wordBreakCharacters{};
    decltype(&::rl_attempted_completion_function) attemptedCompletionFunction{};
    decltype(&::rl_attempted_completion_over) attemptedCompletionOver{};
    decltype(&::rl_completion_append_character) completionAppendCharacter{};
};

// Null when the library cannot be opened; `why` then holds what the loader said.
const LineEditor* OpenLineEditor(std::string& why);

} // namespace drovane::cli
