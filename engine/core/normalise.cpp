// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/normalise.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/text_helpers.h"

// Every pass here is linear in the text: long machine-made expressions (100,000 brackets) must not
// be rescanned once per pair.
namespace drovane {
namespace {

void CutComment(std::string& text) {
    const std::size_t p = text.find("//");
    if (p != std::string::npos) text.erase(p);
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

// Each maximal run of "+" and "-" folds to one sign: the pairwise rules keep the parity of the minuses.
void FoldSigns(std::string& text, bool everyPass) {
    bool runs = everyPass;
    for (std::size_t i = 1; i < text.size() && !runs; ++i) runs = IsSign(text[i]) && IsSign(text[i - 1]);
    if (!runs) return; // most lines: nothing to fold, no copy
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != '+' && c != '-') {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i;
        int minuses = 0;
        while (j < text.size() && (text[j] == '+' || text[j] == '-')) minuses += text[j++] == '-';
        out += (j - i == 1) ? c : (minuses % 2 ? '-' : '+');
        i = j;
    }
    text.swap(out);
}

// A number directly followed by "e" or "E", an optional sign and a digit carries an exponent; it is
// written with the marks ".." (E+) and "..." (E-) that no name can hold. An "E" inside a name, or one
// without digits after it ("2e", "2e+x": the variable e), stays a letter.
void EncodeExponents(std::string& text, bool everyPass) {
    const std::size_t n = text.size();
    // Only an "E" right after a digit or a point can start an exponent.
    bool marks = everyPass;
    for (std::size_t i = 1; i < n && !marks; ++i)
        marks = (text[i] == 'E' || text[i] == 'e') && (IsDigit(text[i - 1]) || text[i - 1] == '.');
    if (!marks) return;
    std::string out;
    out.reserve(n + n / 8);
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (IsNameStart(c)) {
            const std::size_t start = i;
            while (i < n && IsNameChar(text[i])) ++i;
            out.append(text, start, i - start);
            continue;
        }
        if (!IsDigit(c) && c != '.') {
            out += c;
            ++i;
            continue;
        }
        bool digits = false;
        const std::size_t start = i;
        while (i < n && (IsDigit(text[i]) || text[i] == '.')) digits |= IsDigit(text[i++]);
        out.append(text, start, i - start);
        if (!digits || i >= n || (text[i] != 'E' && text[i] != 'e')) continue;
        std::size_t k = i + 1;
        const bool sign = k < n && (text[k] == '+' || text[k] == '-');
        if (sign) ++k;
        if (k >= n || !IsDigit(text[k])) continue;
        out += sign && text[i + 1] == '-' ? "..." : "..";
        i = k;
        while (i < n && IsDigit(text[i])) out += text[i++];
    }
    text.swap(out);
}

// Whether a sign after c has no left operand.
bool NoLeftOperand(char c) {
    switch (c) {
    case '(':
    case '[':
    case ',':
    case '=':
    case ':':
    case '<':
    case '>':
    case '#':
    case '*':
    case '/':
    case '^':
    case '+':
    case '-':
        return true;
    default:
        return false;
    }
}

// Where a sign cannot have a left operand it is a unary sign of what follows: it binds more loosely than
// "^" and more tightly than every other operator; "+" changes nothing.
class UnarySigns {
public:
    // Whether some sign has no left operand: otherwise Rewrite changes nothing.
    static bool Needed(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (IsSign(text[i]) && NoLeftOperand(i == 0 ? '(' : text[i - 1])) return true;
        return false;
    }

    explicit UnarySigns(const std::string& text) : t_(text), n_(text.size()), match_(n_, n_), chainEnd_(n_, kUnknown) {
        std::vector<std::size_t> round, square;
        for (std::size_t i = 0; i < n_; ++i) {
            if (t_[i] == '(') {
                round.push_back(i);
            } else if (t_[i] == ')' && !round.empty()) {
                match_[round.back()] = i;
                round.pop_back();
            } else if (t_[i] == '[') {
                square.push_back(i);
            } else if (t_[i] == ']' && !square.empty()) {
                match_[square.back()] = i;
                square.pop_back();
            }
        }
    }

