// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/derivative.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/core/tokenizer.h"

namespace drovane {
namespace {

// The rules test for the letter anywhere, names included ("Exp" contains it): a plain substring test.
bool ContainsX(std::string_view text) {
    return text.find('x') != std::string_view::npos;
}

// Whether the text names a variable: a name led by a small letter or "&" that no "(" follows. A stored
// variable keeps its name in the derivative, so such a text is never folded to a number.
bool HasVariableName(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!IsNameChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        const char lead = text[start];
        if ((lead == '&' || (lead >= 'a' && lead <= 'z')) && (i == text.size() || text[i] != '(')) return true;
    }
    return false;
}

// A constant: free of x and of variable names, so that its value can stand in its place.
bool IsFoldable(std::string_view text) {
    return !ContainsX(text) && !HasVariableName(text);
}

// Whether the whole text is one "(" … ")" group.
bool IsOneBracketedGroup(std::string_view t) {
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == '(') ++depth;
        if (t[i] == ')') --depth;
        if (depth == 0) return false;
    }
    return true;
}

// Puts the argument in place of the variable of a rule's template: "(x)" and a lone "x" both become
// "(v)". Only whole names are replaced, so templates may call functions whose names hold an "x".
std::string SubstituteArgument(std::string_view g, std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const bool lone =
            g[i] == 'x' && (i == 0 || !IsNameChar(g[i - 1])) && (i + 1 == g.size() || !IsNameChar(g[i + 1]));
        if (!lone) {
            out += g[i];
            continue;
        }
        const bool bracketed = i > 0 && g[i - 1] == '(' && i + 1 < g.size() && g[i + 1] == ')';
        if (bracketed) {
            out.append(v).append(")");
            ++i;
        } else {
            out.append("(").append(v).append(")");
        }
    }
    return out;
}

struct Rule {
    std::string_view name;
    std::string_view outer; // the derivative of name(x), in x
    bool direct;            // name(x) itself gets the template without a factor 1
    bool bracketSum;        // the template is a sum and is bracketed before the chain factor
};

// Every differentiable built-in. The first rows are the classic table; the later ones extend it so that
// no differentiable function contributes 0.
constexpr std::array kRules = {
    Rule{"Sin", "Cos(x)", true, false},
    Rule{"Cos", "-Sin(x)", true, false},
    Rule{"Tg", "1+(Tan(x))^2", true, true},
    Rule{"Tan", "1+(Tan(x))^2", true, true},
    Rule{"Ln", "1/x", true, false},
    Rule{"Cotg", "-1/(Sin(x))^2", true, false},
    Rule{"Cotan", "-1/(Sin(x))^2", true, false},
    Rule{"Arcsin", "1/Sqrt(1-x^2)", true, false},
    Rule{"Asin", "1/Sqrt(1-x^2)", false, false},
    Rule{"Arccos", "-1/Sqrt(1-x^2)", true, false},
    Rule{"Acos", "-1/Sqrt(1-x^2)", false, false},
    Rule{"Arctg", "1/(1+x^2)", true, false},
    Rule{"Arctan", "1/(1+x^2)", true, false},
    Rule{"Atan", "1/(1+x^2)", true, false},
    Rule{"Arccotg", "-1/(1+x^2)", true, false},
    Rule{"Acotan", "-1/(1+x^2)", true, false},
    Rule{"Arccotan", "-1/(1+x^2)", true, false},
    Rule{"Exp", "Exp(x)", true, false},
    Rule{"Sqrt", "1/(2*Sqrt(x))", true, false},
    Rule{"Sqr", "2*x", true, false},
    Rule{"Log", "1/(x*Ln(10))", true, false},
    Rule{"Log10", "1/(x*Ln(10))", true, false},
    Rule{"Log2", "1/(x*Ln(2))", true, false},
    Rule{"Abs", "x/Abs(x)", true, false},
    Rule{"Sinh", "Cosh(x)", true, false},
    Rule{"Cosh", "Sinh(x)", true, false},
    Rule{"Tanh", "1-(Tanh(x))^2", true, true},
    Rule{"Asinh", "1/Sqrt(x^2+1)", true, false},
    Rule{"Arcsinh", "1/Sqrt(x^2+1)", true, false},
    Rule{"Acosh", "1/Sqrt(x^2-1)", true, false},
    Rule{"Arccosh", "1/Sqrt(x^2-1)", true, false},
    Rule{"Atanh", "1/(1-x^2)", true, false},
    Rule{"Arctanh", "1/(1-x^2)", true, false},
};

const Rule* FindRule(std::string_view name) {
    for (const Rule& rule : kRules)
        if (rule.name == name) return &rule;
    return nullptr;
}

