// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drovane {

// One name offered while typing.
struct Completion {
    enum class Kind { Builtin, UserFunction, Variable };
    std::string name;  // what replaces the typed start of the name
    std::string label; // "Nck(n,k) — số tổ hợp chập k của n"
    Kind kind = Kind::Builtin;
    bool function() const { return kind != Kind::Variable; } // accepting it adds "("
};

// Where the name that ends at byte `caret` of `text` starts, or npos when no list should open there:
// fewer than two letters typed, or the caret inside a number, a quoted text or a comment.
std::size_t CompletionStart(std::string_view text, std::size_t caret);

// The built-in functions, user functions and stored variables whose names start with `prefix`, letter
// case aside (the tokenizer sets the first letter anyway), sorted by name.
std::vector<Completion> CompletionsFor(std::string_view prefix);

// Both at once: the candidates for the name being typed at `caret`, and in `start` where it begins.
std::vector<Completion> CompletionsAt(std::string_view text, std::size_t caret, std::size_t& start);

} // namespace drovane
