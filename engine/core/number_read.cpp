// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/number_read.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/operator_signs.h"

namespace drovane {
namespace {

// The internal form, " d.ddddddddddddddE+dddd", read without the general scanner.
bool ParseInternalForm(std::string_view t, uint64_t& mantissa, int& exponent, bool& negative) {
    if (t.size() != 23 || (t[0] != ' ' && t[0] != '-') || t[2] != '.' || t[17] != 'E' || (t[18] != '+' && t[18] != '-'))
        return false;
    uint64_t m = static_cast<uint64_t>(t[1] - '0');
    if (m > 9) return false;
    // Eight digits at once: subtract '0' from each byte, check every byte is 0..9, then combine pairs.
    uint64_t chunk;
    std::memcpy(&chunk, t.data() + 3, 8);
    chunk -= 0x3030303030303030ULL;
    if (((chunk + 0x7676767676767676ULL) | chunk) & 0x8080808080808080ULL) return false;
    chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FFULL;
    chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFF0000FFFFULL;
    chunk = (chunk * 10000 + (chunk >> 32)) & 0xFFFFFFFFULL;
    m = m * 100000000 + chunk;
    for (int i = 11; i < 17; ++i) {
        const unsigned d = static_cast<unsigned>(t[i] - '0');
        if (d > 9) return false;
        m = m * 10 + d;
    }
    int e = 0;
    for (int i = 19; i < 23; ++i) {
        const unsigned d = static_cast<unsigned>(t[i] - '0');
        if (d > 9) return false;
        e = e * 10 + static_cast<int>(d);
    }
    mantissa = m;
    exponent = (t[18] == '-' ? -e : e) - 14;
    negative = t[0] == '-';
    return true;
}

// The pieces of a number text read by the number grammar.
struct Scan {
    bool valid = false;    // the whole text follows the grammar
    bool negative = false; // a "-" sign was read
    uint64_t mantissa = 0; // the first 19 significant digits
    int exponent = 0;      // value = mantissa * 10^exponent when exact
    bool exact = true;     // false when digits beyond the 19th were dropped
};

// Reads the longest prefix that follows the grammar. Spaces are skipped everywhere when ignoreSpaces
// (the classification removes every space first), otherwise only leading ones.
Scan ScanNumber(std::string_view t, bool ignoreSpaces) {
    Scan s;
    const std::size_t n = t.size();
    std::size_t i = 0;
    auto skip = [&] {
        if (ignoreSpaces)
            while (i < n && t[i] == ' ') ++i;
    };
    bool skipped = false;
    while (i < n && t[i] == ' ') {
        ++i;
        skipped = !ignoreSpaces;
    }
    bool sign = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        s.negative = t[i] == '-';
        sign = true;
        ++i;
        skip();
    }
    if (i == n) {
        s.valid = !(skipped || sign);
        return s;
    }
    int significant = 0;
    long long exponent = 0;
    bool anyDigit = false;
    auto digit = [&](char c, bool fraction) {
        anyDigit = true;
        if (significant < 19) {
            if (c != '0' || significant > 0) {
                s.mantissa = s.mantissa * 10 + static_cast<uint64_t>(c - '0');
                ++significant;
            }
            if (fraction) --exponent;
        } else {
            if (c != '0') s.exact = false;
            if (!fraction) ++exponent;
        }
    };
    while (i < n && IsDigit(t[i])) {
        digit(t[i], false);
        ++i;
        skip();
    }
    if (i < n && t[i] == '.') {
        ++i;
        skip();
        while (i < n && IsDigit(t[i])) {
            digit(t[i], true);
            ++i;
            skip();
        }
    }
    // An exponent belongs to a mantissa with a digit: "e10" is a name, not the number 0.
    if (i < n && (t[i] == 'E' || t[i] == 'e') && !anyDigit) return s;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        std::size_t j = i + 1;
        auto skipJ = [&] {
            if (ignoreSpaces)
                while (j < n && t[j] == ' ') ++j;
        };
        skipJ();
        bool expNegative = false;
        if (j < n && (t[j] == '+' || t[j] == '-')) {
            expNegative = t[j] == '-';
            ++j;
            skipJ();
        }
        if (j < n && IsDigit(t[j])) {
            long long e = 0;
            while (j < n && IsDigit(t[j])) {
                if (e < 1000000) e = e * 10 + (t[j] - '0');
                ++j;
                skipJ();
            }
            exponent += expNegative ? -e : e;
            i = j;
        } else {
            // An exponent mark without digits: the text is invalid there; its value is the mantissa's.
            s.exponent = static_cast<int>(exponent);
            return s;
        }
    }
    s.valid = i == n;
    if (exponent > 1000000) exponent = 1000000;
    if (exponent < -1000000) exponent = -1000000;
    s.exponent = static_cast<int>(exponent);
    return s;
}

