// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/list_text.h"

#include "engine/core/exact_integer.h"
#include "engine/core/number_read.h"
#include "engine/core/number_write.h"

namespace drovane {
namespace {

bool IsSpaceOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string Trimmed(std::string_view t) {
    std::size_t b = 0, e = t.size();
    while (b < e && IsSpaceOrControl(t[b])) ++b;
    while (e > b && IsSpaceOrControl(t[e - 1])) --e;
    return std::string(t.substr(b, e - b));
}

} // namespace

std::string TextBefore(std::string_view text, std::string_view separator) {
    const auto p = text.find(separator);
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

std::string TextAfter(std::string_view text, std::string_view separator) {
    const auto p = text.find(separator);
    return Trimmed(p == std::string_view::npos ? text : text.substr(p + separator.size()));
}

TextStack SplitList(std::string_view text, char separator) {
    TextStack out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start) out.Push(std::string(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

ListItems::ListItems(std::string_view text, char separator) : text_(text), separator_(separator) {
    ForEach(text, separator, [this](std::string_view) { ++count_; });
}

std::string_view ListItems::operator[](int i) const {
    if (i != at_ && i < at_ - i) at_ = 0; // nearer from the start
    while (at_ < i) {
        std::size_t start = at_ == 0 ? 0 : end_ + 1;
        for (;;) {
            const std::size_t end = text_.find(separator_, start);
            const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            if (stop > start) {
                begin_ = start;
                end_ = stop;
                break;
            }
            start = stop + 1;
        }
        ++at_;
    }
    while (at_ > i) {
        // An item before this one exists, so a separator stands before it.
        std::size_t end = begin_ - 1;
        for (;;) {
            const std::size_t before = end == 0 ? std::string_view::npos : text_.rfind(separator_, end - 1);
            const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
            if (end > start) {
                begin_ = start;
                end_ = end;
                break;
            }
            end = start - 1;
        }
        --at_;
    }
    return text_.substr(begin_, end_ - begin_);
}

namespace {

// One item as lists are shown: numbers in the display form, exact integers with all their digits, other
// texts as they stand.
void AppendShown(std::string& out, std::string_view item, bool round4) {
    Extended v;
    if (IsLongIntegerText(item)) {
        out += IntegerDisplay(item); // exact: no rounding to do
    } else if (!ReadNumberToken(item, v)) {
        out += item;
    } else if (IsGivenLongInteger(item, v)) {
        out += std::to_string(static_cast<long long>(v)); // "1E15", exact as given
    } else {
        if (round4) v = RoundHalfEven(v * 10000) / 10000;
        out += FormatNumber(true, v);
    }
}

} // namespace

std::string JoinList(const TextStack& items, bool round4) {
    std::string out;
    for (int i = 1; i <= items.count(); ++i) {
        AppendShown(out, items[i], round4);
        out += ',';
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// Each number is formatted once: formatting the display text again would round a value just above
// 10^-d down onto the bound, which shows in the internal form.
std::string FormatListText(std::string_view text) {
    if (text.find(',') == std::string_view::npos) {
        // One element, as most results are: no list to split.
        Extended v;
        if (IsLongIntegerText(text)) return IntegerDisplay(text);
        if (text.empty() || !ReadNumberToken(text, v)) return std::string(text);
        if (IsGivenLongInteger(text, v)) return std::to_string(static_cast<long long>(v));
        return FormatNumber(true, v);
    }
    // A shown number is hardly ever longer than its text: one block for the whole list.
    std::string out;
    out.reserve(text.size());
    WriteListText(text, [&out](std::string_view piece) { out += piece; });
    return out;
}

void WriteListText(std::string_view text, const std::function<void(std::string_view)>& write) {
    if (text.find(',') == std::string_view::npos) {
        write(FormatListText(text));
        return;
    }
    constexpr std::size_t kPiece = 1 << 14;
    std::string piece;
    piece.reserve(kPiece + 64);
    bool first = true;
    ListItems::ForEach(text, ',', [&](std::string_view item) {
        if (!first) piece += ',';
        first = false;
        AppendShown(piece, item, false);
        if (piece.size() >= kPiece) {
            write(piece);
            piece.clear();
        }
    });
    if (!piece.empty()) write(piece);
}

void CheckListTextShows(std::string_view text) {
    Extended v;
    ListItems::ForEach(text, ',', [&v](std::string_view item) {
        if (!IsLongIntegerText(item)) ReadNumberToken(item, v); // AppendShown's one step that raises
    });
}

} // namespace drovane
