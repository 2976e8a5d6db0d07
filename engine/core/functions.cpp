// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/functions.h"

#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <string_view>
#include <unordered_map>

#include "engine/core/builtin_rules.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/exact_integer.h"
#include "engine/core/messages.h"
#include "engine/core/operators.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"

namespace drovane {

using namespace builtin;

namespace {

// ---- the table ----

using Unary = Extended (*)(Extended);

// One row of the function table. ApplyFunction uses `single` for a lone number; ApplyToList tries
// `list` first and then `each`. A row may lack any of the three, and a call that finds no rule to
// answer it goes on to the user-function store, so a null here is a routing choice and not an
// error.
struct Builtin {
    std::array<std::string_view, 3> names; // a name and its aliases; unused slots stay empty
    Unary single = nullptr;                // nullptr: a single number goes to the user functions
    Unary each = nullptr;                  // applied to every element of a list, or nullptr
    ListRule list = nullptr;               // the list rule when it is not element-wise, or nullptr
    std::string_view args;                 // the argument form shown to the user, "n,k" in "Nck(n,k)"
    std::string_view description;          // one line, Vietnamese
};

// Row order is the order in which FunctionDescriptions lists the names. Spelling counts, as the
// lookup compares names exactly, and a name entered twice would reach only its first row. `each`
// need not equal `single`: Arccotg uses ArccotEach for lists.
constexpr Builtin kBuiltins[] = {
    {.names = {"Sin"}, .single = Sin, .each = Sin, .args = "x", .description = "sin của x, góc theo đơn vị đang chọn"},
    {.names = {"Cos"}, .single = Cos, .each = Cos, .args = "x", .description = "cos của x, góc theo đơn vị đang chọn"},
    {.names = {"Tg", "Tan"},
     .single = Tan,
     .each = Tan,
     .args = "x",
     .description = "tang của x, góc theo đơn vị đang chọn"},
    {.names = {"Cotg", "Cotan"},
     .single = Cotg,
     .each = Cotg,
     .args = "x",
     .description = "cotang của x, góc theo đơn vị đang chọn"},
    {.names = {"Arcsin", "Asin"},
     .single = Arcsin,
     .each = Arcsin,
     .args = "x",
     .description = "arcsin của x, góc theo đơn vị đang chọn"},
    {.names = {"Arccos", "Acos"},
     .single = Arccos,
     .each = Arccos,
     .args = "x",
     .description = "arccos của x, góc theo đơn vị đang chọn"},
    {.names = {"Arctg", "Arctan", "Atan"},
     .single = Arctan,
     .each = Arctan,
     .args = "x",
     .description = "arctang của x, góc theo đơn vị đang chọn"},
    {.names = {"Arccotg", "Arccotan", "Acotan"},
     .single = Arccot,
     .each = ArccotEach,
     .args = "x",
     .description = "arccotang của x, góc theo đơn vị đang chọn"},
    {.names = {"Sinh"}, .single = Sinh, .each = Sinh, .args = "x", .description = "sin hypebolic của x"},
    {.names = {"Cosh"}, .single = Cosh, .each = Cosh, .args = "x", .description = "cos hypebolic của x"},
    {.names = {"Tanh"}, .single = Tanh, .each = Tanh, .args = "x", .description = "tang hypebolic của x"},
    {.names = {"Asinh", "Arcsinh"},
     .single = Asinh,
     .each = Asinh,
     .args = "x",
     .description = "hàm ngược của sin hypebolic"},
    {.names = {"Acosh", "Arccosh"},
     .single = Acosh,
     .each = Acosh,
     .args = "x",
     .description = "hàm ngược của cos hypebolic"},
    {.names = {"Atanh", "Arctanh"},
     .single = Atanh,
     .each = Atanh,
     .args = "x",
     .description = "hàm ngược của tang hypebolic"},
    {.names = {"Sqr"}, .single = Sqr, .each = Sqr, .args = "x", .description = "bình phương của x"},
    {.names = {"Sqrt"}, .single = Sqrt, .each = Sqrt, .args = "x", .description = "căn bậc hai của x"},
    {.names = {"Exp"}, .single = Exp, .each = Exp, .args = "x", .description = "e mũ x"},
    {.names = {"Ln"}, .single = Ln, .each = Ln, .args = "x", .description = "lôgarit tự nhiên của x"},
    {.names = {"Log"},
     .single = Log10,
     .list = LogarithmRule,
     .args = "[a,]x",
     .description = "lôgarit cơ số 10 của x, hoặc cơ số a"},
    {.names = {"Log10"}, .single = Log10, .each = Log10, .args = "x", .description = "lôgarit cơ số 10 của x"},
    {.names = {"Log2"}, .single = Log2, .each = Log2, .args = "x", .description = "lôgarit cơ số 2 của x"},
    {.names = {"Abs"}, .single = Abs, .each = Abs, .args = "x", .description = "giá trị tuyệt đối của x"},
    {.names = {"Trunc"}, .single = Trunc, .each = Trunc, .args = "x", .description = "bỏ phần thập phân của x"},
    {.names = {"Round"}, .single = Round, .each = Round, .args = "x", .description = "số nguyên gần x nhất"},
    {.names = {"Fac", "Factorial"}, .single = Fac, .each = Fac, .args = "n", .description = "giai thừa của n"},
    {.names = {"Fib"}, .single = Fib, .each = Fib, .args = "n", .description = "số Fibonacci thứ n"},
    {.names = {"Ran", "Rnd", "Random"},
     .single = RandomBelow,
     .list = RandomRule,
     .args = "n",
     .description = "số nguyên ngẫu nhiên từ 0 đến n-1; (a,b): từ a đến b; với danh sách: một phần tử bất kì"},
    {.names = {"Count"},
     .single = One,
     .list = CountRule,
     .args = "danh sách",
     .description = "số phần tử của danh sách"},
    {.names = {"Prime"}, .single = Prime, .each = Prime, .args = "n", .description = "số nguyên tố thứ n"},
    {.names = {"IsPrime", "Isprime"},
     .single = IsPrime,
     .each = IsPrime,
     .args = "n",
     .description = "1 nếu n là số nguyên tố, ngược lại 0"},
    {.names = {"Max"}, .list = MaxRule, .args = "danh sách", .description = "giá trị lớn nhất"},
    {.names = {"Min"}, .list = MinRule, .args = "danh sách", .description = "giá trị nhỏ nhất"},
    {.names = {"If"}, .list = IfRule, .args = "điều kiện,a,b", .description = "a nếu điều kiện khác 0, ngược lại b"},
    {.names = {"Logarit"}, .list = LogarithmRule, .args = "a,x", .description = "lôgarit cơ số a của x"},
    {.names = {"Nck", "C"}, .list = NckRule, .args = "n,k", .description = "số tổ hợp chập k của n"},
    {.names = {"Npk", "P"}, .list = NpkRule, .args = "n,k", .description = "số chỉnh hợp chập k của n"},
    {.names = {"Roundto"}, .list = RoundtoRule, .args = "x,d", .description = "làm tròn x đến bội của 10^d"},
    {.names = {"Int", "Range"}, .list = RangeRule, .args = "a,b", .description = "danh sách các số nguyên từ a đến b"},
    {.names = {"Find", "FindFirst"},
     .list = FindFirstRule,
     .args = "v,danh sách",
     .description = "vị trí đầu tiên của v trong danh sách, 0 nếu không có"},
    {.names = {"FindLast"},
     .list = FindLastRule,
     .args = "v,danh sách",
     .description = "vị trí cuối cùng của v trong danh sách, 0 nếu không có"},
    {.names = {"Gcd"}, .list = GcdRule, .args = "danh sách", .description = "ước chung lớn nhất"},
    {.names = {"Lcm"}, .list = LcmRule, .args = "danh sách", .description = "bội chung nhỏ nhất"},
};

// The aggregate forms are expanded by the tokenizer, not applied here; they stand beside the built-ins
// so that every name the user can call is described in one place.
struct AggregateName {
    std::array<std::string_view, 3> names;
    std::string_view args, description;
};
// Read only by FunctionDescriptions. These names are not in FindBuiltin's index, so IsFunctionName
// answers false for "Sum" unless the user-function store defines it.
constexpr AggregateName kAggregateForms[] = {
    {{"Eqn", "Equation", "Solve"},
     "biểu thức,[đầu,cuối]",
     "các nghiệm thực của biểu thức = 0 trên đoạn, mặc định [-15,15]"},
    {{"Sum", "Summa"}, "biểu thức,[x,đầu,cuối]", "tổng"},
    {{"Array"}, "biểu thức,[x,đầu,cuối]", "danh sách các giá trị của biểu thức"},
    {{"Loop", "Loops"}, "biểu thức,[số lần]", "tính lại biểu thức số lần đã cho, cho giá trị cuối cùng"},
};

// Returns the table row for a name or alias, or nullptr. The index is built on the first call and
// kept; its keys view string literals and its values point into the constexpr table, so neither
// can dangle. Empty alias slots are skipped, so an empty name finds nothing.
const Builtin* FindBuiltin(std::string_view name) {
    static const auto index = [] {
        std::unordered_map<std::string_view, const Builtin*> map;
        for (const Builtin& b : kBuiltins)
            for (std::string_view n : b.names)
                if (!n.empty()) map.emplace(n, &b);
        return map;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// The results keep their full values (the internal form): they may be computed with further.
std::string ApplyToEach(Unary f, const ListItems& items) {
    std::string out;
    // Most results are of the internal form, 23 characters and a comma: one block, which is only
    // touched as far as it is written.
    out.reserve(static_cast<std::size_t>(items.count()) * 24);
    for (int i = 1; i <= items.count(); ++i) {
        CheckStop();
        const std::string_view item = items[i];
        // ExactRule sees the item's text before it is parsed, and what it answers is kept as it
        // stands. Going through ParseNumber and Internal first would cut a long integer to the 15
        // digits of the internal form.
        if (std::string exact; ExactRule(f, item, exact)) {
            out += exact;
            out += ',';
            continue;
        }
        out += Internal(f(ParseNumber(item)));
        out += ',';
    }
    // Drops the comma after the last element. With no items the loop writes nothing, and the test
    // keeps pop_back off an empty string.
    if (!out.empty()) out.pop_back();
    return out;
}

// Tries the row's list rule, then its element-wise rule, then the user-function store. Errors
// leave here as they were raised, since the list path does not go through ReportingFunctionError.
std::string ApplyToList(const Builtin* f, const std::string& name, const std::string& argument) {
    // Set on every list call, before the row is looked at, so calls that end in the user-function
    // store set it too.
    Random().reseed = true;
    if (f) {
        const ListItems items(argument);
        std::string result;
        // A list rule that returns false has declined the list, and the next way is tried. Log has
        // a list rule but no `each`, so a list it declines goes to the user-function store.
        if (f->list && f->list(items, result)) return result;
        if (f->each) return ApplyToEach(f->each, items);
    }
    return Stores().CallFunction(name, argument);
}

std::string FunctionError(const std::string& name) {
    return std::string(msg::FunctionErrorHead) + name + "\r" + std::string(msg::FunctionErrorTail);
}

} // namespace

namespace {

// Every failure of a single-number rule becomes the one function error, except those that end the whole
// evaluation: they are not the function's fault.
template <typename Rule> auto ReportingFunctionError(const std::string& name, Rule rule) {
    try {
        return rule();
    } catch (const EngineError& e) {
        if (EndsEvaluation(e)) throw;
    } catch (const std::exception&) {
    }
    // Reached only after one of the handlers has swallowed an exception, as a rule that succeeds
    // has already returned. The original kind and message are dropped in favour of a MathError
    // naming the function.
    Raise(kind::MathError, FunctionError(name));
}

} // namespace

// Lists branch off before any check of the name. For a single number the name is checked first,
// outside the error wrapper, so an undefined name keeps its own message instead of becoming a
// function error.
std::string ApplyFunction(const std::string& name, const std::string& argument, bool isList) {
    const Builtin* f = FindBuiltin(name);
    if (isList) return ApplyToList(f, name, argument);
    // A name that is no function at all is said as such, not as a failure of its argument.
    if (!f && !Stores().DefinesFunction(name)) Raise(kind::Exception, std::string(msg::UndefinedFunction) + name);
    return ReportingFunctionError(name, [&] {
        // The tests run left to right, so ExactRule is never handed a null rule. Only when it
        // declines is the argument parsed and the result written in the internal form.
        if (std::string exact; f && f->single && ExactRule(f->single, argument, exact)) return exact;
        if (f && f->single) return Internal(f->single(ParseNumber(argument)));
        // List-only built-ins such as Max also arrive here when given a single number: their row
        // exists, so the undefined-name check lets them pass, but they have no single rule.
        return Stores().CallFunction(name, argument);
    });
}

bool IsFunctionName(std::string_view name) {
    return FindBuiltin(name) != nullptr || Stores().DefinesFunction(std::string(name));
}

// nullptr covers both an unknown name and a built-in without a single rule, such as Gcd. Callers
// cannot tell the two apart from this answer.
NumberRule FindNumberRule(std::string_view name) {
    const Builtin* f = FindBuiltin(name);
    return f ? f->single : nullptr;
}

// Checked runs inside the wrapped lambda, so an error it raises is reported as the function error,
// just like a failure of the rule itself.
Extended ApplyNumberRule(NumberRule rule, const std::string& name, Extended x) {
    return ReportingFunctionError(name, [&] { return Checked(rule(x)); });
}

// Compares function pointers, so every rule except RandomBelow counts as pure. A new single rule
// that draws random numbers has to be added here, or callers may reorder its calls.
bool IsPureNumberRule(NumberRule rule) {
    return rule != RandomBelow;
}

// Must name every rule that RuleNeedsExactText can answer true for. A rule added only there would
// be missed by callers that ask this question first.
bool MayBeExactRule(NumberRule rule) {
    return rule == Fac || rule == Fib || rule == Sqr;
}

// The limits sit where results reach 10^15. 17! is 355687428096000, still below, while 18! is
// 6402373705728000. Fib(73) is 806515533049393 and Fib(74) is 1304969544928657, hence the bound of
// 73.5 between them. Sqr is tested as x times x: 30000000 gives 9·10^14 and stays a number,
// 40000000 gives 1.6·10^15 and needs text.
bool RuleNeedsExactText(NumberRule rule, Extended x) {
    if (rule == Fac) return FactorialNeedsText(x);
    if (rule == Fib) return FibonacciNeedsText(x);
    if (rule == Sqr) return NeedsExactText(Op::Times, x, x);
    return false;
}

// Built once on the first call; later calls return the same list. Each alias gets an entry of its
// own with the shared argument form and description, so the Fac row yields both "Fac(n)" and
// "Factorial(n)". Built-ins come before the aggregate forms.
const std::vector<FunctionDescription>& FunctionDescriptions() {
    static const std::vector<FunctionDescription> list = [] {
        std::vector<FunctionDescription> out;
        auto add = [&](const std::array<std::string_view, 3>& names, std::string_view args, std::string_view text) {
            for (std::string_view n : names)
                if (!n.empty()) out.push_back({n, std::string(n) + "(" + std::string(args) + ")", text});
        };
        for (const Builtin& b : kBuiltins) add(b.names, b.args, b.description);
        for (const AggregateName& a : kAggregateForms) add(a.names, a.args, a.description);
        return out;
    }();
    return list;
}

std::string FunctionDescription::Line() const {
    return form + " — " + std::string(description);
}

// Changes state shared by later calculations. The factor is the number of radians in one unit: 90
// degrees times pi/180 and 100 grads times pi/200 both give pi/2.
void SetAngleUnit(int code) {
    switch (code) {
    case 0:
        AngleFactor() = 1;
        break;
    case 1:
        AngleFactor() = kPi / 180;
        break;
    case 2:
        AngleFactor() = kPi / 200;
        break;
    default:
        break;
    }
}

} // namespace drovane
