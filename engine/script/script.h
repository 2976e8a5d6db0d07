// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace drovane {

// The output pane of a script run, as a list of lines. The editor window, the terminal and the tests
// implement it. "OUTPUT" and "INPUT" ask through the engine's Host (TellHost, AskHost).
class ScriptOutput {
public:
    virtual ~ScriptOutput() = default;
    // Appends one line at the end; the text holds no line break.
    virtual void AddLine(const std::string& line) = 0;
    virtual void Clear() = 0;
    // The "Kind : message" line of the error that stopped a run; by default an ordinary last line.
    virtual void AddErrorLine(const std::string& line) { AddLine(line); }
};

enum class ScriptEnd {
    Finished, // ran to its last line
    Ended,    // EXIT, or a BREAK or CONTINUE outside any loop
    Failed,   // an error (or a stop request) ended it; its line was written to the output
};

// Runs a whole script and catches whatever ends it. A stop request (RequestStop) ends it like an error. The
// error line names the script line that failed.
ScriptEnd RunScriptText(const std::string& text, ScriptOutput& output);
// Runs the statements in order; errors and the control signals are raised, with failedLine (when given) set
// to the 1-based line of the statement that raised the error.
void RunScript(const std::string& text, ScriptOutput& output, std::size_t* failedLine = nullptr);

// The editor's initial script: solves a quadratic equation, asking for a (until it is not 0), b and c.
std::string ExampleScriptText();

} // namespace drovane