// The derivative of a call whose argument is exactly x, when the table has it.
std::optional<std::string> DirectDerivative(const std::string& e) {
    if (e == "x") return "1";
    if (e.size() < 4 || e.compare(e.size() - 3, 3, "(x)") != 0) return std::nullopt;
    const Rule* rule = FindRule(std::string_view(e).substr(0, e.size() - 3));
    if (!rule || !rule->direct) return std::nullopt;
    return std::string(rule->outer);
}

TextStack Range(const TextStack& tokens, int first, int last) {
    TextStack out;
    for (int i = first; i <= last; ++i) out.Push(tokens[i]);
    return out;
}

// Splits "a,b" at its first comma outside brackets; false when there is none.
bool SplitTopLevelComma(const std::string& v, std::string& a, std::string& b) {
    int depth = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '(') ++depth;
        if (v[i] == ')') --depth;
        if (v[i] == ',' && depth == 0) {
            a = v.substr(0, i);
            b = v.substr(i + 1);
            return true;
        }
    }
    return false;
}

struct Node {
    std::string u, v, du, dv;
};

std::string SumRule(const Node& n, bool plus) {
    std::string r = plus ? n.du + "+" + n.dv : n.du + "-" + Parenthesize(n.dv, "-");
    if (n.dv == "0") r = n.du;
    if (n.du == "0") r = plus ? n.dv : "-" + Parenthesize(n.dv, "-");
    return r;
}

std::string ProductRule(const Node& n) {
    auto P = [](const std::string& t) { return Parenthesize(t, "*"); };
    const int du = n.du == "0" ? 0 : n.du == "1" ? 1 : 2;
    const int dv = n.dv == "0" ? 0 : n.dv == "1" ? 1 : 2;
    switch (du * 3 + dv) {
    case 0:
        return "0";
    case 1:
        return n.u;
    case 2:
        return P(n.u) + "*" + P(n.dv);
    case 3:
        return n.v;
    case 4:
        return n.u + "+" + n.v;
    case 5:
        return n.v + "+" + P(n.u) + "*" + P(n.dv);
    case 6:
        return P(n.v) + "*" + P(n.du);
    case 7:
        return n.u + "+" + P(n.v) + "*" + P(n.du);
    default:
        return P(n.u) + "*" + P(n.dv) + "+" + P(n.v) + "*" + P(n.du);
    }
}

std::string QuotientRule(const Node& n) {
    if (n.dv == "0") return Parenthesize(n.du, "/") + "/" + Parenthesize(n.v, "/");
    if (n.du == "0")
        return "-" + Parenthesize(n.u, "*") + "*" + Parenthesize(n.dv, "*") + "/" + Parenthesize(n.v, "^") + "^2";
    return "(" + Parenthesize(n.du, "*") + "*" + Parenthesize(n.v, "*") + "-" + Parenthesize(n.u, "*") + "*" +
           Parenthesize(n.dv, "*") + ")/" + Parenthesize(n.v, "^") + "^2";
}

std::string FunctionRule(const std::string& name, const Node& n) {
    std::string a, b;
    if ((name == "Log" || name == "Logarit") && SplitTopLevelComma(n.v, a, b)) {
        // The two-argument logarithm is the quotient of natural logarithms.
        return DeriveTokens(Tokenize("Ln(" + b + ")/Ln(" + a + ")"));
    }
    const Rule* rule = FindRule(name);
    if (!rule) {
        // Outside the table the call contributes what stands in front of its name, normally nothing.
        return SubstituteArgument(n.du, n.v) + "*" + Parenthesize(n.dv, "*");
    }
    if (n.dv == "0") return "0";
    const std::string h = SubstituteArgument(rule->outer, n.v);
    return (rule->bracketSum ? Parenthesize(h, "*") : h) + "*" + Parenthesize(n.dv, "*");
}

// The display form when it carries the value as well as the internal form does, else the internal form:
// with few decimals an exponent such as 1/3 would otherwise be cut to "0.33".
std::string ExactNumberText(Extended value) {
    std::string shown = FormatNumber(true, value);
    std::string full = FormatNumber(false, value);
    return ParseNumber(shown) == ParseNumber(full) ? shown : full;
}

// A factor written straight before a base that starts with a digit would merge with it ("2" and "2^x" read
// as "22^x"), so that one gets its "*".
std::string Juxtapose(const std::string& factor, const std::string& base) {
    const bool digit = !base.empty() && ((base[0] >= '0' && base[0] <= '9') || base[0] == '.');
    return factor + (digit ? "*" : "") + base;
}

