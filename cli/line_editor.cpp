// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/line_editor.h"

#include "engine/core/shared_library.h"

namespace drovane::cli {

// Loads the line-editing library on the first call and hands out one table of its functions and
// variables. The library, the table and the outcome are static, so later calls repeat the first
// result without binding again. The caller gets a pointer it must not free, and why is written
// only on failure.
const LineEditor* OpenLineEditor(std::string& why) {
    static SharedLibrary library(DROVANE_EDIT_SONAME);
    static LineEditor editor;
    static const bool ok = library.Bind(editor.readline, "readline") &&
                           library.Bind(editor.addHistory, "add_history") &&
                           library.Bind(editor.stifleHistory, "stifle_history") &&
                           library.Bind(editor.completionMatches, "rl_completion_matches") &&
                           library.Bind(editor.lineBuffer, "rl_line_buffer") &&
                           library.Bind(editor.wordBreakCharacters, "rl_basic_word_break_characters") &&
                           library.Bind(editor.attemptedCompletionFunction, "rl_attempted_completion_function") &&
                           library.Bind(editor.attemptedCompletionOver, "rl_attempted_completion_over") &&
                           library.Bind(editor.completionAppendCharacter, "rl_completion_append_character");
    if (!ok) why = library.error();
    return ok ? &editor : nullptr;
}

} // namespace drovane::cli
