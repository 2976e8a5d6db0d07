// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/text_stack.h"

namespace drovane {

std::string TextBefore(std::string_view text, std::string_view separator);
// Trims its result, unlike TextBefore; both use the whole text when the separator is missing.
std::string TextAfter(std::string_view text, std::string_view separator);

TextStack SplitList(std::string_view text, char separator);

// The items of a list text read in place, as SplitList would give them (empty items left out, numbered
// from 1), without a string for each: a list of ten million numbers is one text, not ten million. The
// view remembers the item it read last, so a walk forwards or backwards costs one item a step; the text
// must outlive it.
class ListItems {
public:
    explicit ListItems(std::string_view text, char separator = ',');

    int count() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // 1 <= i <= count().
    std::string_view operator[](int i) const;

    // Calls use(item) for every item in order.
    template <typename Use> static void ForEach(std::string_view text, char separator, Use use) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find(separator, start);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            if (stop > start) use(text.substr(start, stop - start));
            if (end == std::string_view::npos) return;
            start = end + 1;
        }
    }

private:
    std::string_view text_;
    char separator_;
    int count_ = 0;
    // The item read last: its number and where it starts and ends in the text.
    mutable int at_ = 0;
    mutable std::size_t begin_ = 0, end_ = 0;
};
std::string JoinList(const TextStack& items, bool round4);
std::string FormatListText(std::string_view text);
// FormatListText(text) handed to write(std::string_view) in pieces of a few kilobytes, so that a long
// list is shown without a second whole text beside it.
void WriteListText(std::string_view text, const std::function<void(std::string_view)>& write);
// Raises what FormatListText(text) would raise (a number beyond the extended range), making no text: the
// check before a list is written, where nothing written can be taken back.
void CheckListTextShows(std::string_view text);

} // namespace drovane
