// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/tool_expression.h"

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"

namespace drovane {

bool IsSyntaxError(const EngineError& e) {
    const std::string& m = e.message();
    if (e.kind() == kind::InOutError)
        return m.starts_with(msg::SyntaxNotUnderstood) || m == msg::SyntaxStarStar || m == msg::SyntaxStarSlash ||
               m == msg::SyntaxSlashStar || m == msg::Brackets;
    // An operator without its operands empties the stack at every value.
    return e.kind() == kind::Overflow && (m == msg::PopEmpty || m == msg::TopEmpty);
}

CompiledExpression CompileToolExpression(const std::string& text, const std::string& variable) {
    std::string checked = text;
    StripComments(checked); // "**", "*/", "/*" and unbalanced brackets
    CompiledExpression f = CompileExpression(text, true, variable);
    // The shape of the program does not depend on the value, so one trial shows a syntax error; every
    // other failure belongs to that one point and is the sampling's to handle.
    try {
        EvalCompiled(f, variable, 0.5L);
    } catch (const EngineError& e) {
        if (EndsEvaluation(e) || IsSyntaxError(e)) throw;
    }
    return f;
}

} // namespace drovane
