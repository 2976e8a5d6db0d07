// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/text_stack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"

namespace drovane {

// Moves texts on and off the stack and reduces a stack of numbers to its distinct values. Slot 0
// is a placeholder, so a size of 1 means empty, and Pop and Top raise instead of handing it out.
// SortAndMerge reads the texts as numbers, sorts them, merges close neighbours and writes them
// back as texts.
void TextStack::PushAll(const TextStack& other) {
    items_.reserve(items_.size() + static_cast<std::size_t>(other.count()));
    for (int i = 1; i <= other.count(); ++i) items_.push_back(other[i]);
}

std::string TextStack::Pop() {
    if (items_.size() <= 1) Raise(kind::Overflow, msg::PopEmpty);
    std::string top = std::move(items_.back());
    items_.pop_back();
    return top;
}

const std::string& TextStack::Top() const {
    if (items_.size() <= 1) Raise(kind::Overflow, msg::TopEmpty);
    return items_.back();
}

// Growing adds empty texts; a negative n counts as 0, which still keeps slot 0.
void TextStack::SetCount(int n) {
    items_.resize(static_cast<std::size_t>(n < 0 ? 0 : n) + 1);
}

void TextStack::SortAndMerge(bool useDecimals) {
    const int n = count();
    std::vector<Extended> a(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        if (i % 4096 == 0) CheckStop();
        a[i] = ParseNumber(items_[i]);
    }
    // A search over a million subdivisions can hold hundreds of thousands of roots.
    std::sort(a.begin() + 1, a.end());
    CheckStop();

    std::vector<Extended> merged;
    Extended best = 0, bestDistance = 0;
    for (int i = 1; i <= n; ++i) {
        if (i % 4096 == 0) CheckStop();
        const Extended distance = std::fabs(a[i] - RoundHalfEven(a[i]));
        // Each value is compared with its sorted neighbour, not with the group's first, so 1,
        // 1.000008 and 1.000016 form one group. The member nearest an integer stands for it:
        // 1.999996 and 2.000001 give 2.000001.
        if (i == 1 || std::fabs(a[i] - a[i - 1]) > 1e-5L) {
            if (i > 1) merged.push_back(best);
            best = a[i];
            bestDistance = distance;
        } else if (distance < bestDistance) {
            best = a[i];
            bestDistance = distance;
        }
    }
    if (n > 0) merged.push_back(best);

    // Until here items_ is only read, so a stop or a number that fails to parse leaves the stack
    // as it was.
    items_.assign(1, std::string());
    items_.reserve(merged.size() + 1);
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (i % 4096 == 4095) CheckStop();
        items_.push_back(FormatNumber(useDecimals, merged[i]));
    }
}

} // namespace drovane
