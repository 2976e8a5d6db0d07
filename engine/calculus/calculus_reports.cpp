// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/calculus_reports.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/calculus/derivative.h"
#include "engine/calculus/equation.h"
#include "engine/calculus/extrema.h"
#include "engine/calculus/integral.h"
#include "engine/core/errors.h"
#include "engine/core/field_value.h"
#include "engine/core/messages.h"
#include "engine/core/prompting.h"
#include "engine/core/state.h"

namespace drovane {
namespace {} // namespace

// Runs the calculus tools on text typed into fields and turns their results into report text. A
// report opens a ToolScope, reads its fields into numbers, calls the numeric or symbolic routine,
// and calls ToolScope::Check before it formats or returns anything. The formatting helpers work on
// finished values only and open no scope of their own.
std::vector<std::string> RootReportLines(const TextStack& roots, Extended from, Extended to) {
    std::vector<std::string> lines;
    lines.push_back(std::string(msg::RootCountPrefix) + std::to_string(roots.count()) +
                    std::string(msg::RootCountSuffix));
    // TextStack counts from 1. Two roots make three lines with the count line; no roots make two,
    // the second naming the interval.
    for (int i = 1; i <= roots.count(); ++i) lines.push_back(roots[i]);
    if (roots.empty()) lines.push_back(std::string(msg::NoRootInInterval) + IntervalText(from, to));
    return lines;
}

// The bounds stay Extended here and are used twice: for the search and for the line that reports
// an interval without roots.
std::vector<std::string> SolveEquationReport(const std::string& equation, const std::string& fromText,
                                             const std::string& toText, const std::string& nText,
                                             const RootSearchOptions& options) {
    ToolScope tool;
    const Extended from = FieldValue(fromText, msg::FieldSearchFrom), to = FieldValue(toText, msg::FieldSearchTo);
    const int n = FieldInteger(nText, msg::FieldDivisions);
    const TextStack roots =
        FindRoots(equation, options.signChange, options.domainEdge, from, to, options.stationary, options.extremum, n);
    ToolScope::Check();
    return RootReportLines(roots, from, to);
}

std::string ExtremaLine(const TextStack& abscissas, const TextStack& values) {
    return "X=(" + JoinList(abscissas, false) + ");Y=(" + JoinList(values, false) + ")";
}

// Bounds are narrowed to double before the search. FindExtrema returns the values and fills the
// abscissas through its third argument, so both must be in the report before its text is built.
ExtremaReport ExtremumSearchReport(const std::string& expression, bool maximum, const std::string& fromText,
                                   const std::string& toText, const std::string& nText) {
    ToolScope tool;
    const double from = static_cast<double>(FieldValue(fromText, msg::FieldSearchFrom));
    const double to = static_cast<double>(FieldValue(toText, msg::FieldSearchTo));
    const int n = FieldInteger(nText, msg::FieldDivisions);
    ExtremaReport report;
    report.values = FindExtrema(expression, n, report.abscissas, maximum, from, to);
    ToolScope::Check();
    report.text = ExtremaLine(report.abscissas, report.values);
    return report;
}

// The result waits in a local so that Check runs after the differentiation and before the caller
// gets it.
std::string DerivativeReport(const std::string& expression) {
    ToolScope tool;
    std::string derivative = Differentiate(expression);
    ToolScope::Check();
    return derivative;
}

// The exists flag is tested first, so the value is ignored when there is no limit. Infinities
// become words before the rounding step. For example, 2.99999995 is 5e-8 from 3 and becomes 3,
// while 2.9999 is 1e-4 away and stays.
std::string LimitValueText(Extended value, bool exists) {
    if (!exists) return std::string(msg::NoLimit);
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The extrapolation vouches for about 8 digits: an integer that near is the limit.
    if (std::isfinite(value) && std::fabs(value - std::nearbyint(value)) < 1e-7L) value = std::nearbyint(value);
    return FormatNumber(true, value);
}

// x starts at plus infinity and is negated for MinusInfinity; only a Point target reads x0Text, so
// its content does not matter for the other targets.
std::string LimitReport(const std::string& expression, LimitTarget target, LimitSide side, const std::string& x0Text) {
    Extended x = std::numeric_limits<Extended>::infinity();
    if (target == LimitTarget::MinusInfinity) x = -x;
    ToolScope tool;
    if (target == LimitTarget::Point) x = FieldValue(x0Text, msg::FieldLimitPoint);
    bool exists = false;
    const Extended value = Limit(expression, side, x, exists);
    ToolScope::Check();
    return LimitValueText(value, exists);
}

// With 2 decimals the threshold is 0.005: -0.004 becomes 0, while -0.006 is kept and rounds to
// -0.01.
std::string IntegralValueText(double value) {
    // A value that rounds to 0 at the decimals shown is 0, not "-0".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -static_cast<double>(Decimals()))) value = 0;
    // to_chars writes "." under every locale, where printf would write the desktop locale's comma.
    char buffer[1024];
    // to_chars adds no terminating null, so the string's end comes from written.ptr. The largest
    // double has 309 digits before the point, which leaves room for some 700 decimals.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, static_cast<int>(Decimals()));
    return TrimNumberText(std::string(buffer, written.ptr));
}

std::string IntegralReport(const std::string& expression, const std::string& aText, const std::string& bText,
                           const std::string& nText) {
    ToolScope tool;
    const double a = static_cast<double>(FieldValue(aText, msg::FieldIntegralFrom));
    const double b = static_cast<double>(FieldValue(bText, msg::FieldIntegralTo));
    const int n = FieldInteger(nText, msg::FieldDivisions);
    const Extended r = Integrate(expression, n, a, b);
    ToolScope::Check();
    // The field holds a double: narrowing a larger value overflows.
    if (std::fabs(r) > std::numeric_limits<double>::max()) Raise(kind::Overflow, msg::FloatOverflow);
    return IntegralValueText(static_cast<double>(r));
}

} // namespace drovane
