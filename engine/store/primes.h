// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drovane {

// The prime table read from "prime.txt": line n is the n-th prime.
class PrimeTable {
public:
    // Does nothing when already loaded; raises Exception "Lỗi đọc File " + name when the file cannot be read.
    void LoadTable(const std::string& fileName);
    // Remembers the file and reads it at the first look-up: for the terminal, which should not read a
    // table of millions of lines on every start when no expression asks for a prime. A file that cannot
    // be read then fails that look-up with LoadTable's error.
    void LoadTableOnFirstUse(const std::string& fileName) { pending_ = fileName; }
    void UnloadTable();
    bool loaded() const noexcept { return loaded_; }
    std::size_t size() const noexcept { return values_.empty() ? list_.size() : values_.size(); }

    // The value of line n (1-based). Raises when the table is not loaded, empty, or has no line n.
    int32_t NthPrime(int32_t n) const;
    // Up to the largest prime: whether v is one of the lines; above it: no factor among the lines.
    bool TestPrime(int32_t v) const;

private:
    int32_t LineValue(std::size_t index) const;
    void RequireTable() const;

    bool loaded_ = false;
    mutable std::string pending_;
    // The lines as numbers when every line is a plain integer and the lines ascend (look-ups then search
    // by halving); otherwise empty, and the lines are kept as texts.
    std::vector<int32_t> values_;
    std::vector<std::string> list_;
};

} // namespace drovane
