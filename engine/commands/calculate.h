#pragma once

#include <string>
#include <vector>

namespace drovane {

// One press of the main window's "Tính" (Enter), shared by the window and the terminal: evaluates with
// substitution and asking switched on, then keeps the result in `ans`.
struct Calculation {
    enum class Status { Empty, Ok, Failed } status = Status::Empty;
    std::string result;  // the text EvalToText returned (status panel 0)
    std::string display; // FormatListText of it (the preview; the history shows "=" + display)
    std::string errorKind, errorMessage;

    bool ok() const noexcept { return status == Status::Ok; }
    // "EDivByZero : Lỗi chia cho 0"
    std::string ErrorReport() const { return errorKind + " : " + errorMessage; }
    // The history's red report, read downwards: dashes, the heading, the report line.
    std::vector<std::string> ErrorLines() const;
    // The history's result line, "=" followed by the display text.
    std::string ResultLine() const { return "=" + display; }
};

// Empty input: nothing happens (Status::Empty). On success `ans` becomes display + "," + its old value
// (cut to 500 characters when longer than 1000), or display alone when `ans` was absent; on failure
// nothing but the assignments made before the error changes. AskForMissingVariables is restored in
// both cases. A stop request made before the call is forgotten. `ask` false (the terminal's --no-ask)
// lets missing variables stand for 0 instead of asking.
Calculation Calculate(const std::string& input, bool ask = true);

} // namespace drovane
