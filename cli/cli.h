// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace drovane::cli {

// The terminal's streams; tests pass string streams and drive the whole front end in-process.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool interactive = false; // standard input is a terminal
    bool haveTty = false;     // questions may be asked on /dev/tty
    std::string charset = {}; // the locale's character set when it is not UTF-8: the output is converted
};

enum ExitCode : int { kOk = 0, kFailed = 1, kUsage = 2 };

// drovane-calc [OPTION...] [COMMAND ARGS... | EXPRESSION...]
int Run(const std::vector<std::string>& args, Io& io);

// A command named by the first word after the options. Engine state is already loaded when it runs
// and saved after it returns.
using CommandFn = int (*)(const std::vector<std::string>& args, Io& io);
struct Command {
    const char* name;
    CommandFn run;
    const char* usage; // one line, Vietnamese
};
const std::vector<Command>& Commands();

} // namespace drovane::cli
