// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/text_helpers.h"

namespace drovane {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to, bool keepCalls) {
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

} // namespace drovane
