// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program runs under the user's locale (Qt sets it from LANG), where the decimal separator
// may be a comma. Results, reports and saved files must not change with it.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/calculus/calculus_reports.h"
#include "engine/calculus/linear_system.h"
#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/numtools/base_convert.h"
#include "engine/numtools/factorial.h"
#include "engine/numtools/fraction.h"
#include "engine/session/engine_state.h"
#include "engine/store/memory.h"
#include "engine/store/user_functions.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

// Everything that turns numbers into text or text into numbers, one line per piece of work.
std::vector<std::string> Work() {
    // Entries are compared by position between two runs, so each run must append the same pieces
    // of work in the same order.
    std::vector<std::string> out;
    // Appends the result both as EvalToText returns it and as FormatListText shows it. An
    // EngineError becomes a line with its report, so a formula that fails is compared too and
    // those after it still run.
    auto eval = [&](const std::string& text) {
        try {
            const std::string result = EvalToText(text, true);
            out.push_back(text + " -> " + result + " | " + FormatListText(result));
        } catch (const EngineError& e) {
            out.push_back(text + " -> " + e.Report());
        }
    };
    // Order counts: "a=2.5" comes just before "a*2" in the same engine state. Several formulas
    // also use the comma between arguments, as in Max(1.5,2.5), where a decimal comma would change
    // the meaning.
    for (const char* text : {"1.5+2.25",
                             "1/3",
                             "2^0.5",
                             "1.5E+3*2",
                             "1e-7",
                             "-0.000012345",
                             "Sin(1,2,0.5)",
                             "Max(1.5,2.5)",
                             "Gcd(1.5,2.5)",
                             "Lcm(0.5,0.75)",
                             "Roundto(123.456,-2)",
                             "Range(1,3)",
                             "Sum(1/x,[x,1,10])",
                             "Array(x/4,[x,1,4])",
                             "Eqn(x^2-2)",
                             "a=2.5",
                             "a*2",
                             "3.7!",
                             "Log(2,8)",
                             "1.25%"})
        eval(text);
    out.push_back(FormatNumber(false, ParseNumber("2.75")));
    // Takes the internal form first, then the display form. The value is above 1000, so a locale's
    // thousands separator would show up as well as its decimal comma.
    for (bool decimals : {false, true}) out.push_back(FormatNumber(decimals, 1234.5678L));
    out.push_back(TrimNumberText("12.5000"));
    out.push_back(ConvertBase("12.34", 10, 2) + " " + ConvertBase("1100.01", 2, 10) + " " + ToBase("0.1", 16));
    out.push_back(ToFraction(0.75L) + " " + ToFraction(2.5L));
    out.push_back(ExactFactorial(25));
    for (const std::string& line : SolveSystemText("[1.5,2,3.5][0.5,1,2]")) out.push_back(line);
    for (const std::string& line : SolveEquationReport("x^2-2.25", "-10", "10", "100", {})) out.push_back(line);
    out.push_back(ExtremumSearchReport("x^2-1.5*x", false, "-10", "10", "100").text);
    out.push_back(DerivativeReport("x^2.5+Sin(0.5x)"));
    out.push_back(LimitReport("Sin(x)/x*1.5", LimitTarget::Point, LimitSide::Both, "0"));
    out.push_back(LimitValueText(0.125, true) + " " + LimitValueText(1.5e-9, true));
    out.push_back(IntegralReport("x^2", "0.5", "1.5", "1000"));
    out.push_back(IntegralValueText(2.5));
    return out;
}

// The bytes of the two saved files after some work.
std::string SavedFiles() {
    // Must exist before the saves: the relative names mem.txt and function.txt are resolved inside
    // this directory.
    test::TempDir dir;
    Memory().Set("x", "1.5");
    EvalToText("y=2.5*3", true);
    Memory().Set("digit", "12");
    UserFunctions().Define("Tb(a,b)=(a+b)/2.5");
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and this
    // function returns a string.
    EXPECT_TRUE(Memory().SaveToFile("mem.txt").ok());
    EXPECT_TRUE(UserFunctions().SaveToFile("function.txt").ok());
    return test::ReadAll("mem.txt") + "|" + test::ReadAll("function.txt");
}

// drovane-calc, driven in-process, with a formula and a command.
std::string Terminal() {
    test::TempDir dir;
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    // Both runs share one Io, so their output and error text gather in the same two streams and
    // are compared as one string.
    cli::Run({"--no-save", "-d", "4", "1.5*3", "1/7", "Sum(k/2,[k,1,5])"}, io);
    cli::Run({"--no-save", "base", "2.5", "10", "2"}, io);
    return out.str() + "|" + err.str();
}

// What one full run produced: work is compared entry by entry, the other two as whole texts.
struct Results {
    std::vector<std::string> work;
    std::string files, terminal;
};

// Runs the three parts, each from a freshly reset engine, so that variables, functions and
// decimals of one cannot leak into the next. The last reset leaves nothing behind for the caller,
// who runs this once before and once after changing the locale.
Results Everything() {
    ResetEngineState();
    Results r{Work(), "", ""};
    ResetEngineState();
    r.files = SavedFiles();
    ResetEngineState();
    r.terminal = Terminal();
    ResetEngineState();
    return r;
}

// Sets the C library's and the C++ library's global locale for one test.
class GlobalLocale {
public:
    // Returns false when either library does not know the name: setlocale returns null,
    // std::locale throws. The C locale may already be changed when the second step fails; the
    // destructor puts both back.
    bool Set(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            return false;
        }
        return true;
    }
    // Runs on every way out of the test, a skip or failed assertion included, so later tests start
    // under the "C" locale again.
    ~GlobalLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

class LocaleIndependence : public testing::TestWithParam<const char*> {};

TEST_P(LocaleIndependence, SameResultsAndFilesAsUnderC) {
    // Has to be computed before the locale is set, or both runs would share one locale and agree
    // whatever happened.
    const Results expected = Everything();
    GlobalLocale locale;
    if (!locale.Set(GetParam())) GTEST_SKIP() << GetParam() << " is not installed (tests/setup-locales.sh makes it)";
    // The locale really differs where it matters, or this test proves nothing.
    if (std::string(GetParam()) != "C.UTF-8") {
        // A stream takes the global locale when it is constructed, so the probe must be created
        // after Set. C.UTF-8 is left out because it writes 1.5 with a point.
        std::ostringstream probe;
        probe << 1.5;
        ASSERT_EQ(probe.str(), "1,5");
    }
    const Results actual = Everything();
    // Stops on a difference in length, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(actual.work.size(), expected.work.size());
    for (std::size_t i = 0; i < expected.work.size(); ++i) EXPECT_EQ(actual.work[i], expected.work[i]);
    EXPECT_EQ(actual.files, expected.files);
    EXPECT_EQ(actual.terminal, expected.terminal);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleIndependence, testing::Values("C.UTF-8", "vi_VN.UTF-8", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "vi_VN.UTF-8" becomes "vi_VN_UTF_8".
                             for (char& c : name)
                                 if (c == '.' || c == '-') c = '_';
                             return name;
                         });

} // namespace
} // namespace drovane
