// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drovane {

// The prime table read from "prime.txt": line n is the n-th prime.
class PrimeTable {
public:
    // Does nothing when already loaded; raises Exception "Lỗi đọc File " + name when the file cannot be read,
    // and name + " không phải là dãy các số nguyên tố đầu tiên tăng dần" when its lines are not the first
    // primes in order (a table out of order would answer Prime(3) with 3); the table then stays unloaded.
    void LoadTable(const std::string& fileName);
    // Remembers the file and reads it at the first look-up: for the terminal, which should not read a
    // table of millions of lines on every start when no expression asks for a prime. A file that cannot
    // be read then fails that look-up with LoadTable's error.
    void LoadTableOnFirstUse(const std::string& fileName) { pending_ = fileName; }
    // The same for the data file `name` (FindDataFile), looked for at that first look-up too; where it is
    // found nowhere, the look-up fails as without a table.
    void FindTableOnFirstUse(const std::string& name) { pendingName_ = name; }
    void UnloadTable();
    bool loaded() const noexcept { return loaded_; }
    std::size_t size() const noexcept { return values_.size(); }

    // The value of line n (1-based). Raises when the table is not loaded, empty, or has no line n.
    int32_t NthPrime(int32_t n) const;
    // Up to the largest prime: whether v is one of the lines; above it: no factor among the lines.
    bool TestPrime(int32_t v) const;

private:
    void RequireTable() const;

    bool loaded_ = false;
    mutable std::string pending_;
    mutable std::string pendingName_;
    std::vector<int32_t> values_; // ascending: look-ups search by halving
};

} // namespace drovane