std::string PowerRule(const Node& n) {
    // Both sides free of the variable (a name such as "x2" holds the letter): a constant.
    if (n.du == "0" && n.dv == "0") return "0";
    if (n.du == "0") {
        std::string A = n.u; // a base in stored names stays a name: Ln(a)*a^x
        if (IsFoldable(n.u)) {
            const Extended base = EvalToNumber(n.u, true);
            // Ln(1) would lose its brackets to the final shortening and read as a variable.
            if (base == 1) return "0";
            A = ExactNumberText(base);
        }
        const std::string power = Parenthesize(A, "^") + "^" + Parenthesize(n.v, "^");
        const std::string lnA = "Ln" + Parenthesize(A, "Ln");
        if (n.dv == "1") return lnA + "*" + Parenthesize(power, "*");
        return lnA + "*" + Parenthesize(power + "*" + Parenthesize(n.dv, "*"), "*");
    }
    if (!ContainsX(n.v)) {
        if (HasVariableName(n.v))
            return Parenthesize(n.v, "*") + "*" + Parenthesize(n.u, "^") + "^(" + n.v + "-1)*" +
                   Parenthesize(n.du, "*");
        const Extended e = EvalToNumber(n.v, false);
        if (e == 0) return "0";
        if (e == 1) return n.du;
        if (e == 2) return Juxtapose("2", Parenthesize(n.u, "*")) + "*" + Parenthesize(n.du, "*");
        const std::string N = ExactNumberText(e);
        const std::string N1 = ExactNumberText(e - 1);
        if (n.u == "x") return N + "x^" + N1;
        return Juxtapose(N, Parenthesize(n.u, "^")) + "^" + N1 + "*" + Parenthesize(n.du, "*");
    }
    // u^v·(v·u'/u + v'·ln u)
    return Parenthesize(n.u, "^") + "^" + Parenthesize(n.v, "^") + "*(" + Parenthesize(n.v, "*") + "*" +
           Parenthesize(n.du, "*") + "/" + Parenthesize(n.u, "^") + "+" + Parenthesize(n.dv, "*") + "*Ln" +
           Parenthesize(n.u, "Ln") + ")";
}

// The deepest nesting of sub-expressions the recursion follows before giving up.
constexpr int kMaxDepth = 1000;
int g_depth = 0;