    std::string Rewrite() {
        std::string out;
        out.reserve(n_ + n_ / 4);
        std::vector<std::size_t> closers; // where a bracket put around an operand closes, innermost last
        for (std::size_t i = 0; i < n_; ++i) {
            while (!closers.empty() && closers.back() <= i) {
                out += ')';
                closers.pop_back();
            }
            const char c = t_[i];
            const char before = i == 0 ? '(' : t_[i - 1];
            if ((c != '+' && c != '-') || !NoLeftOperand(before)) {
                out += c;
                continue;
            }
            if (c == '+') continue;
            const std::size_t end = OperandEnd(i + 1);
            const bool number = end > i + 1 && IsNumberRun(i + 1, end);
            // Before "*", "/" and "^" (high) a "0-" would bind too loosely; elsewhere it is what the sign means.
            const bool high = before == '*' || before == '/' || before == '^';
            if (end == i + 1 || (number && (high || (before != '(' && i != 0)))) {
                out += '_'; // glued to the number after it, as the tokenizer reads it
            } else if (!high) {
                out += "0-";
            } else {
                out += "(0-";
                closers.push_back(end);
            }
        }
        out.append(closers.size(), ')');
        return out;
    }

private:
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    bool IsNumberRun(std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to; ++i)
            if (!IsDigit(t_[i]) && t_[i] != '.') return false;
        return true;
    }

    // Past one primary (a number, a name or call, a bracket) and its postfix "!", "%" and indexes; from
    // itself when none starts there.
    std::size_t PrimaryEnd(std::size_t j) const {
        if (j >= n_) return j;
        if (t_[j] == '(') {
            j = match_[j] + 1;
        } else if (IsNameStart(t_[j])) {
            while (j < n_ && IsNameChar(t_[j])) ++j;
            if (j < n_ && t_[j] == '(') j = match_[j] + 1;
        } else if (IsDigit(t_[j]) || t_[j] == '.') {
            while (j < n_ && (IsDigit(t_[j]) || t_[j] == '.')) ++j;
        } else {
            return j;
        }
        while (j < n_) {
            if (t_[j] == '!' || t_[j] == '%')
                ++j;
            else if (t_[j] == '[')
                j = match_[j] + 1;
            else
                break;
        }
        return j > n_ ? n_ : j;
    }

    // The end of the operand of a sign: a primary and every "^" after it (their exponents may be signed).
    // Remembered per start, so chains of signed powers stay linear.
    std::size_t OperandEnd(std::size_t j) {
        std::vector<std::size_t> starts;
        std::size_t end = j;
        for (;;) {
            if (j < n_ && chainEnd_[j] != kUnknown) {
                end = chainEnd_[j];
                break;
            }
            starts.push_back(j);
            end = PrimaryEnd(j);
            if (end == j || end >= n_ || t_[end] != '^') break;
            std::size_t k = end + 1;
            if (k < n_ && (t_[k] == '+' || t_[k] == '-')) ++k;
            if (PrimaryEnd(k) == k) break;
            j = k;
        }
        for (std::size_t s : starts)
            if (s < n_) chainEnd_[s] = end;
        return end;
    }

    const std::string& t_;
    std::size_t n_;
    std::vector<std::size_t> match_;
    std::vector<std::size_t> chainEnd_;
};

} // namespace

void StripComments(std::string& text) {
    CutComment(text);
    // One scan for every fault; they are reported in this order, wherever they stand.
    bool starStar = false, starSlash = false, slashStar = false, unopened = false;
    long depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) > '/') continue; // digits, letters, "^": nothing to look at
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            unopened = unopened || --depth < 0;
        } else if (i + 1 < n) {
            const char next = text[i + 1];
            if (c == '*') {
                starStar = starStar || next == '*';
                starSlash = starSlash || next == '/';
            } else if (c == '/') {
                slashStar = slashStar || next == '*';
            }
        }
    }
    if (starStar) Raise(kind::InOutError, msg::SyntaxStarStar);
    if (starSlash) Raise(kind::InOutError, msg::SyntaxStarSlash);
    if (slashStar) Raise(kind::InOutError, msg::SyntaxSlashStar);
    if (unopened) Raise(kind::InOutError, msg::Brackets);
    if (depth > 0) text.append(static_cast<std::size_t>(depth), ')');
}

