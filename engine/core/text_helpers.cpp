// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/text_helpers.h"

namespace drovane {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to, bool keepCalls) {
    // An empty from would match at every position without moving on, so it counts as no hit.
    std::size_t hit = from.empty() ? std::string_view::npos : text.find(from);
    if (hit == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t pos = 0;
    for (; hit != std::string_view::npos; hit = text.find(from, pos)) {
        const bool call = keepCalls && from.front() == '(' && hit > 0 && IsNameChar(text[hit - 1]);
        out.append(text, pos, hit - pos);
        out.append(call ? from : to);
        pos = hit + from.size();
    }
    out.append(text, pos, std::string_view::npos);
    return out;
}

namespace {

// Only an "E" or "e" inside a number (after its digits, before an exponent's digits) is an exponent mark,
// as the tokenizer reads it: this keeps the "E" of an inserted " 2.00000000000000E+0000" out of reach,
// while a parameter named "E" is still a name in "E+E".
bool IsExponentMark(std::string_view text, std::size_t i) {
    if ((text[i] != 'E' && text[i] != 'e') || i == 0 || !(IsDigit(text[i - 1]) || text[i - 1] == '.')) return false;
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    return k < text.size() && IsDigit(text[k]);
}

} // namespace

std::string ReplaceWholeName(std::string_view text, std::string_view name, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsNameStart(text[i]) || IsExponentMark(text, i)) {
            out += text[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        std::string_view word = text.substr(i, end - i);
        if (word == name)
            out += replacement;
        else
            out += word;
        i = end;
    }
    return out;
}

} // namespace drovane
