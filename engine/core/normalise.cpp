#include "engine/core/normalise.h"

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

// Each maximal run of "+" and "-" folds to one sign: the pairwise rules keep the parity of the minuses.
void FoldSigns(std::string& text) {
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

bool BeforeUnaryMinus(char c) {
    switch (c) {
    case '(':
    case '*':
    case '+':
    case ',':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
    case '^':
        return true;
    default:
        return false;
    }
}

} // namespace

void StripComments(std::string& text) {
    CutComment(text);
    if (text.find("**") != std::string::npos) Raise(kind::InOutError, msg::SyntaxStarStar);
    if (text.find("*/") != std::string::npos) Raise(kind::InOutError, msg::SyntaxStarSlash);
    if (text.find("/*") != std::string::npos) Raise(kind::InOutError, msg::SyntaxSlashStar);
    long depth = 0;
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            Raise(kind::InOutError, msg::Brackets);
    }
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

void StripOuterParentheses(std::string& text) {
    CloseBrackets(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return;
    // closer[i]: where the depth counted from the "(" at i first returns to 0, or npos.
    constexpr std::size_t none = std::string::npos;
    std::vector<std::size_t> closer(text.size(), none), open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')' && !open.empty()) {
            closer[open.back()] = i;
            open.pop_back();
        }
    }
    std::size_t l = 0, r = text.size() - 1;
    while (r + 1 - l >= 2 && text[l] == '(' && text[r] == ')' && (closer[l] == none || closer[l] >= r)) {
        ++l;
        if (r == 0) break;
        --r;
    }
    if (l > r)
        text.clear();
    else
        text = text.substr(l, r + 1 - l);
}

void NormaliseExpression(std::string& text) {
    StripOuterParentheses(text);
    if (!text.empty() && text[0] == '-') text.insert(text.begin(), '0');
    text = ReplaceAll(text, "(-", "(0-");
    CutComment(text);
    std::erase(text, ' ');
    text = ReplaceAll(text, ")(", ")*(");
    FoldSigns(text);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '-' && (i == 0 || BeforeUnaryMinus(text[i - 1]))) text[i] = '_';
    text = ReplaceAll(text, "E+", "..");
    text = ReplaceAll(text, "E-", "...");
}

} // namespace drovane
