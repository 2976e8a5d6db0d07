/*
 * Declares a class that keeps two lists and a loaded flag for a prime table; UnloadTable empties
 * both lists and clears the flag together.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drovane {

// The prime table read from "prime.txt".
class Cprime {
public:
    void LoadTable(const std::string& fileName);
    void UnloadTable();
    bool loaded() const noexcept { return loaded_; }
    int32_t NthPrime(int32_t n) const;
    bool TestPrime(int32_t v) const;

private:
    bool loaded_ = false;
    std::vector<std::string> list_;
    std::vector<int64_t> values_;
};

} // namespace drovane
