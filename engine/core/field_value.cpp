// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/field_value.h"

#include <climits>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_read.h"
#include "engine/core/number_write.h"
#include "engine/core/prompting.h"

namespace drovane {
namespace {

// Ends a field's reading with an InOutError that starts with the field name and quotes the text as
// typed. FieldValue relies on that start to recognise an error raised inside its own try block.
[[noreturn]] void NotANumber(const std::string& text, std::string_view field) {
    Raise(kind::InOutError, std::string(field) + ": '" + text + "'" + std::string(msg::NotARealNumber));
}

} // namespace

Extended FieldValue(const std::string& text, std::string_view field) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) NotANumber(text, field);
    ToolScope tool;
    Extended value = 0;
    try {
        // A list has no single value: "1,2" is not read as its first element.
        const std::string result = EvalToText(text, true);
        const std::size_t lead = result.find_first_not_of(' ');
        if (lead == std::string::npos || !ReadNumberToken(std::string_view(result).substr(lead), value))
            NotANumber(text, field);
    } catch (const EngineError& e) {
        // Errors that end the whole evaluation pass unchanged. So does a message that already
        // starts with the field name, such as NotANumber's from inside this try, which keeps the
        // field from being named twice.
        if (EndsEvaluation(e) || e.message().starts_with(field)) throw;
        if (e.kind() == kind::InOutError || e.kind() == kind::Overflow) NotANumber(text, field);
        Raise(e.kind(), std::string(field) + ": " + e.message());
    }
    if (!std::isfinite(value)) NotANumber(text, field);
    return value;
}

int FieldInteger(const std::string& text, std::string_view field) {
    const Extended value = RoundHalfEven(FieldValue(text, field));
    // Clamping comes before the cast because converting a value outside the int range is
    // undefined. Rounding is half to even, so 2.5 gives 2 and 3.5 gives 4; FieldValue has already
    // refused NaN and infinities.
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

} // namespace drovane