void CloseBrackets(std::string& text) {
    long round = 0, square = 0;
    for (char c : text) {
        if (c == '(')
            ++round;
        else if (c == ')')
            --round;
        else if (c == '[')
            ++square;
        else if (c == ']')
            --square;
    }
    if (round > 0) text.append(static_cast<std::size_t>(round), ')');
    if (square > 0) text.append(static_cast<std::size_t>(square), ']');
}

namespace {

void StripOuter(std::string& text, bool everyPass) {
    CloseBrackets(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return;
    // Mostly the first "(" closes before the end, as in "(1+2)*3": nothing to strip, no tables.
    long depth = 0;
    for (std::size_t i = 0; i + 1 < text.size() && !everyPass; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return;
    }
    // closer[i]: where the depth counted from the "(" at i first returns to 0, or npos; only the "(" that
    // open the text are asked about, so only they have a place (a table for every character would cost
    // eight times a long list's text).
    constexpr std::size_t none = std::string::npos;
    const std::size_t leading = std::min(text.find_first_not_of('('), text.size());
    std::vector<std::size_t> closer(leading, none), open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')' && !open.empty()) {
            if (open.back() < leading) closer[open.back()] = i;
            open.pop_back();
        }
    }
    std::size_t l = 0, r = text.size() - 1;
    while (r + 1 - l >= 2 && text[l] == '(' && text[r] == ')' && (closer[l] == none || closer[l] >= r)) {
        ++l;
        if (r == 0) break;
        --r;
    }
    if (l > r) {
        text.clear();
    } else {
        text.erase(r + 1);
        text.erase(0, l);
    }
}

} // namespace

// No pass would change the text, as for most lines people and programs write: one scan for all of them.
bool NothingToNormalise(std::string_view t) {
    const std::size_t n = t.size();
    long round = 0, square = 0;
    bool closedEarly = false; // the bracket count returns to 0 before the last character
    char before = '(';        // what a sign at the start counts as following
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        switch (c) {
        case '(':
            if (before == ')') return false; // ")(" gets its "*"
            ++round;
            break;
        case ')':
            if (--round == 0 && i + 1 < n) closedEarly = true;
            break;
        case '[':
            ++square;
            break;
        case ']':
            --square;
            break;
        case ' ':
            return false;
        case '/':
            if (before == '/') return false; // a comment
            break;
        case '+':
        case '-':
            if (NoLeftOperand(before)) return false; // a run of signs, or a unary one
            break;
        case 'e':
        case 'E':
            if (IsDigit(before) || before == '.') return false; // maybe an exponent
            break;
        default:
            break;
        }
        before = c;
    }
    if (round > 0 || square > 0) return false;                          // brackets to close
    return !(n >= 2 && t[0] == '(' && t[n - 1] == ')' && !closedEarly); // or outer ones to strip
}

namespace {

// Each pass is skipped where a quick look shows it would change nothing, unless everyPass.
void Normalise(std::string& text, bool everyPass) {
    if (!everyPass && NothingToNormalise(text)) return;
    StripOuter(text, everyPass);
    CutComment(text);
    if (everyPass || text.find(' ') != std::string::npos) std::erase(text, ' ');
    if (everyPass || text.find(")(") != std::string::npos) text = ReplaceAll(text, ")(", ")*(");
    FoldSigns(text, everyPass);
    EncodeExponents(text, everyPass);
    if (everyPass || UnarySigns::Needed(text)) text = UnarySigns(text).Rewrite();
}

} // namespace

void StripOuterParentheses(std::string& text) {
    StripOuter(text, false);
}

void NormaliseExpression(std::string& text) {
    Normalise(text, false);
}

void NormaliseExpressionEveryPass(std::string& text) {
    Normalise(text, true);
}

} // namespace drovane
