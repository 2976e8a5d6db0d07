// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace drovane {

// A stack of texts used from position 1: token streams, postfix programs and evaluation stacks.
class TextStack {
public:
    TextStack() : items_(1) {}
    explicit TextStack(int n) : items_(static_cast<std::size_t>(n) + 1) {}

    int count() const noexcept { return static_cast<int>(items_.size()) - 1; }
    bool empty() const noexcept { return items_.size() == 1; }

    void Push(std::string text) { items_.push_back(std::move(text)); }
    // Builds the new top in place from std::string's constructor arguments.
    template <class... Args> std::string& Emplace(Args&&... args) {
        return items_.emplace_back(std::forward<Args>(args)...);
    }
    void PushAll(const TextStack& other);
    void Reserve(int n) { items_.reserve(static_cast<std::size_t>(n) + 1); }
    std::string Pop();              // EOverflow "Lỗi tính toán, POP từ Stack rỗng" when empty
    const std::string& Top() const; // EOverflow "Lỗi tính toán, GET từ Stack rỗng" when empty
    void SetCount(int n);
    void SortAndMerge(bool useDecimals);

    // Items 1..count(); slot 0 exists and stays empty.
    std::string& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const std::string& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }

private:
    std::vector<std::string> items_;
};

} // namespace drovane
