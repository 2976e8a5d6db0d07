// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/calculus/limit.h"
#include "engine/core/number_text.h"
#include "engine/core/text_stack.h"

// The result texts of the equation window and the tools window. The windows and drovane-calc call these with
// the texts of their fields, so that both show the same thing.
namespace drovane {

// Every bound, point and count below is read with FieldValue (engine/core/field_value.h): any expression,
// stored variables included, and an error naming the field for a text that is none.

// Equation window ("Tìm nghiệm").
struct RootSearchOptions {
    bool signChange = true;  // "Tìm nghiệm đổi dấu"
    bool domainEdge = true;  // "Nghiệm tại điểm gián đoạn"
    bool stationary = false; // "Đạo hàm triệt tiêu"
    bool extremum = true;    // "Cực trị là nghiệm"
};
// "Tổng cộng có: N Nghiệm, đó là :" followed by one line per root, or by the interval searched when
// there is none.
std::vector<std::string> RootReportLines(const TextStack& roots, Extended from, Extended to);
// Reads the fields, runs FindRoots and returns the lines of the result area.
std::vector<std::string> SolveEquationReport(const std::string& equation, const std::string& fromText,
                                             const std::string& toText, const std::string& nText,
                                             const RootSearchOptions& options);

// Tools window, tab "Cực trị" ("Tìm"). The lists are kept by the window for "Vẽ".
struct ExtremaReport {
    TextStack abscissas; // display form
    TextStack values;    // internal form
    std::string text;    // "X=(…);Y=(…)"
};
std::string ExtremaLine(const TextStack& abscissas, const TextStack& values);
ExtremaReport ExtremumSearchReport(const std::string& expression, bool maximum, const std::string& fromText,
                                   const std::string& toText, const std::string& nText);

// Tab "Biểu thức Đạo hàm" ("Tính").
std::string DerivativeReport(const std::string& expression);

// Tab "Giới hạn" ("Tính"): "Kiểu giới hạn" and "Kiểu cận".
enum class LimitTarget { Point = 0, MinusInfinity = 1, PlusInfinity = 2 };
// "không tồn tại giới hạn;", "INF", "-INF", or the value shown as every result is (FormatNumber).
std::string LimitValueText(Extended value, bool exists);
std::string LimitReport(const std::string& expression, LimitTarget target, LimitSide side, const std::string& x0Text);

// Tab "Tích phân xác định" ("Tính"): the value in fixed-point notation with Decimals decimals.
std::string IntegralValueText(double value);
std::string IntegralReport(const std::string& expression, const std::string& aText, const std::string& bText,
                           const std::string& nText);

} // namespace drovane
