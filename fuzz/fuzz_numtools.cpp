// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's number tools on any input; the first byte picks one:
//   0 fraction of the input line's value, whose text reads back as the value (within its tolerance);
//   1 fraction of any 80-bit number (the bytes themselves), NaN and infinities included;
//   2 exact factorial of the answer to its question: n! has the digit count of lgamma(n+1);
//   3 the RPN line of the input;
//   4 the live preview, where nothing stops the evaluation but its own time limit.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/commands/window_commands.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/numtools/fraction.h"
#include "fuzz/fuzz_support.h"

using namespace drovane;

namespace {
void FractionReadsBack(const std::string& text) {
    Extended x = 0;
    try {
        x = EvalToNumber(text, false);
    } catch (const EngineError&) {
        return;
    }
    if (fuzz::BudgetSpent()) return;
    const std::string fraction = ToFraction(x);
    // Whole parts past 1e9 are written with the display form's digits; the check keeps to exact ones.
    if (!std::isfinite(x) || std::fabs(x) > 1e9L) return;
    Extended back = 0;
    try {
        back = EvalToNumber(fraction, false);
    } catch (const EngineError& e) {
        std::fprintf(stderr, "fraction %s of %s does not read back: %s\n", fraction.c_str(), text.c_str(),
                     e.Report().c_str());
        std::abort();
    }
    if (std::fabs(back - x) > 1e-6L) {
        std::fprintf(stderr, "fraction %s is %.20Lg, not %.20Lg\n", fraction.c_str(), back, x);
        std::abort();
    }
}

void FactorialDigits(const std::string& answer) {
    const CommandResult r = FactorialCommandLine(answer);
    if (!r.ok()) return;
    const std::size_t bang = r.display.find("!=");
    if (bang == std::string::npos) std::abort();
    const long n = std::atol(r.display.c_str());
    const std::size_t digits = r.display.size() - bang - 2;
    if (n <= 1) {
        if (r.display.substr(bang + 2) != "1") std::abort();
        return;
    }
    // log10(n!) from lgamma, an independent closed form; a result next to a power of ten is not judged.
    const long double lg = std::lgammal(static_cast<long double>(n) + 1) / std::log(10.0L);
    const long double frac = lg - std::floor(lg);
    if (frac > 1e-9L && frac < 1 - 1e-9L && digits != static_cast<std::size_t>(std::floor(lg)) + 1) {
        std::fprintf(stderr, "%ld! has %zu digits, lgamma says %.0Lf\n", n, digits, std::floor(lg) + 1);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0] % 5;
    const std::string text(fuzz::AsText(data + 1, size - 1));
    // The live preview gives up after its own limit; the budget only adds the grace of a slow machine.
    const fuzz::Input input(size, pick == 4 ? fuzz::Stopper::None : fuzz::Stopper::User,
                            pick == 4 ? std::chrono::milliseconds(kLiveEvaluationLimit)
                                      : std::chrono::milliseconds(100));
    switch (pick) {
    case 0:
        FractionReadsBack(text);
        break;
    case 1: {
        Extended x = 0;
        std::memcpy(&x, text.data(), std::min(text.size(), std::size_t{10}));
        ToFraction(x);
        break;
    }
    case 2:
        FactorialDigits(text);
        break;
    case 3: {
        const CommandResult r = RpnLine(text);
        if (r.ok() && r.display.rfind("RPN stack: ", 0) != 0) std::abort();
        break;
    }
    default:
        LiveEvaluate(text);
        break;
    }
    return 0;
}
