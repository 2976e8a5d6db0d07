// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "engine/core/host.h"
#include "engine/core/state.h"
#include "engine/script/script.h"
#include "engine/script/script_file.h"

namespace drovane::cli {

namespace {

// Line breaks of the engine's texts (CR LF, CR) as the terminal writes them.
std::string TerminalText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skips the LF of a CR LF pair, which would otherwise give a blank line: "a\r\nb\rc"
            // becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Flushes after every line, so results and errors, which go to two streams, leave in the order the
// script produced them.
class TerminalOutput : public ScriptOutput {
public:
    explicit TerminalOutput(Io& io) : io_(io) {}
    void AddLine(const std::string& line) override { io_.out << line << '\n' << std::flush; }
    void Clear() override {} // what a terminal has printed stays
    void AddErrorLine(const std::string& line) override { io_.err << line << '\n' << std::flush; }

private:
    Io& io_;
};

// The message box of "OUTPUT" prints on standard output; questions go to the terminal's own host.
class ScriptTerminalHost : public Host {
public:
    ScriptTerminalHost(Io& io, Host* questions) : io_(io), questions_(questions) {}
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override {
        // Without a host to ask, the default text is the answer, as if the user had accepted it.
        return questions_ ? questions_->InputBox(caption, prompt, defaultText) : defaultText;
    }
    void ShowMessage(const std::string& text) override { io_.out << TerminalText(text) << '\n' << std::flush; }

private:
    Io& io_;
    Host* questions_;
};

} // namespace

int CmdScript(const std::vector<std::string>& args, Io& io) {
    if (args.size() != 1) {
        io.err << "Cách dùng: drovane-calc script TỆP\n";
        return kUsage;
    }
    std::string text;
    if (!ReadScriptFile(args[0], text)) {
        io.err << "Không đọc được tệp " << args[0] << '\n';
        return kFailed;
    }
    // The current host must be taken before the next line replaces it; otherwise questions_ would
    // point to this object and InputBox would call itself without end. useHost is declared after
    // host, so it is destroyed first, while the host it was given still exists.
    ScriptTerminalHost host(io, State().host);
    ScopedValue<Host*> useHost(State().host, &host);
    TerminalOutput output(io);
    // Only ScriptEnd::Failed makes the command fail; any other end counts as success.
    return RunScriptText(text, output) == ScriptEnd::Failed ? kFailed : kOk;
}

} // namespace drovane::cli
