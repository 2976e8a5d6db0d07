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
    // charset is the user locale's (UserCharset), found only when a text that is not ASCII is first
    // written: a run that prints a number need not load the locale.
    bool charsetOnFirstNeed = false;
};

// The user's locale for the character set and the system's messages, set once; the rest stays C (numbers
// keep the C locale's point). Loading it is a tenth of a plain run.
void UseUserLocale();
// The user locale's character set when it is not UTF-8, "" when it is; sets the locale first.
const std::string& UserCharset();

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
