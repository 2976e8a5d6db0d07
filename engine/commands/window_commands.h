#pragma once

#include <chrono>
#include <string>
#include <vector>

// The calculator window's commands as text in, text out, so that the window and the terminal show the
// same lines and the window only moves texts between its fields.
namespace drovane {

// Live evaluation while typing: nothing is asked, missing variables stand for 0.
struct LiveResult {
    bool skipped = false; // an aggregate-form word, or past the time limit: nothing to show
    bool ok = false;
    std::string preview; // FormatListText of the result
    std::string raw;     // the result as the evaluator returned it
    std::string errorMessage;
};
// Typing never waits: an evaluation still running after this long gives up.
inline constexpr std::chrono::milliseconds kLiveEvaluationLimit{150};
LiveResult LiveEvaluate(const std::string& input);

// A press of "Tính" is Calculate of calculate.h.

// The listings, read downwards: dashes, a heading, one line each, dashes.
std::vector<std::string> MemoryListing();
std::vector<std::string> FunctionListing();

// "RPN stack: 1,2,3,*,+" for the unchanged input; false with the error's report otherwise.
bool RpnLine(const std::string& input, std::string& line, std::string& error);
// ToFraction of the input's value, evaluated without substitution.
bool FractionOf(const std::string& input, std::string& text, std::string& error);
// The history line "n!=digits" for an answer that must be a whole decimal number.
bool FactorialCommandLine(const std::string& answer, std::string& line, std::string& error);
// Loads "prime.txt" or unloads the table; false with the error's message when the load fails.
bool SetPrimeTableLoaded(bool loaded, std::string& error);

} // namespace drovane
