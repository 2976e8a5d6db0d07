// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/commands/completion.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/functions.h"
#include "engine/core/number_text.h"
#include "engine/core/text_helpers.h"
#include "engine/session/engine_state.h"

namespace drovane {
namespace {

// Offers names while the user types: it finds where the word at the caret begins, gathers the
// built-in functions, user functions and stored variables that start with it, and returns them in
// one sorted list. CompletionsAt chains the two steps and gathers nothing when the first finds no
// word. The session's functions and variables are read afresh on each call, and the entries own
// copies of their texts. Letter tests and case folding cover ASCII only, so the locale plays no
// part.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithFolded(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(name[i]) != Lower(prefix[i])) return false;
    return true;
}

// A long list value (ans) would make the line as wide as the screen.
std::string Shortened(std::string text) {
    constexpr std::size_t kWidth = 60;
    if (text.size() <= kWidth) return text;
    // The width counts bytes, and UTF-8 continuation bytes are 10xxxxxx: with a two-byte letter at
    // bytes 59 and 60, the cut moves back from 60 to 59 and drops that letter whole.
    std::size_t cut = kWidth;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut; // not inside a character
    return text.substr(0, cut) + "…";
}

} // namespace

std::size_t CompletionStart(std::string_view text, std::size_t caret) {
    if (caret > text.size()) return std::string_view::npos;
    // The run of name and number characters that ends at the caret.
    std::size_t start = caret;
    while (start > 0) {
        const char c = text[start - 1];
        // "." and "_" are taken into the run so that it can be refused below; stopping at them
        // would make "ab_cd" look like the name "cd".
        if (!IsNameChar(c) && c != '.' && c != '_') break;
        --start;
    }
    const std::string_view word = text.substr(start, caret - start);
    // A run that starts with a digit is a number ("2e1", "1E5"); "." and "_" belong to numbers only.
    if (word.size() < 2 || !IsLetter(word[0]) || !IsLetter(word[1])) return std::string_view::npos;
    if (word.find_first_of("._") != std::string_view::npos) return std::string_view::npos;
    const std::string_view before = text.substr(0, start);
    // An odd number of quotes before the word means that one is still open, so the caret is inside
    // a quoted text.
    if (std::count(before.begin(), before.end(), '"') % 2 != 0) return std::string_view::npos;
    if (before.find("//") != std::string_view::npos) return std::string_view::npos;
    return start;
}

// An empty prefix matches every name; the two-letter minimum is kept by CompletionStart, not here.
std::vector<Completion> CompletionsFor(std::string_view prefix) {
    std::vector<Completion> out;
    for (const FunctionDescription& f : FunctionDescriptions())
        if (StartsWithFolded(f.name, prefix)) out.push_back({std::string(f.name), f.Line(), Completion::Kind::Builtin});
    for (const std::string& definition : UserFunctions().definitions()) {
        // "F(x)=x^2+1" gives the head "F(x)", the name "F" and the body "x^2+1". Without "=" the
        // whole text is the head and the body stays empty.
        const std::size_t eq = definition.find('=');
        const std::string head = definition.substr(0, eq);
        const std::string name = head.substr(0, head.find('('));
        if (name.empty() || !StartsWithFolded(name, prefix)) continue;
        const std::string body = eq == std::string::npos ? std::string() : definition.substr(eq + 1);
        out.push_back({name, head + " — hàm tự định nghĩa: " + Shortened(body), Completion::Kind::UserFunction});
    }
    const VariableStore& memory = Memory();
    for (int i = 0; i < memory.count(); ++i) {
        const Variable& v = memory[i];
        if (!StartsWithFolded(v.name, prefix)) continue;
        std::string value = v.value;
        try {
            // The copy is replaced only once FormatListText has returned, so a throw leaves the
            // stored text in it.
            value = FormatListText(value);
        } catch (const EngineError&) {
            // a value the user wrote into mem.txt by hand is shown as written
        }
        out.push_back({v.name, v.name + " — biến: " + Shortened(value), Completion::Kind::Variable});
    }
    // Names equal but for letter case keep the order of gathering: built-in, user function,
    // variable. None is dropped as a duplicate.
    std::stable_sort(out.begin(), out.end(), [](const Completion& a, const Completion& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) { return Lower(x) < Lower(y); });
    });
    return out;
}

std::vector<Completion> CompletionsAt(std::string_view text, std::size_t caret, std::size_t& start) {
    start = CompletionStart(text, caret);
    if (start == std::string_view::npos) return {};
    return CompletionsFor(text.substr(start, caret - start));
}

} // namespace drovane
