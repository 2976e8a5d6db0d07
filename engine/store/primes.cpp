// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/primes.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/stop.h"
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

void PrimeTable::LoadTable(const std::string& fileName) {
    if (loaded_) return;
    list_.clear();
    values_.clear();
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) Raise(kind::Exception, std::string(msg::PrimeFileUnreadable) + fileName);
    loaded_ = true;
    if (ReadPlainTable(bytes, values_)) return;
    values_.clear();
    list_ = SplitLines(DecodeText(bytes));
    values_.reserve(list_.size());
    for (const std::string& line : list_) {
        int32_t value = 0;
        if (!ParseLine(line, value) || (!values_.empty() && value <= values_.back())) {
            values_.clear();
            break;
        }
        values_.push_back(value);
    }
    // Lines that are all plain ascending integers need no texts kept.
    if (!values_.empty()) {
        list_.clear();
        list_.shrink_to_fit();
    }
}

void PrimeTable::UnloadTable() {
    pending_.clear();
    loaded_ = false;
    list_.clear();
    list_.shrink_to_fit();
    values_.clear();
    values_.shrink_to_fit();
}

void PrimeTable::RequireTable() const {
    if (!pending_.empty()) {
        std::string fileName;
        fileName.swap(pending_);
        const_cast<PrimeTable*>(this)->LoadTable(fileName); // Primes() itself is never const
    }
    if (!loaded_ || size() == 0) Raise(kind::Exception, msg::PrimeTableMissing);
}

int32_t PrimeTable::LineValue(std::size_t index) const {
    if (!values_.empty()) return values_[index];
    int32_t value = 0;
    if (!ParseLine(list_[index], value))
        Raise(kind::Exception, "'" + list_[index] + "'" + std::string(msg::PrimeLineNotInteger));
    return value;
}

int32_t PrimeTable::NthPrime(int32_t n) const {
    RequireTable();
    if (n < 1 || static_cast<std::size_t>(n) > size()) Raise(kind::Exception, msg::PrimeIndexOutside);
    return LineValue(static_cast<std::size_t>(n) - 1);
}

bool PrimeTable::TestPrime(int32_t v) const {
    RequireTable();
    const int64_t largest = LineValue(size() - 1);
    if (v <= largest) {
        if (!values_.empty()) return std::binary_search(values_.begin(), values_.end(), v);
        // An irregular file: keep the exact-text answer.
        const std::string text = std::to_string(v);
        return std::find(list_.begin(), list_.end(), text) != list_.end();
    }
    for (std::size_t i = 0; i < size(); ++i) {
        if ((i & 0xFFF) == 0) CheckStop();
        const int64_t p = LineValue(i);
        if (p != 0 && v % p == 0) return false;
        if (p * p > v) break;
    }
    return true;
}

} // namespace drovane