struct DepthGuard {
    DepthGuard() {
        if (++g_depth > kMaxDepth) {
            --g_depth;
            Raise(kind::StackOverflow, msg::NestingTooDeep);
        }
    }
    ~DepthGuard() { --g_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Every rule copies its operands' texts, so nested powers and quotients grow the text geometrically; a text
// past this size is no answer anyone can read, and would soon exhaust the memory.
constexpr std::size_t kMaxDerivativeText = 4u << 20;

std::string DeriveNode(TextStack tokens, bool& noRule);

// noRule is set when the main operator has no rule (comparisons, lists, postfix operators, no operator).
std::string Derive(TextStack input, bool& noRule) {
    std::string r = DeriveNode(std::move(input), noRule);
    if (r.size() > kMaxDerivativeText) Raise(kind::MathError, msg::DerivativeTooLong);
    return r;
}

// Drops the bracket pairs around the whole token list, in one pass: pair j (counted from outside) encloses
// everything when the depth between its brackets never falls below j + 1. False for a ")" that closes
// more than was opened. Stripping pair by pair with a scan each was quadratic in deep texts.
bool StripEnclosingBrackets(TextStack& tokens) {
    const int n = tokens.count();
    int pairs = 0;
    while (pairs < n - pairs && tokens[pairs + 1] == "(" && tokens[n - pairs] == ")") ++pairs;
    if (pairs == 0) return true;
    std::vector<int> depth(static_cast<std::size_t>(n) + 1, 0);
    for (int p = 1; p <= n; ++p) depth[p] = depth[p - 1] + (tokens[p] == "(" ? 1 : 0) - (tokens[p] == ")" ? 1 : 0);
    // inner[j]: the lowest depth after the tokens j+1 … n-j-1, the inside of pair j without its ")".
    std::vector<int> inner(static_cast<std::size_t>(pairs) + 1, std::numeric_limits<int>::max());
    for (int p = pairs + 1; p <= n - pairs - 1; ++p) inner[pairs] = std::min(inner[pairs], depth[p]);
    for (int j = pairs - 1; j >= 0; --j)
        inner[j] = j + 1 > n - j - 1 ? std::numeric_limits<int>::max()
                                     : std::min({inner[j + 1], depth[j + 1], depth[n - j - 1]});
    int stripped = 0;
    for (; stripped < pairs; ++stripped) {
        const long lowest = std::min(1L, static_cast<long>(inner[stripped]) - stripped);
        if (lowest < 0) return false;
        if (lowest == 0) break;
    }
    if (stripped > 0) tokens = Range(tokens, stripped + 1, n - stripped);
    return true;
}

// Takes its tokens by value and lets them go before going down: every level of a long chain holding a
// copy of the whole list once took gigabytes before the nesting limit.
std::string DeriveNode(TextStack tokens, bool& noRule) {
    DepthGuard guard;
    noRule = false;
    if (!StripEnclosingBrackets(tokens)) return "";
    {
        std::string e = TokensToText(tokens);
        StripOuterParentheses(e);
        if (!ContainsX(e)) return "0";
        if (tokens.count() <= 4)
            if (auto direct = DirectDerivative(e)) return *direct;
    }

    int k = 0;
    ToPostfix(tokens, &k);
    const std::string op = k > 0 ? tokens[k] : std::string();
    const char c = op.empty() ? '\0' : op[0];
    const bool known = c == '+' || c == '-' || c == '*' || c == '/' || c == ':' || c == '^' || (c >= 'A' && c <= 'Z');
    if (!known) {
        noRule = true;
        return tokens.count() <= 4 ? "0" : "";
    }

    TextStack left = Range(tokens, 1, k - 1);
    TextStack right = Range(tokens, k + 1, tokens.count());
    tokens = TextStack();
    Node n;
    n.u = TokensToText(left);
    StripOuterParentheses(n.u);
    n.v = TokensToText(right);
    StripOuterParentheses(n.v);
    n.du = DeriveTokens(std::move(left));
    n.dv = DeriveTokens(std::move(right));
    FoldConstant(n.u);
    FoldConstant(n.v);
    FoldConstant(n.du);
    FoldConstant(n.dv);
    CheckStop(); // the rules below rework the texts of both derivatives, on the way back up as well

    switch (c) {
    case '+':
        return SumRule(n, true);
    case '-':
        return SumRule(n, false);
    case '*':
        return ProductRule(n);
    case '/':
    case ':':
        return QuotientRule(n);
    case '^':
        return PowerRule(n);
    default:
        return FunctionRule(op, n);
    }
}

} // namespace

std::string TokensToText(const TextStack& tokens) {
    std::string text;
    for (int i = 1; i <= tokens.count(); ++i) text += tokens[i];
    if (IsFoldable(text) && tokens.count() > 1) text = TrimNumberText(EvalToText(text, false));
    return text;
}

void FoldConstant(std::string& text) {
    if (text.empty() || !IsFoldable(text)) return;
    try {
        text = TrimNumberText(EvalToText(text, false));
    } catch (const EngineError& e) {
        if (EndsEvaluation(e)) throw;
    }
}

std::string MainOperator(const std::string& t) {
    const CompiledExpression compiled = CompileExpression(t, false, "");
    const TextStack& program = compiled.program();
    return program.empty() ? std::string() : program.Top();
}

std::string Parenthesize(const std::string& t, const std::string& o) {
    // A function name reads a following bracket as its argument list: "Ln" and "2" make "Ln(2)", never "Ln2".
    if (TokenKind(o) == kindFunction) return IsOneBracketedGroup(t) ? t : "(" + t + ")";
    if (TokenKind(t) == kindNumber) return t;
    const std::string m = MainOperator(t);
    const int po = OperatorPriority(o), pm = OperatorPriority(m);
    if (po > pm) return "(" + t + ")";
    if (po == pm) {
        // "^" groups to the left, so a power standing as an exponent needs its brackets: 2^(x^2), not 2^x^2.
        if (o == "-" || o == "^") return "(" + t + ")";
        if (o == "/" && !m.empty() && (m[0] == '*' || m[0] == '+' || m[0] == '-' || m[0] == '/')) return "(" + t + ")";
    }
    return t;
}

std::string DeriveTokens(TextStack tokens) {
    // Every node copies and rescans its texts, so a long input takes long: Esc and Ctrl+C must reach it.
    CheckStop();
    bool noRule = false;
    return Derive(std::move(tokens), noRule);
}

std::string Differentiate(std::string text) {
    StripComments(text);
    TextStack tokens = Tokenize(text);
    const int count = tokens.count();
    bool noRule = false;
    std::string r = Derive(std::move(tokens), noRule);
    if (noRule && count > 4) r = text;
    if (IsFoldable(r)) r = FormatNumber(true, EvalToNumber(r, false));
    for (std::size_t p = r.find("+-"); p != std::string::npos; p = r.find("+-")) r.erase(p, 1);
    static constexpr std::pair<std::string_view, std::string_view> kShortenings[] = {
        {"(1)", "1"}, {")1)", "))"}, {"(1(", "(("}, {"+1(", "+("}, {"()", ""}, {"*1/", "/"}, {"+1*", "+"}, {"*1*", "*"},
    };
    // keepCalls: "Exp(1)" must not become the variable "Exp1", nor "F()" the variable "F".
    for (const auto& [from, to] : kShortenings) r = ReplaceAll(r, from, to, true);
    std::erase(r, ' ');
    return r;
}

} // namespace drovane