Extended Finish(Extended v) {
    if (std::isinf(v)) Raise(kind::Overflow, msg::FloatOverflow);
    return v;
}

// The slow path for more than 19 significant digits: digits without the point, so no locale is involved.
Extended SlowParse(std::string_view t, bool negative) {
    std::string digits;
    long long exponent = 0;
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '+' || t[i] == '-')) ++i;
    bool fraction = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c == '.') {
            if (fraction) break;
            fraction = true;
            continue;
        }
        if (!IsDigit(c)) break;
        if (digits.empty() && c == '0') {
            if (fraction) --exponent;
            continue;
        }
        digits.push_back(c);
        if (fraction) --exponent;
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
        long long e = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i)
            if (e < 1000000) e = e * 10 + (t[i] - '0');
        exponent += expNegative ? -e : e;
    }
    if (digits.empty()) return negative ? -0.0L : 0.0L;
    digits += 'e';
    digits += std::to_string(exponent);
    Extended v = std::strtold(digits.c_str(), nullptr);
    return Finish(negative ? -v : v);
}

// A run of 1 to 18 digits, the commonest number token: its value is the integer, as the scanner's.
bool ParseDigits(std::string_view t, uint64_t& value) {
    if (t.empty() || t.size() > 18) return false;
    uint64_t v = 0;
    for (char c : t) {
        const unsigned d = static_cast<unsigned>(c - '0');
        if (d > 9) return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

} // namespace

Extended ParseNumber(std::string_view text) {
    uint64_t mantissa;
    int exponent;
    bool negative;
    if (ParseDigits(text, mantissa)) return static_cast<Extended>(mantissa);
    if (ParseInternalForm(text, mantissa, exponent, negative)) return DecimalToExtended(mantissa, exponent, negative);
    const Scan s = ScanNumber(text, false);
    if (s.exact) return DecimalToExtended(s.mantissa, s.exponent, s.negative);
    return SlowParse(text, s.negative);
}

bool ReadNumberToken(std::string_view text, Extended& value) {
    uint64_t mantissa;
    int exponent;
    bool negative;
    if (ParseDigits(text, mantissa)) {
        value = static_cast<Extended>(mantissa);
        return true;
    }
    if (ParseInternalForm(text, mantissa, exponent, negative)) {
        value = DecimalToExtended(mantissa, exponent, negative);
        return true;
    }
    if (text.find(' ') != std::string_view::npos) {
        if (TokenKind(text) != kindNumber) return false;
        value = ParseNumber(text);
        return true;
    }
    // Without spaces both readings of the grammar scan alike: one scan answers both questions.
    const Scan s = ScanNumber(text, true);
    if (!s.valid) return false;
    value = s.exact ? DecimalToExtended(s.mantissa, s.exponent, s.negative) : SlowParse(text, s.negative);
    return true;
}

bool IsNumberText(std::string_view text) {
    return ScanNumber(text, false).valid;
}

int TokenKind(std::string_view text) {
    // Most tokens are one digit or one operator: answer those before the general scan.
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= '0' && c <= '9') return kindNumber;
        if (IsOperatorSign(c) || c == ',') return kindOperator;
    }
    uint64_t digits;
    if (ParseDigits(text, digits) || ScanNumber(text, true).valid) return kindNumber;
    std::size_t first = 0;
    while (first < text.size() && text[first] == ' ') ++first;
    const char c0 = text[first];
    if (c0 == '&' || (c0 >= 'a' && c0 <= 'z')) return kindVariable;
    if (c0 == 'A' && text.substr(first) == kLoopResultName) return kindVariable;
    enum { OP = 1, LOWER = 2, COMMA = 4, DIGIT = 8, UPPER = 16 };
    int flags = 0;
    for (char c : text) {
        if (IsOperatorSign(c)) {
            flags |= OP;
            continue;
        }
        switch (c) {
        case '&':
            flags |= LOWER;
            break;
        case ',':
            flags |= COMMA;
            break;
        case '.':
            flags |= DIGIT;
            break;
        default:
            if (c >= 'a' && c <= 'z')
                flags |= LOWER;
            else if (c >= '0' && c <= '9')
                flags |= DIGIT;
            else if (c >= 'A' && c <= 'Z')
                flags |= UPPER;
        }
    }
    if (flags == COMMA) return kindOperator;
    if (flags & UPPER) return (c0 >= 'A' && c0 <= 'Z') ? kindFunction : kindList;
    if (flags == OP) return kindOperator;
    if ((flags & COMMA) && flags != COMMA) return kindList;
    if ((flags & LOWER) && (flags & OP)) return kindVariable;
    return kindNone;
}

} // namespace drovane
