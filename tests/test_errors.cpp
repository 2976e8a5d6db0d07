// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

#include "engine/calculus/derivative.h"
#include "engine/calculus/equation.h"
#include "engine/calculus/tool_expression.h"
#include "engine/commands/window_commands.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/plot/plot.h"
#include "engine/plot/raster.h"
#include "engine/script/script.h"
#include "engine/session/engine_state.h"
#include "tests/test_support.h"

namespace drovane::test {
namespace {

// The names the user reads, one per kind.
TEST(ErrorKinds, EachKindHasTheNameTheUserReads) {
    // Each row ties an enum value to its exact spelling. The names do not share one pattern:
    // kind::Exception reads "Exception", while the others take an "E" in front, so a name cannot
    // be built from the enumerator alone.
    const std::pair<ErrorKind, const char*> names[] = {
        {kind::InOutError, "EInOutError"}, {kind::DivByZero, "EDivByZero"},         {kind::MathError, "EMathError"},
        {kind::Overflow, "EOverflow"},     {kind::InvalidOp, "EInvalidOp"},         {kind::ZeroDivide, "EZeroDivide"},
        {kind::Exception, "Exception"},    {kind::StackOverflow, "EStackOverflow"}, {kind::Abort, "EAbort"}};
    for (const auto& [k, name] : names) {
        EXPECT_EQ(KindName(k), name);
        // Report joins name and message with " : ", so DivByZero with "m" must read "EDivByZero :
        // m".
        EXPECT_EQ(EngineError(k, "m").Report(), std::string(name) + " : m");
    }
}

// A sink that drops whatever the script prints; the loop body row needs somewhere to send output,
// but only the error leaving RunScript matters to it.
class Ends : public ScriptOutput {
public:
    void AddLine(const std::string&) override {}
    void Clear() override {}
};

// Every place that turns failures into a result of its own (a skipped sample, a form's message, the next
// repetition, a constant left unfolded) lets the nesting limit through: a definition calling itself.
TEST_F(EngineTest, TheNestingLimitPassesEveryCatchSite) {
    // Runs outside the error check, so storing a body that calls itself must succeed. The nesting
    // starts only when a site uses R.
    UserFunctions().Define("R(x)=R(x)");
    const std::pair<const char*, std::function<void()>> sites[] = {
        {"sample",
         [] {
             Extended v;
             // The returned bool is ignored on purpose: answering false, as for an ordinary failed
             // sample, throws nothing and fails the row.
             TryEvalCompiledAtX(CompileExpression("R(x)", false, ""), 1, v);
         }},
        {"function", [] { EvalToText("Sin(R(1))", false); }},
        {"sum", [] { EvalToText("Sum(R(x),[x,1,2])", false); }},
        {"constant folding", [] { Differentiate("x*R(1)"); }},
        {"derivative of the body", [] { Differentiate("R(x)"); }},
        {"plot",
         [] {
             RasterSurface s(20, 20);
             PlotRequest r;
             r.formulas = "R(x)";
             PlotGraph(s, r);
         }},
        {"roots", [] { FindRoots("R(x)", true, true, -1, 1, true, true, 10); }},
        {"tool field", [] { CompileToolExpression("R(x)", "x"); }},
        {"loop body", [] {
             Ends out;
             RunScript("FOR:k:1:2\nR(1)\nENDFOR", out);
         }}};
    for (const auto& [name, site] : sites) {
        SCOPED_TRACE(name);
        // The site is called inside the macro, so building the table evaluates nothing, and both
        // kind and message must match.
        EXPECT_ENGINE_ERROR(site(), kind::StackOverflow, msg::NestingTooDeep);
    }
}

// The window commands answer in one shape: the text, or the kind and message of the error.
TEST_F(EngineTest, WindowCommandsReportFailureAsKindAndMessage) {
    // The commands run while this table is built, outside any catch, so they must return their
    // failures rather than throw them. The Sum row expects the sum's own MathError, not the
    // DivByZero raised by its body.
    const struct {
        CommandResult r;
        ErrorKind kind;
        std::string message;
    } rows[] = {{RpnLine("Sum(1/0,[x,1,2])"), kind::MathError, std::string(msg::SumFailed)},
                {FractionOf("1/0"), kind::DivByZero, std::string(msg::DivideByZero)},
                {FactorialCommandLine("x"), kind::InOutError, "'x'" + std::string(msg::NotAWholeNumber)},
                {LiveEvaluate("1/0"), kind::DivByZero, std::string(msg::DivideByZero)}};
    for (const auto& row : rows) {
        EXPECT_TRUE(row.r.failed()) << row.message;
        EXPECT_EQ(row.r.errorKind, row.kind) << row.message;
        EXPECT_EQ(row.r.errorMessage, row.message);
    }
    EXPECT_EQ(RpnLine("1+2").display, "RPN stack: 1,2,+");
    EXPECT_EQ(FractionOf("2.75").display, "2+3/4");
    EXPECT_EQ(FactorialCommandLine(" 5 ").display, "5!=120");
    // Empty is neither a value nor a failure.
    EXPECT_EQ(LiveEvaluate("Sum(x,[x,1,2])").status, CommandResult::Status::Empty); // an aggregate word
}

} // namespace
} // namespace drovane::test
