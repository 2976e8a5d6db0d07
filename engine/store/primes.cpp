// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/primes.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"
#include "engine/store/data_files.h"
#include "engine/text/text_file.h"

namespace drovane {

namespace {

// A plain decimal integer of 32 bits, optionally signed; nothing else on the line.
bool ParseLine(const std::string& line, int32_t& value) {
    const char* first = line.data();
    const char* last = line.data() + line.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

// The lines of a file that holds only ascending plain integers, read straight from its bytes in one
// pass; false for anything else (another character, an empty line, a value out of order or range),
// which the text reader then takes line by line. Line breaks are those of SplitLines.
bool ReadPlainTable(const std::string& bytes, std::vector<int32_t>& values) {
    values.clear();
    values.reserve(bytes.size() / 6 + 1);
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (*p == '+') ++p;
        const char* const first = p;
        uint64_t value = 0;
        while (p < end && static_cast<unsigned>(*p - '0') <= 9 && p - first < 11) value = value * 10 + (*p++ - '0');
        if (p == first || value > INT32_MAX) return false;
        if (p < end) {
            if (*p == '\r') {
                if (++p < end && *p == '\n') ++p;
            } else if (*p == '\n') {
                ++p;
            } else {
                return false;
            }
        }
        const auto v = static_cast<int32_t>(value);
        if (!values.empty() && v <= values.back()) return false;
        values.push_back(v);
    }
    return true;
}

} // namespace

namespace {

// 32-bit Miller-Rabin with the bases 2, 7 and 61, exact below 4,759,123,141.
bool IsPrime32(uint32_t n) {
    if (n < 2) return false;
    for (uint32_t p : {2u, 3u, 5u, 7u, 61u})
        if (n % p == 0) return n == p;
    uint32_t d = n - 1;
    int s = 0;
    while ((d & 1) == 0) {
        d >>= 1;
        ++s;
    }
    auto power = [n](uint64_t base, uint32_t e) {
        uint64_t result = 1;
        base %= n;
        for (; e; e >>= 1, base = base * base % n)
            if (e & 1) result = result * base % n;
        return result;
    };
    for (uint64_t a : {2u, 7u, 61u}) {
        uint64_t x = power(a, d);
        if (x == 1 || x == n - 1) continue;
        bool composite = true;
        for (int r = 1; r < s && composite; ++r) {
            x = x * x % n;
            composite = x != n - 1;
        }
        if (composite) return false;
    }
    return true;
}

// Whether the values are the first primes, each once and in order: by a sieve up to the largest when that
// is small enough to hold, otherwise each value tested by itself.
bool AreFirstPrimes(const std::vector<int32_t>& values) {
    if (values.empty()) return true;
    if (values.front() != 2) return false;
    const auto largest = static_cast<uint32_t>(values.back());
    if (largest > (1u << 27))
        return std::all_of(values.begin(), values.end(), [](int32_t v) { return IsPrime32(static_cast<uint32_t>(v)); });
    // Odd numbers only, a byte each (entry i stands for 2i+1): the table's first look-up waits on this.
    std::vector<uint8_t> composite((largest - 1) / 2 + 1, 0);
    composite[0] = 1; // 1
    for (std::size_t i = 1;; ++i) {
        const uint64_t p = 2 * uint64_t{i} + 1;
        if (p * p > largest) break;
        if (composite[i]) continue;
        for (uint64_t m = p * p; m <= largest; m += 2 * p) composite[static_cast<std::size_t>(m / 2)] = 1;
    }
    // Distinct odd values, none composite, as many as the odd primes up to the largest: the first primes.
    for (std::size_t k = 1; k < values.size(); ++k) {
        const auto v = static_cast<uint32_t>(values[k]);
        if (values[k] <= values[k - 1] || v % 2 == 0 || composite[v / 2]) return false;
    }
    return static_cast<std::size_t>(std::count(composite.begin(), composite.end(), uint8_t{0})) == values.size() - 1;
}

} // namespace

void PrimeTable::LoadTable(const std::string& fileName) {
    if (loaded_) return;
    values_.clear();
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) Raise(kind::Exception, std::string(msg::PrimeFileUnreadable) + fileName);
    bool regular = ReadPlainTable(bytes, values_);
    if (!regular) {
        // Another encoding or line form: line by line.
        values_.clear();
        const std::vector<std::string> lines = SplitLines(DecodeText(bytes));
        values_.reserve(lines.size());
        regular = true;
        for (const std::string& line : lines) {
            int32_t value = 0;
            if (!ParseLine(line, value) || (!values_.empty() && value <= values_.back())) {
                regular = false;
                break;
            }
            values_.push_back(value);
        }
    }
    if (!regular || !AreFirstPrimes(values_)) {
        values_.clear();
        values_.shrink_to_fit();
        Raise(kind::Exception, fileName + std::string(msg::PrimeTableNotPrimes));
    }
    loaded_ = true;
}

void PrimeTable::UnloadTable() {
    pending_.clear();
    pendingName_.clear();
    loaded_ = false;
    values_.clear();
    values_.shrink_to_fit();
}

void PrimeTable::RequireTable() const {
    if (!pendingName_.empty()) {
        std::string name;
        name.swap(pendingName_);
        std::string fileName = FindDataFile(name);
        if (std::error_code ec; std::filesystem::exists(fileName, ec)) pending_.swap(fileName);
    }
    if (!pending_.empty()) {
        std::string fileName;
        fileName.swap(pending_);
        const_cast<PrimeTable*>(this)->LoadTable(fileName); // Primes() itself is never const
    }
    if (!loaded_ || size() == 0) Raise(kind::Exception, msg::PrimeTableMissing);
}

int32_t PrimeTable::NthPrime(int32_t n) const {
    RequireTable();
    if (n < 1 || static_cast<std::size_t>(n) > size()) Raise(kind::Exception, msg::PrimeIndexOutside);
    return values_[static_cast<std::size_t>(n) - 1];
}

bool PrimeTable::TestPrime(int32_t v) const {
    RequireTable();
    const int64_t largest = values_.back();
    if (v <= largest) return std::binary_search(values_.begin(), values_.end(), v);
    for (std::size_t i = 0; i < size(); ++i) {
        if ((i & 0xFFF) == 0) CheckStop();
        const int64_t p = values_[i];
        if (p != 0 && v % p == 0) return false;
        if (p * p > v) break;
    }
    return true;
}

} // namespace drovane
